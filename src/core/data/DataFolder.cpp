/*
 * Chooses between the executable's folder and the system's data folder by comparing resolved
 * paths. The other folder questions are answered from that one choice, while the umask is loosened
 * separately, for the whole process.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

#ifndef DAYHOC_INSTALLED_FOLDER
#define DAYHOC_INSTALLED_FOLDER ""
#endif
#ifndef DAYHOC_SYSTEM_DATA_FOLDER
#define DAYHOC_SYSTEM_DATA_FOLDER ""
#endif

namespace {

QString sameFile(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has no canonical path, so it is compared by its tidied text:
    // "/usr/lib/x/../dayhoc" becomes "/usr/lib/dayhoc".
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

QString DataFolderFor(const QString &executableFolder, const QString &installedFolder,
                      const QString &systemDataFolder)
{
    if (systemDataFolder.isEmpty() || installedFolder.isEmpty())
        return executableFolder;
    return sameFile(executableFolder) == sameFile(installedFolder) ? systemDataFolder : executableFolder;
}

QString ExecutableFolder()
{
    // The link the system keeps to the running executable: there before any
    // QCoreApplication is (the tools read their arguments first).
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(self).absolutePath();
}

QString DataFolder()
{
    return DataFolderFor(ExecutableFolder(), QStringLiteral(DAYHOC_INSTALLED_FOLDER),
                         QStringLiteral(DAYHOC_SYSTEM_DATA_FOLDER));
}

bool InSystemDataFolder()
{
    return DataFolder() != ExecutableFolder();
}

void ShareNewFilesWithGroup()
{
    // The mask can only be read by setting it: 0 goes in, the old one comes out, and it returns
    // without the group's read and write bits, 022 becoming 002 and 077 becoming 017.
    const mode_t mask = umask(0);
    umask(mask & ~mode_t(S_IWGRP | S_IRGRP));
}
