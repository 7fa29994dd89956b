#include "RegisterFeedbackWindows.h"

void RegisterFeedbackWindows()
{
}
