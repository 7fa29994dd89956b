#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <future>
#include <memory>

class QSqlError;

// The database file: an SQLite file opened read-write, never created. Each file
// gets one shared connection, opened on first use.
namespace Database {

// The version data/schema.sql makes; numbered upgrade steps bring a file on
// from there.
constexpr int SchemaVersion = 1;

// One numbered schema upgrade: brings a file of version toVersion - 1 to
// toVersion. The program's own steps come built in, and further ones may only
// follow them, in order; a file older than the last one is brought up to date
// when it is opened, every pending step and the new
// version in one transaction, so a failed step leaves the file as it was.
using UpgradeStep = std::function<void(QSqlDatabase &db)>;
void addUpgradeStep(int toVersion, const UpgradeStep &step);
// The version this program writes: the last step's, else SchemaVersion.
int currentVersion();

// The connection for a database file named relative to the current directory
// (the program's folder) or by full path, or for a database on a server (a libpq
// connection text, see Server.h). Throws AppError when the file is
// missing, cannot be opened, or was written by a newer program.
QSqlDatabase connection(const QString &fileName);

// A statement prepared on the database's connection, ready for its values (bound
// by position). On a server each text stays prepared on its connection for as
// long as the connection is open, so running it again costs one round trip
// instead of three (prepare, run, deallocate); one still held by a caller is
// never handed out a second time meanwhile, and its rows come whole (forwardOnly
// is for a file, where the statement is prepared anew).
std::shared_ptr<QSqlQuery> statement(const QString &fileName, const QString &sql, bool forwardOnly);

// An INSERT as it must be sent for newRowid to tell the row it adds: a server
// reports the new row's identity with the row itself (RETURNING rowid).
QString insertTellingRowid(const QString &fileName, const QString &insertSql);
// The identity of the row the INSERT just run on the statement added.
qint64 newRowid(QSqlQuery &insert);

// What names one database for as long as the program runs: a file's absolute
// path, a server's connection text as it is.
QString key(const QString &name);

// The folder a database's pictures and reports are looked up in: a file's own
// folder; for a server, the program folder working on it (the current one),
// where each computer of a room keeps the pictures.
QString folderOf(const QString &name);

// Closes every open connection (tests, and before a file is replaced).
void closeAll();
// Closes the connection of one file, if open (before the file is moved or removed).
void close(const QString &fileName);

// A damaged file is opened read-only: it can still be browsed and studied, and
// nothing is written into it. Takes effect for connections opened afterwards.
void setReadOnly(const QString &fileName, bool readOnly);
bool isReadOnly(const QString &fileName);

// A check of the whole file running beside the start, on a worker with its own
// connection: every write waits for its verdict (`damaged`, ready when the check
// has ended), and a file it finds damaged is read-only from then on.
void checkBeside(const QString &fileName, std::shared_future<bool> damaged);
// Waits for that check, if one runs, and takes its verdict (a damaged file's
// open connection is closed, so that the next one is read-only); true when the
// file was found damaged. Every write calls it before it begins; a wait past a
// second is told as a wait for the write's turn is (WriteTurn::setWaitNotice).
bool awaitCheck(const QString &fileName);

// How long a write waits for a lock held by another program before it fails.
void setBusyTimeoutMs(int ms);
int busyTimeoutMs();

// The program's error for an engine failure (the second form takes SQLite's own
// result code and message).
[[noreturn]] void raise(const QSqlError &error, const QString &what);
[[noreturn]] void raise(int sqliteCode, const QString &message);

// Creates the full schema on an empty database of a server, in one transaction.
void createOnServer(const QString &databaseName);

// Creates a new database file with the full schema in one transaction.
// Refuses to touch an existing file.
void createFile(const QString &path);
// As createFile, of this program's version, `fill` writing into it within the
// same transaction. Its connection is its own, opened and removed on the
// calling thread: a worker may make a file so.
void createFile(const QString &path, const std::function<void(QSqlDatabase &db)> &fill);

// The schema version of a server's database this program can work on (no
// newer than its own); AppError for a newer one or a database with none of
// its tables.
int serverVersion(QSqlDatabase &db, const QString &databaseName);

} // namespace Database
