#pragma once

#include "NextCode.h"
#include "StoredPath.h"

#include <QString>

class QWidget;

// The program's folder, where pictures and report files are read by name:
// AppState.AppPath, else the current directory (which start-up makes it), as a
// canonical path when it exists.
QString ProgramFolder();

// Places a window in the middle of the screen.
void CenterForm(QWidget *window);
