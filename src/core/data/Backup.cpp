#include "Backup.h"

#include "AppError.h"
#include "Database.h"
#include "FileWriter.h"
#include "Integrity.h"
#include "Server.h"
#include "ServerTransfer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <memory>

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

// A server's daily copies are kept in the program's folder, named as its own
// database file's would be.
QString asFile(const QString &databasePath)
{
    return Server::isServer(databasePath) ? QDir::current().filePath(QStringLiteral("Database.mdb")) : databasePath;
}

QString baseName(const QString &databasePath)
{
    return QFileInfo(asFile(databasePath)).completeBaseName();
}

QString suffixOf(const QString &databasePath)
{
    const QString suffix = QFileInfo(asFile(databasePath)).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// The name of a day's copy, as a pattern that captures its day.
QString dayCopyName(const QString &databasePath)
{
    return QStringLiteral("%1-(\\d{4}-\\d{2}-\\d{2})%2")
        .arg(QRegularExpression::escape(baseName(databasePath)), QRegularExpression::escape(suffixOf(databasePath)));
}

// Pages copied in one step of a copy that may be stopped: about a megabyte on
// the usual page size, a few milliseconds between two looks at the stop.
constexpr int StepPages = 256;

// SQLite's online backup of `from` into the (empty) file `to`; a server's
// consistent snapshot when `from` names one. A stop asked meanwhile ends either
// with AppError, and the file writer then removes the new file.
void backUpInto(const QString &from, const QString &to, const std::stop_token &stop = {})
{
    if (Server::isServer(from)) {
        ServerTransfer::fillNew(from, to, stop);
        return;
    }
    Handle source = open(from, SQLITE_OPEN_READONLY);
    Handle target = open(to, SQLITE_OPEN_READWRITE);
    // The new file is thrown away whole when the copy fails or the process
    // dies: a journal beside it on the disk would only be one more file left.
    sqlite3_exec(target.get(), "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không sao được tệp '%1': %2")
                                                       .arg(from, QString::fromUtf8(sqlite3_errmsg(target.get()))));
    // A copy that may be stopped goes a bounded number of pages at a time and
    // looks at the stop between steps. The source's read lock is held for one
    // step only, so another connection may write the file between two steps;
    // SQLite then starts the copy again from the first page at the next step,
    // and the copy is still the file as it was at one moment. That costs time
    // only, and hardly happens here: the program's own writes wait for the
    // check's verdict, which comes after the day's copy, and tools that write
    // are kept out by the folder's lock while the program runs. A copy nobody
    // stops (a kept copy put back, which nothing writes) goes in one step,
    // holding the read lock throughout: the fastest way.
    const int pages = stop.stop_possible() ? StepPages : -1;
    int rc;
    do {
        if (stop.stop_requested()) {
            sqlite3_backup_finish(backup);
            ThrowCopyStopped();
        }
        rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Không sao được tệp '%1': %2").arg(from, QString::fromUtf8(sqlite3_errstr(rc))));
}

// A copy that is no good (damaged, empty, not our schema) must never take the
// place of a good one.
void refuseBadCopy(const QString &copy, const QString &what, bool full)
{
    if (const QString fault = Integrity::faultOfCopy(copy, full); !fault.isEmpty())
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("%1 không dùng được: %2").arg(what, fault));
}

bool good(const Backup::Generation &generation)
{
    return Integrity::faultOfCopy(generation.path, false).isEmpty();
}

// The day's copy this program made was checked before it took its name: a look at
// its header and tables tells it from a bad one an older program left, without
// reading every page again at each start of the day.
bool madeAndChecked(const QString &copy)
{
    return Integrity::firstLook(copy).state == Integrity::State::Whole && Integrity::schemaProblems(copy).isEmpty();
}

// The hidden new files of day's copies cut short (a process killed, a power
// cut): the file writer's temporary names for a day's copy, ".<name of the
// day's copy>.<6 hex digits>". Only the program makes a day's copy, at its start,
// on one worker, holding its folder's lock (SingleInstance); tools that write
// take the same lock and make no day's copy. So no such file is being written
// when the day's copy is made, and each one is garbage. Nothing else is touched.
void removeCopiesCutShort(const QString &databasePath)
{
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.[0-9a-f]{6}$").arg(dayCopyName(databasePath)));
    const QDir folder(Backup::folderFor(databasePath));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const auto m = pattern.match(name);
        if (m.hasMatch() && QDate::fromString(m.captured(1), Qt::ISODate).isValid())
            QFile::remove(folder.filePath(name));
    }
}

