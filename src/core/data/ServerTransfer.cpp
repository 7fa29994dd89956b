#include "ServerTransfer.h"

#include "AppError.h"
#include "FileWriter.h"
#include "Database.h"
#include "Schema.h"
#include "Server.h"
#include "ServerFiles.h"
#include "ServerLog.h"
#include "Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <atomic>
#include <cmath>

namespace {

QStringList columnsOf(const Schema::TableColumns &table)
{
    QStringList names{QStringLiteral("rowid")};
    for (size_t i = 0; i < table.count; ++i)
        names << QString(table.columns[i]);
    return names;
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Database::raise(q.lastError(), sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    return q;
}

// A read of the whole database that sees one moment of it: a read transaction
// on the file, a repeatable-read one on the server. Ended when it goes.
class Snapshot {
public:
    Snapshot(QSqlDatabase db, bool server) : m_db(db)
    {
        const QString begin = server ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY") : QStringLiteral("BEGIN");
        QSqlQuery q(m_db);
        if (!q.exec(begin))
            Database::raise(q.lastError(), begin);
    }
    ~Snapshot() { QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); }
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;

private:
    QSqlDatabase m_db;
};

bool isWhole(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Every row of every table from one database into the other, row identity
// first; a stop asked meanwhile ends it at the next row.
qint64 copyRows(QSqlDatabase &from, QSqlDatabase &to, const std::stop_token &stop = {})
{
    qint64 rows = 0;
    for (const Schema::TableColumns &table : Schema::tables) {
        const QStringList columns = columnsOf(table);
        const QString name(table.table);
        run(to, QStringLiteral("DELETE FROM %1").arg(name));
        if (stop.stop_requested())
            ThrowCopyStopped();
        QSqlQuery read = run(from, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(QLatin1Char(',')), name));
        QSqlQuery write(to);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, columns.join(QLatin1Char(',')),
                                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        if (!write.prepare(insert))
            Database::raise(write.lastError(), insert);
        // The server folds the schema's unquoted names to lower case.
        const QSqlRecord shape = to.record(name.toLower());
        while (read.next()) {
            if (stop.stop_requested())
                ThrowCopyStopped();
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant value = read.value(i);
                // A file's integer column may keep a fraction; the server's would
                // round it without a word, so the copy stops and names the row.
                if (value.typeId() == QMetaType::Double && isWhole(shape.field(columns[i]).metaType()) &&
                    value.toDouble() != std::trunc(value.toDouble()))
                    throw AppError(ErrorNumber::DatabaseError,
                                   QStringLiteral("Hàng %1 của bảng %2: cột %3 giữ số lẻ %4, máy chủ chỉ giữ số nguyên; "
                                                  "chưa chép gì, hãy sửa hàng đó rồi thử lại")
                                       .arg(read.value(0).toString(), name, columns[i], value.toString()));
                write.bindValue(i, value);
            }
            if (!write.exec()) {
                const QSqlError e = write.lastError();
                ServerLog::write(to.databaseName(), e.nativeErrorCode() + QLatin1Char(' ') + e.databaseText());
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("Không chép được hàng %1 của bảng %2 (mã lỗi %3)")
                                   .arg(read.value(0).toString(), name, e.nativeErrorCode()));
            }
            ++rows;
        }
        if (read.lastError().isValid())
            Database::raise(read.lastError(), name);
    }
    return rows;
}

bool holdsRows(QSqlDatabase &db)
{
    for (const Schema::TableColumns &table : Schema::tables) {
        // The system password's table always holds its one row.
        const QString sql = table.table == Schema::QLHeThong::table
                                ? QStringLiteral("SELECT COUNT(*) FROM QLHeThong WHERE Mat_khau_he_thong IS NOT NULL")
                                : QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString(table.table));
        QSqlQuery q = run(db, sql);
        if (q.next() && q.value(0).toLongLong() > 0)
            return true;
    }
    return false;
}

