#pragma once

#include <QString>

// The start routine: makes the program's folder current, shows the splash and
// then the main window, which opens the database and fills the subject list.
void StartProgram(const QString &programFolder);