// A name beside `path` for what a restore keeps aside, never one in use.
QString freeAsideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.truoc-khoi-phuc-%2").arg(path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.truoc-khoi-phuc-%2-%3").arg(path, stamp).arg(n);
    return aside;
}

// A server's database is kept, as it is before the restore, in the backup
// folder of the program folder; the copy goes up through a scratch file, so
// that bringing an older copy up to date never writes into the copy itself.
QString restoreOnServer(const QString &server, const QString &generationPath)
{
    const QString folder = Backup::folderFor(server);
    if (!QDir().mkpath(folder))
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không tạo được thư mục '%1'").arg(folder));
    const QString aside = freeAsideName(QDir(folder).filePath(QFileInfo(asFile(server)).fileName()));
    const QTemporaryDir scratch(QFileInfo(aside).absolutePath() + QStringLiteral("/.khoi-phuc-XXXXXX"));
    if (!scratch.isValid())
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Không tạo được thư mục tạm trong '%1'").arg(folder));
    const QString upload = scratch.filePath(QStringLiteral("Database.mdb"));
    try {
        Backup::copyDatabase(generationPath, upload);
        ServerTransfer::replaceKeeping(upload, server, aside);
    } catch (...) {
        Database::close(upload);
        throw;
    }
    Database::close(upload);
    return aside;
}

} // namespace

namespace Backup {

QString folderFor(const QString &databasePath)
{
    return QFileInfo(asFile(databasePath)).absoluteDir().filePath(QStringLiteral("backup"));
}

QList<Generation> list(const QString &databasePath)
{
    const QRegularExpression pattern(QStringLiteral("^%1$").arg(dayCopyName(databasePath)));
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
    Integrity::settleJournal(from);
    FileWriter::writeNamed(to, [&](const QString &temporary) { backUpInto(from, temporary); },
                           FileWriter::Target::Database);
}

QString dailyCopy(const QString &databasePath, const QDate &day, int keep, std::stop_token stop)
{
    const QString folder = folderFor(databasePath);
    if (!QDir().mkpath(folder))
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không tạo được thư mục '%1'").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("%1-%2%3").arg(
        baseName(databasePath), day.toString(Qt::ISODate), suffixOf(databasePath)));
    if (QFileInfo::exists(target) && madeAndChecked(target))
        return {};
    removeCopiesCutShort(databasePath);
    Integrity::settleJournal(databasePath);
    FileWriter::writeNamed(
        target,
        [&](const QString &temporary) {
            backUpInto(databasePath, temporary, stop);
            refuseBadCopy(temporary, QStringLiteral("Tệp %1").arg(databasePath), false);
        },
        FileWriter::Target::Database);
    // Only good copies count among the generations kept: a run of bad days
    // never pushes the last good copy out. A bad copy goes once it is older
    // than the oldest good one kept.
    int goodKept = 0;
    for (const Generation &generation : list(databasePath)) {
        if (goodKept >= keep)
            QFile::remove(generation.path);
        else if (good(generation))
            ++goodKept;
    }
    return target;
}

QString restore(const QString &databasePath, const QString &generationPath)
{
    if (!QFileInfo(generationPath).isFile())
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy bản sao '%1'").arg(generationPath));
    refuseBadCopy(generationPath, QStringLiteral("Bản sao %1").arg(generationPath), true);
    if (Server::isServer(databasePath))
        return restoreOnServer(databasePath, generationPath);
    const QString aside = freeAsideName(databasePath);
    const QString journal = databasePath + QStringLiteral("-journal");
    if (QFileInfo::exists(databasePath)) {
        // The file kept aside is the file as it is, byte for byte: a damaged file
        // cannot be read through the engine, and may still hold what someone needs.
        Integrity::settleJournal(databasePath);
        FileWriter::copy(databasePath, aside, FileWriter::Target::Database);
        // A journal that could not be rolled back belongs to the file kept aside;
        // left here, the engine would "undo" it into the copy put back.
        if (QFileInfo::exists(journal) && !QFile::rename(journal, aside + QStringLiteral("-journal")))
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Không đặt được tệp %1 sang bên cạnh bản giữ lại").arg(journal));
    }
    // One rename over the database: at every moment there is a whole file under its name.
    copyDatabase(generationPath, databasePath);
    return QFileInfo::exists(aside) ? aside : QString();
}

} // namespace Backup
