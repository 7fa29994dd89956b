#include "RegisterGradesWindows.h"

#include "BangDiem.h"
#include "Frm_TL.h"
#include "Windows.h"

void RegisterGradesWindows()
{
    Windows::registerFactory(QStringLiteral("BangDiem"), [] { return new BangDiem; });
    Windows::registerFactory(QStringLiteral("Frm_TL"), [] { return new Frm_TL; });
}
