#include "RegisterGradesWindows.h"

void RegisterGradesWindows()
{
}
