#pragma once

#include "WriteLock.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QSqlError;

// A PostgreSQL server holding the database that every computer of a room uses at
// once, reached through Qt's QPSQL driver. A database name names a server instead
// of a file when it is a libpq connection text: a URI (postgresql://host/dbname)
// or key=value pairs (service=dayhoc, host=... dbname=... user=...). Passwords
// never travel in that text: libpq's .pgpass, service file or environment give
// them, as PostgreSQL users expect.
namespace Server {

bool isServer(const QString &databaseName);

// The server a program folder's dayhoc.ini names ([CoSoDuLieu] MayChu=), empty
// when it names none and the folder's Database.mdb is used.
QString fromIni(const QString &iniFile);

// The server as the messages name it: the text given, which holds no password.
QString displayName(const QString &databaseName);

// Opens a new connection under a connection name. Throws AppError when the text
// is not understood, holds a password, or the server cannot be reached.
QSqlDatabase open(const QString &databaseName, const QString &connectionName, const QString &applicationName = {});

// True once the connection to the server is lost (it went away, or a network
// cut): the connection is then opened anew on next use.
bool isBroken(const QSqlDatabase &db);
// Asks the server, from any thread, to stop what the connection runs at that
// moment (a wait for a lock included): the connection's own thread sees its
// statement fail. Made on the connection's thread, while it is open.
std::function<void()> canceller(const QSqlDatabase &db);

// True once libpq knows the connection ended, without reading the socket: for a
// connection whose socket the driver itself watches (a listener's).
bool hasEnded(const QSqlDatabase &db);

// The channel on which a committed write of results is announced (NOTIFY), and
// the announcement, sent inside the write's transaction.
inline constexpr char resultsChannel[] = "dayhoc_ket_qua";
// The name a listening room view's connection goes by on the server.
inline constexpr char listenerName[] = "dayhoc-phong-may";
void announceResults(QSqlDatabase &db);

// True while the connection is inside a transaction, whoever began it.
bool inTransaction(const QSqlDatabase &db);
// Begins a write. Every write holds its lock from its start to its commit, as a
// write on the file does: the reads it rests on and the codes it picks are never
// raced by another computer's write. The database lock is the server's write
// lock taken exclusively; a results lock takes it shared (no whole-database write
// runs meanwhile, recordings of other students do) together with an exclusive
// lock on the student and subject. A lock still held elsewhere after
// lockTimeoutMs fails with DatabaseLocked and leaves no transaction open.
void beginWrite(QSqlDatabase &db, int lockTimeoutMs, const WriteLock &lock = WriteLock::database());

// The program's error for a server failure: SQLSTATE classes to its numbers, a
// lost or refused connection to a message naming the server.
[[noreturn]] void raise(const QSqlError &error, const QString &databaseName);
// True for a server's error (its SQLSTATE is five characters).
bool isServerError(const QSqlError &error);

// The schema version the server's database holds (0 when it has no tables).
int schemaVersion(QSqlDatabase &db);
// Creates the tables on an empty server database in one transaction; refuses a
// database that already holds tables of the program.
void createSchema(const QString &databaseName, const QString &fileSchemaSql, int version);

// The column definitions of the server's tables made from the file's schema:
// the same tables and columns in the same order, each table ending in the
// identity column `rowid` that stands for the file's row identity and order.
QString schemaFromFileSchema(const QString &fileSchemaSql);

} // namespace Server
