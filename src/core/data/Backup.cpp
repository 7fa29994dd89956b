#include "Backup.h"

#include "AppError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <sqlite3.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Handle open(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    Handle handle(raw, sqlite3_close);
    if (rc != SQLITE_OK)
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Không mở được tệp '%1': %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
    return handle;
}

// A rename is only durable once the folder that holds the name is synced.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString baseName(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

QString suffixOf(const QString &databasePath)
{
    const QString suffix = QFileInfo(databasePath).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

} // namespace

namespace Backup {

QString folderFor(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("backup"));
}

QList<Generation> list(const QString &databasePath)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})%2$")
                                         .arg(QRegularExpression::escape(baseName(databasePath)),
                                              QRegularExpression::escape(suffixOf(databasePath))));
    QList<Generation> out;
    const QDir folder(folderFor(databasePath));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name | QDir::Reversed)) {
        const auto m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
        if (day.isValid())
            out.append({folder.filePath(name), day});
    }
    return out;
}

void copyDatabase(const QString &from, const QString &to)
{
    const QString partial = to + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        Handle source = open(from, SQLITE_OPEN_READONLY);
        Handle target = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
        if (!backup)
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Không sao được tệp '%1': %2")
                               .arg(from, QString::fromUtf8(sqlite3_errmsg(target.get()))));
        int rc;
        do {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            target.reset();
            QFile::remove(partial);
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Không sao được tệp '%1': %2").arg(from, QString::fromUtf8(sqlite3_errstr(rc))));
        }
    }
    syncFile(partial);
    QFile::remove(to);
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không ghi được tệp '%1'").arg(to));
    }
    syncFolder(QFileInfo(to).absolutePath());
}

QString dailyCopy(const QString &databasePath, const QDate &day, int keep)
{
    const QString folder = folderFor(databasePath);
    if (!QDir().mkpath(folder))
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không tạo được thư mục '%1'").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("%1-%2%3").arg(
        baseName(databasePath), day.toString(Qt::ISODate), suffixOf(databasePath)));
    QString made;
    if (!QFileInfo::exists(target)) {
        copyDatabase(databasePath, target);
        made = target;
    }
    const QList<Generation> generations = list(databasePath);
    for (qsizetype i = keep; i < generations.size(); ++i)
        QFile::remove(generations[i].path);
    return made;
}

QString restore(const QString &databasePath, const QString &generationPath)
{
    if (!QFileInfo(generationPath).isFile())
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy bản sao '%1'").arg(generationPath));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.truoc-khoi-phuc-%2").arg(databasePath, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.truoc-khoi-phuc-%2-%3").arg(databasePath, stamp).arg(n);
    if (QFileInfo::exists(databasePath)) {
        copyDatabase(databasePath, aside);
    }
    copyDatabase(generationPath, databasePath);
    return QFileInfo::exists(aside) ? aside : QString();
}

} // namespace Backup
