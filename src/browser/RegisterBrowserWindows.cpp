#include "RegisterBrowserWindows.h"

#include "FrmMain.h"
#include "Windows.h"

void RegisterBrowserWindows()
{
    Windows::registerFactory(QStringLiteral("FrmMain"), [] { return new FrmMain; });
}
