/*
 * Makes the databases that tests work on and plays the other programs that contend for them. One
 * text, m_path, is either a file's path or a server's connection text, and Server::isServer on it
 * picks the SQL dialect for each helper. Fixture statements go through exec, which also tells
 * TestServer when a statement changes the schema. OtherProgramLock, OtherProgramTurn and
 * LateWriter hold locks over connections or handles of their own, so the code under test meets
 * them as it would a separate program.
 */
#include "DatabaseFile.h"

#include "Database.h"
#include "RecordCursor.h"
#include "Server.h"
#include "ServerTransfer.h"
#include "TestServer.h"
#include "WriteTurn.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

// The number of DatabaseFile objects alive, used as the server slot of the next one: the first
// gets slot 0, a second made beside it slot 1. Objects must end in the reverse order of their
// making, or a new one could get a slot still in use.
int g_liveDatabases = 0;

} // namespace

DatabaseFile::DatabaseFile(Engine engine)
{
    m_previousDir = QDir::currentPath();
    if (engine == Engine::Server || (engine == Engine::OfTheRun && TestOnServer())) {
        // The server's run of a test: the same fresh database, on the tests' server.
        m_path = TestServer::shared().freshDatabase(g_liveDatabases);
    } else {
        m_path = QDir(m_dir.path()).filePath(QStringLiteral("Database.mdb"));
        Database::createFile(m_path);
    }
    ++g_liveDatabases;
    QDir::setCurrent(m_dir.path());
}

DatabaseFile::~DatabaseFile()
{
    // The connections close and the old folder becomes current again before m_dir, destroyed after
    // this body, removes the temporary folder.
    --g_liveDatabases;
    Database::closeAll();
    QDir::setCurrent(m_previousDir);
}

void DatabaseFile::exec(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    const bool server = Server::isServer(m_path);
    // TRUNCATE undoes no schema change, so a statement beginning with one of these words marks the
    // database for replacement in freshDatabase. Leading blanks and case do not matter: "  create
    // trigger" matches, "UPDATE" does not.
    if (server && QRegularExpression(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                     QRegularExpression::CaseInsensitiveOption).match(sql).hasMatch())
        TestServer::shared().spoil(m_path);
    // The server prepares no change of the schema; such a statement runs as it is.
    if (server && values.isEmpty()) {
        if (!q.exec(sql))
            QFAIL(qPrintable(q.lastError().text()));
        return;
    }
    if (!q.prepare(sql))
        QFAIL(qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(q.lastError().text()));
}

void DatabaseFile::refuseWrites(const QString &event, const QString &table, const QString &message,
                                const QString &when)
{
    // Counted over the whole process, so two objects never share a name: refuse_1, refuse_2 and so
    // on.
    static int refusals = 0;
    const QString name = QStringLiteral("refuse_%1").arg(++refusals);
    m_refusals << name;
    if (Server::isServer(m_path)) {
        // PostgreSQL triggers call a function, which must exist first; both carry the same name.
        // The message enters the SQL unescaped, so it must hold no single quote, and here no %
        // either, which RAISE reads as a placeholder.
        exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$BEGIN RAISE EXCEPTION '%2'; END$$").arg(name, message));
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                 .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
    } else {
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                 .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(when), message));
    }
}

void DatabaseFile::fillWithDemo()
{
    // No connection may keep the old file open while it is removed and made anew.
    Database::closeAll();
    const bool server = Server::isServer(m_path);
    QTemporaryDir made;
    const QString folder = server ? made.path() : m_dir.path();
    if (!server)
        QFile::remove(m_path);
    QProcess make;
    make.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), folder});
    // Also false when the tool could not be started or ran longer than two minutes.
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        QFAIL(make.readAllStandardError().constData());
    // A room's server gets the demo as a school moves onto one.
    if (server)
        ServerTransfer::push(QDir(folder).filePath(QStringLiteral("Database.mdb")), m_path, true);
    Database::closeAll();
}

int DatabaseFile::schemaVersion()
{
    // A query that fails gives a null value, which reads as version 0.
    return scalar(Server::isServer(m_path) ? QStringLiteral("SELECT version FROM dayhoc_schema")
                                           : QStringLiteral("PRAGMA user_version"))
        .toInt();
}

void DatabaseFile::allowWrites()
{
    for (const QString &name : std::as_const(m_refusals)) {
        if (Server::isServer(m_path)) {
            // CASCADE takes along the trigger that depends on the function.
            exec(QStringLiteral("DROP FUNCTION %1 CASCADE").arg(name));
        } else {
            exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        }
    }
    m_refusals.clear();
}

