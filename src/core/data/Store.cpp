/*
 * Runs named write operations on a database, each inside a transaction under a lock, and reports
 * what they changed. Store::run calls the operation with a Writes, through which it reads, inserts
 * and executes while the changes are collected. The stack m_active holds the operations in
 * progress: one started inside another passes its changes to the outer one, and the outermost
 * emits them once after its commit. Text is converted between its stored form and Unicode on the
 * way in and out.
 */
#include "Store.h"

#include "AppError.h"
#include "Database.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Server.h"
#include "Tcvn3.h"
#include "Transaction.h"

#include <QHash>
#include <QSqlError>
#include <memory>

namespace {

QHash<QString, Store *> &stores()
{
    static QHash<QString, Store *> byPath; // Database::key -> its Store, kept for the whole run
    return byPath;
}

} // namespace

// Leaves `operation` alone, so the outer operation keeps its own name. Nodes are a list, hence the
// check for duplicates; their first-seen order is kept.
void Changes::merge(const Changes &other)
{
    tables.unite(other.tables);
    for (const ChangedNode &n : other.nodes)
        if (!nodes.contains(n))
            nodes.append(n);
    students.unite(other.students);
    subjects.unite(other.subjects);
}

QString StoreRows::text(int column) const
{
    const QVariant v = m_query->value(column);
    return v.isNull() ? QString() : Tcvn3::fromStored(v.toString());
}

// A value the driver hands over as text gives one byte per character through Latin-1; null gives
// an empty array.
QByteArray StoreRows::bytes(int column) const
{
    const QVariant v = m_query->value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toLatin1();
}

Writes::Writes(Store &store, const QString &operation) : m_store(store)
{
    m_changes.operation = operation;
}

Writes::~Writes() = default;

const QString &Writes::file() const
{
    return m_store.file();
}

// The cursor belongs to this Writes and is destroyed before the commit, so the reference must not
// be kept beyond the operation.
RecordCursor &Writes::cursor(const Query &source)
{
    RecordCursor &c = m_cursors.emplace_back();
    c.bind(file(), source);
    return c;
}

// The form in which insert binds a value: an empty string becomes NULL, true becomes -1 and false
// 0, other text goes through Tcvn3, and numbers and the rest pass unchanged.
QVariant Writes::storedValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(Tcvn3::toStored(s));
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? -1 : 0);
    default:
        return value;
    }
}

// Values are bound as given, without storedValue, so a text to compare with a stored column must
// already be in its stored form.
StoreRows Writes::select(const QString &sql, const QVariantList &values)
{
    std::shared_ptr<QSqlQuery> q = Database::statement(file(), sql, true);
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    if (!q->exec())
        Database::raise(q->lastError(), sql);
    return StoreRows(std::move(q));
}

void StoreStatement::run(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query->bindValue(i, values[i]);
    if (!m_query->exec())
        Database::raise(m_query->lastError(), m_query->lastQuery());
}

// Meant for a statement that has just run an INSERT, which preparedOn has prepared so that the new
// rowid can be read.
qint64 StoreStatement::lastInsertId()
{
    return Database::newRowid(*m_query);
}

namespace {

std::shared_ptr<QSqlQuery> preparedOn(const QString &file, const QString &sql)
{
    // Recognised by its first word, in any case and after leading blanks; an INSERT behind a
    // comment or a WITH clause would not be adapted to tell its rowid.
    const bool insert = sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
    return Database::statement(file, insert ? Database::insertTellingRowid(file, sql) : sql, false);
}

} // namespace

StoreStatement Writes::prepare(const QString &table, const QString &sql)
{
    // The parameter hides the method of the same name, hence `this->`.
    this->table(table);
    return StoreStatement(preparedOn(file(), sql));
}

int Writes::exec(const QString &table, const QString &sql, const QVariantList &values)
{
    StoreStatement q = prepare(table, sql);
    q.run(values);
    return q.rowsAffected();
}

// Names, marks and values grow in the same loop, so the nth mark takes the nth value: columns a
// and b give two names, "?,?" and two values.
qint64 Writes::insert(const QString &table, std::initializer_list<std::pair<QString, QVariant>> columns)
{
    QStringList names, marks;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        names << Query::quoted(name);
        marks << QStringLiteral("?");
        values << storedValue(value);
    }
    StoreStatement q = prepare(table, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(Query::quoted(table), names.join(QLatin1Char(',')),
                                               marks.join(QLatin1Char(','))));
    q.run(values);
    return q.lastInsertId();
}

