/*
 * Chooses between the program's own folder and a system data folder fixed at build time, and
 * loosens the process umask so a group can share new files.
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
    // The canonical path is empty for a folder that does not exist, so the cleaned path stands in
    // for the comparison.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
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

QString DataFolder()
{
    return DataFolderFor(QCoreApplication::applicationDirPath(), QStringLiteral(DAYHOC_INSTALLED_FOLDER),
                         QStringLiteral(DAYHOC_SYSTEM_DATA_FOLDER));
}

bool InSystemDataFolder()
{
    // DataFolderFor returns the program's folder unchanged unless it picks the system one, so
    // plain inequality is enough.
    return DataFolder() != QCoreApplication::applicationDirPath();
}

void ShareNewFilesWithGroup()
{
    // The mask can be read only by setting it, hence the two calls; 077 becomes 017.
    const mode_t mask = umask(0);
    umask(mask & ~mode_t(S_IWGRP | S_IRGRP));
}
