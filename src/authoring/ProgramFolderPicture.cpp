/*
 * Works out which path to store for a chosen picture, copying the file when it has to.
 * BringPictureIntoProgramFolder settles the cases in order, from those that need no copy to the
 * one that needs the user's answer, and a path that ends at a file in the program folder goes
 * through published, so the server's table is filled before the path is returned.
 */
#include "ProgramFolderPicture.h"

#include "AppError.h"
#include "AppState.h"
#include "FileContent.h"
#include "FileWriter.h"
#include "Helpers.h"
#include "Messages.h"
#include "ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString copyInto(const QString &source, const QString &target)
{
    try {
        FileWriter::copy(source, target);
    } catch (const AppError &e) {
        // Whatever the copy failed on, the caller gets PathNotFound; the first error survives as
        // the description in the text.
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không chép được hình %1 vào thư mục chương trình: %2")
                                                      .arg(source, e.description()));
    }
    return QDir::toNativeSeparators(target);
}

} // namespace

bool PictureFileFound(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    if (QFileInfo(path).isFile())
        return true;
    // The path itself names no file here, so its folders are dropped and just the file name is
    // looked up.
    const QString name = FileNameOf(path).isEmpty() ? QFileInfo(path).fileName() : FileNameOf(path);
    return !name.trimmed().isEmpty() && QFileInfo(QDir(ProgramFolder()).filePath(name.trimmed())).isFile();
}

// On a server the picture also goes into the server's table of files, so that
// every computer of the room shows it at its next look.
static QString published(const QString &path)
{
    ServerFiles::put(AppState.DatabaseName, path);
    return path;
}

QString BringPictureIntoProgramFolder(const QString &chosenPath)
{
    if (chosenPath.trimmed().isEmpty())
        return QString();
    const QFileInfo source(chosenPath);
    if (!source.isFile())
        return chosenPath;
    const QString folder = ProgramFolder();
    // canonicalPath gives the folder without the file name, with links and ".." resolved.
    if (source.canonicalPath() == folder)
        return published(chosenPath);
    const QString name = FileNameOf(chosenPath);
    const QString target = QDir(folder).filePath(name);
    if (!QFileInfo::exists(target))
        return published(copyInto(chosenPath, target));
    if (SameFileContent(chosenPath, target))
        return published(QDir::toNativeSeparators(target));
    const QString freeName = FreePictureName(folder, name);
    if (!Messages::ask(QStringLiteral("Thư mục chương trình đã có một hình khác tên %1.\n"
                                      "Bạn có chép hình đã chọn vào đó với tên %2 không ?")
                           .arg(name, freeName),
                       QStringLiteral("Thông báo"), Messages::Icon::Exclamation))
        return chosenPath;
    // Only this branch stores a name that differs from the chosen file's own.
    return published(copyInto(chosenPath, QDir(folder).filePath(freeName)));
}