// Codes below the level are set to 0 so that one node is listed once. At level 2, calls with
// Ma_chuong_bai 3 and Ma_muc 4 or 9 both leave 3, 0, 0. The subject is recorded at every level.
void Writes::node(int level, const FrameOrder::Frame &codes)
{
    FrameOrder::Frame kept = codes;
    if (level < 2)
        kept.Ma_chuong_bai = 0;
    if (level < 3)
        kept.Ma_muc = 0;
    if (level < 4)
        kept.Ma_lieu = 0;
    const ChangedNode n{level, kept};
    if (!m_changes.nodes.contains(n))
        m_changes.nodes.append(n);
    m_changes.subjects.insert(codes.Ma_mon);
}

Store::Store(const QString &absolutePath) : m_file(absolutePath) {}

// Files whose names give the same Database::key share one Store, and so one stack of active
// operations; a nested run could not be recognised otherwise.
Store &Store::of(const QString &databaseFile)
{
    const QString path = Database::key(databaseFile);
    Store *&store = stores()[path];
    if (!store)
        store = new Store(path);
    return *store;
}

// Credits a table written outside the Writes methods to the innermost running operation, whose
// changes reach the outer ones by merging. With no operation running on that database, nothing is
// noted.
void Store::noteWrite(const QString &databaseFile, const QString &table)
{
    auto &all = stores();
    if (all.isEmpty())
        return;
    const auto found = all.constFind(Database::key(databaseFile));
    if (found != all.cend() && !(*found)->m_active.isEmpty())
        (*found)->m_active.last()->m_changes.tables.insert(table);
}

Changes Store::run(const QString &name, const std::function<void(Writes &)> &operation, const WriteLock &lock)
{
    if (!m_active.isEmpty()) {
        // Joining the outer operation: its lock must already hold what this one
        // needs, for a lock taken part way could wait on a write that waits on us.
        if (!m_lock.covers(lock))
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Thao tác %1 cần khoá %2, nhưng chạy bên trong %3")
                               .arg(name,
                                    lock.scope == WriteLock::Scope::Database
                                        ? QStringLiteral("cả cơ sở dữ liệu")
                                        : QStringLiteral("môn %1").arg(lock.subject),
                                    m_active.first()->operation()));
        return runOnce(name, operation, lock);
    }
    // The operation runs at most conflictTries times; with a limit of 3, the third conflict is
    // thrown on. Each try gets a new Writes, so changes noted by a failed one are dropped, but
    // anything the operation altered outside it stays.
    for (int tried = 1;; ++tried) {
        try {
            return runOnce(name, operation, lock);
        } catch (const AppError &e) {
            // Only a recording is run again: it reads all it writes anew, where
            // another operation may already have told the window part of what it did.
            if (e.number() != ErrorNumber::WriteConflict || lock.scope != WriteLock::Scope::Results ||
                tried >= conflictTries)
                throw;
        }
    }
}

Changes Store::runOnce(const QString &name, const std::function<void(Writes &)> &operation, const WriteLock &lock)
{
    // Declared outside the block so that the changes outlive the transaction and can be merged or
    // emitted afterwards.
    Writes writes(*this, name);
    {
        // The lock comes first: what the operation reads, it reads as it will write over it.
        Transaction transaction(m_file, lock);
        // Only the outermost operation sets the lock that nested ones are checked against in run.
        if (m_active.isEmpty())
            m_lock = lock;
        m_active.append(&writes);
        try {
            operation(writes);
            writes.m_cursors.clear();
            // The room's views learn of a result as it is committed.
            if (m_active.size() == 1 && Server::isServer(m_file) &&
                writes.m_changes.tables.contains(QString(Schema::Diem_mon_hoc::table))) {
                // Sent before the commit because PostgreSQL delivers a NOTIFY when its transaction
                // commits and drops it on a rollback. Waiting for the outermost operation lets
                // results recorded by nested ones count too.
                QSqlDatabase db = Database::connection(m_file);
                Server::announceResults(db);
            }
            transaction.commit();
        } catch (const AppError &) {
            // The stack holds a pointer to the local `writes`, so every way out must remove it
            // before `writes` is destroyed.
            m_active.removeLast();
            throw;
        } catch (const std::exception &e) {
            // Standard exceptions leave as AppError, the type that callers such as run's retry
            // loop catch.
            m_active.removeLast();
            throw AppError(ErrorNumber::DatabaseError, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            m_active.removeLast();
            throw;
        }
        m_active.removeLast();
    }
    // By now the transaction is closed and this operation is off the stack, so a slot called by
    // the signal sees committed rows and can start an operation of its own.
    if (!m_active.isEmpty())
        m_active.last()->m_changes.merge(writes.m_changes);
    else
        emit changed(writes.m_changes);
    return writes.m_changes;
}