// Makes the empty file `newFile` a database with the schema and every row of
// `source`, on a connection of its own, closed before the file writer syncs it
// and renames it into place.
qint64 fillFrom(QSqlDatabase &source, const QString &newFile, const std::stop_token &stop = {})
{
    // The schema is made by the same code as every new file's.
    QFile::remove(newFile);
    qint64 rows = 0;
    Database::createFile(newFile, [&](QSqlDatabase &target) { rows = copyRows(source, target, stop); });
    return rows;
}

// A connection to the server of the calling thread's own, removed on that
// thread when it goes (a QSqlDatabase serves only the thread that opened it).
class OwnConnection {
public:
    explicit OwnConnection(const QString &server)
        : m_name(QStringLiteral("dayhoc-copy:%1:%2").arg(server).arg(++s_count))
    {
        try {
            m_db = Server::open(server, m_name);
            Database::serverVersion(m_db, server);
        } catch (...) {
            forget();
            throw;
        }
    }
    ~OwnConnection() { forget(); }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;
    QSqlDatabase &db() { return m_db; }

private:
    void forget()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    static inline std::atomic<int> s_count = 0;
    QString m_name;
    QSqlDatabase m_db;
};

// A whole file up, in one transaction under the server's write lock; what the
// server held is first brought down into `keepAs` when one is named.
qint64 putUp(const QString &file, const QString &server, bool replace, const QString &keepAs)
{
    if (Server::isServer(file) || !Server::isServer(server))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Cần một tệp cơ sở dữ liệu và một máy chủ"));
    QSqlDatabase source = Database::connection(file);
    const Snapshot snapshot(source, false);
    Transaction t(server);
    QSqlDatabase target = t.connection();
    if (!replace && holdsRows(target))
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Máy chủ %1 đã có dữ liệu; không ghi đè (dùng --replace để thay toàn bộ)")
                           .arg(Server::displayName(server)));
    // Read under the write lock that the replace holds to its commit: no write
    // can come between what is kept and what replaces it.
    if (!keepAs.isEmpty())
        FileWriter::writeNamed(keepAs, [&](const QString &temporary) { fillFrom(target, temporary); },
                               FileWriter::Target::Database);
    const qint64 rows = copyRows(source, target);
    ServerFiles::putFolder(target, QFileInfo(file).absolutePath());
    // New rows continue after the highest row identity, as in the file.
    for (const Schema::TableColumns &table : Schema::tables)
        run(target, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), "
                                   "COALESCE((SELECT MAX(rowid) FROM %1), 0) + 1, false)")
                        .arg(QString(table.table)));
    t.commit();
    return rows;
}

} // namespace

namespace ServerTransfer {

qint64 push(const QString &file, const QString &server, bool replace)
{
    return putUp(file, server, replace, {});
}

qint64 replaceKeeping(const QString &file, const QString &server, const QString &keepAs)
{
    return putUp(file, server, true, keepAs);
}

qint64 fillNew(const QString &server, const QString &newFile, std::stop_token stop)
{
    OwnConnection own(server);
    // A stop ends at once a wait of the server's (for a table another session holds).
    const std::stop_callback cancel(stop, Server::canceller(own.db()));
    qint64 rows = 0;
    {
        const Snapshot snapshot(own.db(), true);
        rows = fillFrom(own.db(), newFile, stop);
    }
    if (stop.stop_requested())
        ThrowCopyStopped(); // a statement the cancel cut short may look ended
    return rows;
}

qint64 pull(const QString &server, const QString &file, bool replace)
{
    if (!Server::isServer(server) || Server::isServer(file))
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Cần một máy chủ và một tệp cơ sở dữ liệu"));
    if (QFileInfo::exists(file) && !replace)
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Tệp '%1' đã có; không ghi đè (dùng --replace để thay)").arg(file));
    Database::close(file);
    // The program's own connection first: it brings an older database up to date.
    QSqlDatabase source = Database::connection(server);
    qint64 rows = 0;
    FileWriter::writeNamed(file, [&](const QString &temporary) { rows = fillNew(server, temporary); },
                           FileWriter::Target::Database);
    ServerFiles::bringAll(source, QFileInfo(file).absolutePath());
    return rows;
}

} // namespace ServerTransfer
