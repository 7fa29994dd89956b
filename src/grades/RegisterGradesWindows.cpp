#include "RegisterGradesWindows.h"

#include "BangDiem.h"
#include "Frm_TL.h"
#include "FrmNhap_HS.h"
#include "Windows.h"

void RegisterGradesWindows()
{
    Windows::registerFactory(QStringLiteral("BangDiem"), [] { return new BangDiem; });
    Windows::registerFactory(QStringLiteral("Frm_TL"), [] { return new Frm_TL; });
    Windows::registerFactory(QStringLiteral("FrmNhap_HS"), [] { return new FrmNhap_HS; });
}
