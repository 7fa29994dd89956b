/*
 * Ties window names to factories that build a new window when run, then lets
 * RegisterTestEditorCommands add the test editor and its handlers.
 */
#include "RegisterAuthoringWindows.h"

#include "Frm_KiemTraMon.h"
#include "Frm_NDLieu.h"
#include "MDISoanBai.h"
#include "TestEditorCommands.h"
#include "Windows.h"

void RegisterAuthoringWindows()
{
    Windows::registerFactory(QStringLiteral("MDISoanBai"), [] { return new MDISoanBai; });
    Windows::registerFactory(QStringLiteral("Frm_KiemTraMon"), [] { return new Frm_KiemTraMon; });
    Windows::registerFactory(QStringLiteral("Frm_NDLieu"), [] { return new Frm_NDLieu; });
    RegisterTestEditorCommands();
}
