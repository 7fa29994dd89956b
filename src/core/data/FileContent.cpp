#include "FileContent.h"

#include <QCryptographicHash>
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
    return QFileInfo(a).size() == QFileInfo(b).size() && digestOf(a) == digestOf(b);
}
