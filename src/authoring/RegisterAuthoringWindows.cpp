#include "RegisterAuthoringWindows.h"

#include "MDISoanBai.h"
#include "TestEditorCommands.h"
#include "Windows.h"

void RegisterAuthoringWindows()
{
    Windows::registerFactory(QStringLiteral("MDISoanBai"), [] { return new MDISoanBai; });
    RegisterTestEditorCommands();
}
