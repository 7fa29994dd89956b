#pragma once

#include "NextCode.h"
#include "StoredPath.h"

#include <QString>

class QWidget;

// The program's folder, where pictures and report files are read by name:
// AppState.AppPath, else the current directory (which start-up makes it), as a
// canonical path when it exists.
QString ProgramFolder();

// A picture or report file named alone, as the program reads it: in the
// program's folder; on a server, the server's copy brought there first when
// the folder lacks it or holds another (ServerFiles).
QString ProgramFolderFile(const QString &name);

// Places a window in the middle of the screen.
void CenterForm(QWidget *window);
