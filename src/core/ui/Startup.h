#pragma once

#include <QString>

// The start routine: makes the program's folder current, shows the splash and
// then the main window, which opens the database and fills the subject list.
// Returns false when the program cannot go on and must end (it has said why).
bool StartProgram(const QString &programFolder);

// The exit button: every window goes at once and the event loop ends with the
// exit code. The program's main then closes the windows and the database and
// ends the process (EndProcess).
void EndProgram(int exitCode = 0);

// After the event loop has ended: stops the check or the day's copy still under
// way (StopDatabaseCheck, unless the caller did already), destroys every window, closes the database files
// (all writes are on disk), and ends the process at once. The platform's
// own teardown after that (handing the clipboard over, leaving the desktop's
// accessibility bus, unloading plugins) has nothing of the program's to keep,
// and could keep an ended program alive for a second or more.
[[noreturn]] void EndProcess(int exitCode);
