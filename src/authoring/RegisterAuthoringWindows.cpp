/*
 * Registers, by window name, factories for the workspace and Frm_KiemTraMon, then adds the test
 * editor's commands.
 */
#include "RegisterAuthoringWindows.h"

#include "Frm_KiemTraMon.h"
#include "MDISoanBai.h"
#include "TestEditorCommands.h"
#include "Windows.h"

void RegisterAuthoringWindows()
{
    Windows::registerFactory(QStringLiteral("MDISoanBai"), [] { return new MDISoanBai; });
    Windows::registerFactory(QStringLiteral("Frm_KiemTraMon"), [] { return new Frm_KiemTraMon; });
    RegisterTestEditorCommands();
}
