/*
 * Maps a frame's four codes to one file path and writes, reads or removes that file. Since write,
 * read and remove all go through pathFor, they agree on the file as long as AppState.DatabaseName
 * stays the same.
 */
#include "RecoveryCopy.h"

#include "AppState.h"
#include "Database.h"
#include "FileWriter.h"
#include "Server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RecoveryCopy {

QString pathFor(const FrameCodes &codes)
{
    const QString database = AppState.DatabaseName.isEmpty() ? QStringLiteral("Database.mdb") : AppState.DatabaseName;
    // A room's server has no file to name the copy after; the copy stays on the computer.
    const QString stem = Server::isServer(database) ? QStringLiteral("MayChu") : QFileInfo(database).fileName();
    // With no database name set and codes 1, 2, 3, 4 the file is "Database.mdb.lieu-1-2-3-4.rtf".
    return QDir(Database::folderOf(database)).filePath(QStringLiteral("%1.lieu-%2-%3-%4-%5.rtf")
                                           .arg(stem)
                                           .arg(codes.Ma_mon)
                                           .arg(codes.Ma_chuong_bai)
                                           .arg(codes.Ma_muc)
                                           .arg(codes.Ma_lieu));
}

void write(const FrameCodes &codes, const QByteArray &rtf)
{
    FileWriter::write(pathFor(codes), rtf);
}

std::optional<QByteArray> read(const FrameCodes &codes)
{
    QFile file(pathFor(codes));
    // A file that cannot be opened counts as no copy; an empty file gives an empty array instead.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void remove(const FrameCodes &codes)
{
    QFile::remove(pathFor(codes));
}

} // namespace RecoveryCopy
