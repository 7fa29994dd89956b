#include "RecoveryCopy.h"

#include "AppState.h"
#include "FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RecoveryCopy {

QString pathFor(const FrameCodes &codes)
{
    const QString database = AppState.DatabaseName.isEmpty() ? QStringLiteral("Database.mdb") : AppState.DatabaseName;
    const QFileInfo info(database);
    return info.absoluteDir().filePath(QStringLiteral("%1.lieu-%2-%3-%4-%5.rtf")
                                           .arg(info.fileName())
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
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void remove(const FrameCodes &codes)
{
    QFile::remove(pathFor(codes));
}

} // namespace RecoveryCopy
