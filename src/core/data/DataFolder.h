#pragma once

#include <QString>

// Where the program keeps its database, pictures, report files and dayhoc.ini.
//
// A program folder (built from source, copied to a stick, installed with cmake)
// keeps them beside the executable. The packaged program lives in a folder no
// user may write, /usr/lib/dayhoc, and its school's data lies in the system's
// data folder, /var/lib/dayhoc, which a group of users shares.
//
// The folder for an executable in executableFolder: systemDataFolder when the
// executable is the installed one (installedFolder) and the build names a
// system data folder, else executableFolder itself. Folders compare as the
// files they are (symbolic links and "..", "//" resolved).
QString DataFolderFor(const QString &executableFolder, const QString &installedFolder,
                      const QString &systemDataFolder);

// The folder of the running executable (symbolic links resolved).
QString ExecutableFolder();

// The folder for this executable, with the folders the build was configured
// with.
QString DataFolder();

// Whether the program works in the system's data folder (rather than its own).
bool InSystemDataFolder();

// From now on, the files the program makes are writable by their group too: in
// the shared data folder (setgid, so its files belong to the users' group) the
// journal, the daily copies, the recovery copies, the lock and the pictures one
// teacher's program makes must stay writable for every other account in it.
void ShareNewFilesWithGroup();
