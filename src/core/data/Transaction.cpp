#include "Transaction.h"

#include "Database.h"
#include "Server.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    return v.isValid() ? *static_cast<sqlite3 *const *>(v.constData()) : nullptr;
}

// True while the connection is inside a transaction, whoever began it.
bool inTransaction(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QPSQL"))
        return Server::inTransaction(db);
    sqlite3 *handle = handleOf(db);
    return handle && !sqlite3_get_autocommit(handle);
}

int g_savepoints = 0;

// A write begins only once the check running beside the start has said the file is whole.
QSqlDatabase writeConnection(const QString &databaseName)
{
    Database::awaitCheck(databaseName);
    return Database::connection(databaseName);
}

} // namespace

Transaction::Transaction(const QString &databaseName, const WriteLock &lock) : m_db(writeConnection(databaseName))
{
    if (inTransaction(m_db)) {
        m_savepoint = QStringLiteral("dayhoc_%1").arg(++g_savepoints);
        run(QStringLiteral("SAVEPOINT %1").arg(m_savepoint));
    } else if (m_db.driverName() == QLatin1String("QPSQL")) {
        Server::beginWrite(m_db, Database::busyTimeoutMs(), lock);
    } else {
        if (!Database::isReadOnly(databaseName))
            m_turn = std::make_unique<WriteTurn::Held>(Database::key(databaseName));
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // The engine may already have undone the whole transaction after a failed
    // write (a full disk, for one); then there is nothing left to roll back.
    if (!inTransaction(m_db))
        return;
    QSqlQuery q(m_db);
    if (nested()) {
        q.exec(QStringLiteral("ROLLBACK TO %1").arg(m_savepoint));
        q.exec(QStringLiteral("RELEASE %1").arg(m_savepoint));
    } else {
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    run(nested() ? QStringLiteral("RELEASE %1").arg(m_savepoint) : QStringLiteral("COMMIT"));
    m_open = false;
    m_turn.reset();
}

void Transaction::run(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        Database::raise(q.lastError(), sql);
}
