#include "RegisterAuthoringWindows.h"

void RegisterAuthoringWindows()
{
}
