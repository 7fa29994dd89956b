/*
 * Tells whether two files are equal by size and SHA-256 digest, and finds a free numbered name in
 * a folder.
 */
#include "FileContent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

bool SameFileContent(const QString &a, const QString &b)
{
    // Sizes are compared first, so files of different length are never read.
    return QFileInfo(a).size() == QFileInfo(b).size() && digestOf(a) == digestOf(b);
}

QString FreePictureName(const QString &folder, const QString &fileName)
{
    const QFileInfo info(fileName);
    // "map.v1.png" splits into "map.v1" and ".png", so the first name tried is "map.v1_2.png".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir dir(folder);
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return candidate;
    }
}
