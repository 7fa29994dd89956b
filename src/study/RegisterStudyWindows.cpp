#include "RegisterStudyWindows.h"

void RegisterStudyWindows()
{
}
