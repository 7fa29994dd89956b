/*
 * Hands Windows one factory per window class, keyed by the class name as a string, and each
 * factory call allocates a new window. The keys are plain text, so renaming a class leaves its key
 * to be changed by hand.
 */
#include "RegisterBrowserWindows.h"

#include "FrmMain.h"
#include "Frm_CopyData.h"
#include "Frm_HienSodo.h"
#include "Frm_MCML.h"
#include "Frm_ShowIcon.h"
#include "Frm_ShowMucDich.h"
#include "Windows.h"

void RegisterBrowserWindows()
{
    Windows::registerFactory(QStringLiteral("FrmMain"), [] { return new FrmMain; });
    Windows::registerFactory(QStringLiteral("Frm_ShowMucDich"), [] { return new Frm_ShowMucDich; });
    Windows::registerFactory(QStringLiteral("Frm_MCML"), [] { return new Frm_MCML; });
    Windows::registerFactory(QStringLiteral("Frm_ShowIcon"), [] { return new Frm_ShowIcon; });
    Windows::registerFactory(QStringLiteral("Frm_HienSodo"), [] { return new Frm_HienSodo; });
    Windows::registerFactory(QStringLiteral("Frm_CopyData"), [] { return new Frm_CopyData; });
}