void DatabaseFile::setSchemaVersion(int version)
{
    if (Server::isServer(m_path)) {
        // exec marks only CREATE, DROP and ALTER, and freshDatabase writes no version back, so
        // this UPDATE has to mark the database itself.
        TestServer::shared().spoil(m_path);
        exec(QStringLiteral("UPDATE dayhoc_schema SET version = %1").arg(version));
    }
    else
        exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QStringList DatabaseFile::column(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(Database::connection(m_path));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QStringList out;
    // A failed query gives one item, the error's text, so it cannot pass for a query without rows.
    if (!q.exec())
        return {q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariant DatabaseFile::scalar(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failed query and one without rows both give the null value.
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

void DatabaseFile::insert(const QString &table, const QVariantList &values)
{
    RecordCursor c;
    Query q = Query::wholeTable(table);
    // Matches no row: the cursor is needed only for adding. Values then go in by position,
    // values[0] to field 0.
    q.condition = QStringLiteral("1 = 0");
    c.bind(m_path, q);
    c.addNew();
    for (int i = 0; i < values.size(); ++i)
        c.setField(i, values[i]);
    c.update();
}

OtherProgramLock::OtherProgramLock(const QString &path, const QString &begin)
{
    // Keeps the program's wait for the lock to a tenth of a second; the destructor sets 5000
    // again, whatever was set before.
    Database::setBusyTimeoutMs(100);
    if (Server::isServer(path)) {
        // Another computer of the room in the middle of a write.
        QSqlDatabase other = Server::open(path, QStringLiteral("other program"));
        Server::beginWrite(other, 5000);
        return;
    }
    // Qt keeps the connection under this name after the constructor returns, and the destructor
    // finds it by the same name, so only one such lock can exist at a time.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
    other.setDatabaseName(path);
    if (!other.open())
        QFAIL("the other connection did not open");
    QSqlQuery lock(other);
    if (!lock.exec(begin))
        QFAIL(qPrintable(lock.lastError().text()));
}

OtherProgramLock::~OtherProgramLock()
{
    {
        // The inner block ends the last handle before removeDatabase, which otherwise warns that
        // the connection is still in use.
        QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other program"), false);
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    Database::setBusyTimeoutMs(5000);
}

OtherProgramTurn::OtherProgramTurn(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC))
{
    // Zeroed because a lock of this kind requires l_pid to be 0.
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(WriteTurn::turnByte);
    range.l_len = 1;
    // The lock belongs to this open handle, not to the process, so it also conflicts with locks
    // the same process takes through other handles. F_OFD_SETLK does not wait: if the byte is
    // taken, held() is false.
    m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &range) == 0;
}

void OtherProgramTurn::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second call, such as the destructor's after an explicit release, do nothing.
    m_fd = -1;
    m_held = false;
}

QString CopyHotJournalDatabase(const QString &folder)
{
    for (const QString &name : {QStringLiteral("Database.mdb"), QStringLiteral("Database.mdb-journal")}) {
        const QString to = QDir(folder).filePath(name);
        // QFile::copy does not overwrite an existing file.
        QFile::remove(to);
        if (!QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/hot-journal/") + name, to))
            qFatal("cannot copy the hot-journal database into %s", qPrintable(folder));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return QDir(folder).filePath(QStringLiteral("Database.mdb"));
}

struct LateWriter::Thread {
    std::thread worker;
};

// Returns once the statements have run but are not committed. With holdMs 300, the lock stays for
// about 300 ms after that.
LateWriter::LateWriter(const QString &path, const QStringList &statements, int holdMs) : m_thread(new Thread)
{
    std::promise<void> locked;
    std::future<void> ready = locked.get_future();
    m_thread->worker = std::thread([path, statements, holdMs, &locked] {
        const QString name = QStringLiteral("late writer");
        {
            // The connection is made, used and closed in this thread, as Qt allows a connection
            // only in the thread that created it.
            QSqlDatabase other;
            if (Server::isServer(path)) {
                // Another computer of the room, holding the server's write lock.
                other = Server::open(path, name);
                Server::beginWrite(other, 5000);
            } else {
                other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                other.setDatabaseName(path);
                other.open();
                // IMMEDIATE takes the write lock now, not at the first write.
                QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE"));
            }
            QSqlQuery q(other);
            for (const QString &sql : statements)
                q.exec(sql);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            q.exec(QStringLiteral("COMMIT"));
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    ready.wait();
}

LateWriter::~LateWriter()
{
    // Destroying a thread that was not joined would end the process.
    m_thread->worker.join();
    delete m_thread;
}
