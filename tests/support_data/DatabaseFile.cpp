#include "DatabaseFile.h"

#include "Database.h"
#include "RecordCursor.h"
#include "Server.h"
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

namespace {

int g_liveDatabases = 0;

} // namespace

DatabaseFile::DatabaseFile()
{
    m_previousDir = QDir::currentPath();
    if (TestOnServer()) {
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
    --g_liveDatabases;
    Database::closeAll();
    QDir::setCurrent(m_previousDir);
}

void DatabaseFile::exec(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    if (!q.prepare(sql))
        QFAIL(qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(q.lastError().text()));
}

QVariant DatabaseFile::scalar(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = Database::connection(m_path);
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

void DatabaseFile::insert(const QString &table, const QVariantList &values)
{
    RecordCursor c;
    Query q = Query::wholeTable(table);
    q.condition = QStringLiteral("1 = 0");
    c.bind(m_path, q);
    c.addNew();
    for (int i = 0; i < values.size(); ++i)
        c.setField(i, values[i]);
    c.update();
}

OtherProgramLock::OtherProgramLock(const QString &path, const QString &begin)
{
    Database::setBusyTimeoutMs(100);
    if (Server::isServer(path)) {
        // Another computer of the room in the middle of a write.
        QSqlDatabase other = Server::open(path, QStringLiteral("other program"));
        Server::beginWrite(other, 5000);
        return;
    }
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
        QSqlDatabase other = QSqlDatabase::database(QStringLiteral("other program"), false);
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    Database::setBusyTimeoutMs(5000);
}

QString CopyHotJournalDatabase(const QString &folder)
{
    for (const QString &name : {QStringLiteral("Database.mdb"), QStringLiteral("Database.mdb-journal")}) {
        const QString to = QDir(folder).filePath(name);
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

LateWriter::LateWriter(const QString &path, const QStringList &statements, int holdMs) : m_thread(new Thread)
{
    std::promise<void> locked;
    std::future<void> ready = locked.get_future();
    m_thread->worker = std::thread([path, statements, holdMs, &locked] {
        const QString name = QStringLiteral("late writer");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(path);
            other.open();
            QSqlQuery q(other);
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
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
    m_thread->worker.join();
    delete m_thread;
}
