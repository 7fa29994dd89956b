#pragma once

#include "FrameOrder.h"
#include "WriteLock.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class RecordCursor;
struct Query;

// A node made, edited or deleted: its level (1 subject .. 4 frame) and its codes
// down to that level (the codes below it are 0).
struct ChangedNode {
    int level = 0;
    FrameOrder::Frame codes;

    bool operator==(const ChangedNode &) const = default;
};

// What one operation changed, for the windows that show those rows.
struct Changes {
    QString operation;
    QSet<QString> tables; // tables with a row added, changed or deleted
    QList<ChangedNode> nodes;
    QSet<qint32> students; // Ma_hoc_sinh
    QSet<qint16> subjects; // Ma_mon

    bool touches(QLatin1StringView table) const { return tables.contains(QString(table)); }
    bool isEmpty() const { return tables.isEmpty() && nodes.isEmpty() && students.isEmpty() && subjects.isEmpty(); }
    void merge(const Changes &other);
};
Q_DECLARE_METATYPE(Changes)

// The rows of a read inside an operation, forward only. Texts come decoded
// from TCVN3; bytes() gives what is stored, untouched.
class StoreRows {
public:
    explicit StoreRows(std::shared_ptr<QSqlQuery> query) : m_query(std::move(query)) {}
    bool next() { return m_query->next(); }
    QVariant value(int column) const { return m_query->value(column); }
    qint32 integer(int column) const { return m_query->value(column).toInt(); }
    double number(int column) const { return m_query->value(column).toDouble(); }
    QString text(int column) const; // Null reads as ""
    QByteArray bytes(int column) const;
    bool isNull(int column) const { return m_query->isNull(column); }

private:
    std::shared_ptr<QSqlQuery> m_query;
};

class Store;

// A prepared write on one table, run once per row with its bound values.
class StoreStatement {
public:
    explicit StoreStatement(std::shared_ptr<QSqlQuery> query) : m_query(std::move(query)) {}
    void run(const QVariantList &values);
    qint64 lastInsertId(); // the row the last run added
    int rowsAffected() const { return m_query->numRowsAffected(); }

private:
    std::shared_ptr<QSqlQuery> m_query;
};

// The typed access an operation gets to the rows it reads and writes. Every read
// made through it (or through a cursor bound to file()) sees the file as the
// operation's write lock holds it.
class Writes {
public:
    const QString &file() const;
    const QString &operation() const { return m_changes.operation; }

    // A cursor owned by the operation, bound inside it.
    RecordCursor &cursor(const Query &source);

    // A read with bound values.
    StoreRows select(const QString &sql, const QVariantList &values = {});
    // A write on one table with bound values; returns the rows it changed.
    int exec(const QString &table, const QString &sql, const QVariantList &values = {});
    // Adds one row: texts encoded as stored (empty is Null), a bool as -1 or 0.
    qint64 insert(const QString &table, std::initializer_list<std::pair<QString, QVariant>> columns);
    // A prepared statement for writing many rows of one table.
    StoreStatement prepare(const QString &table, const QString &sql);

    // What the operation touched, reported to the windows after the commit.
    void table(const QString &name) { m_changes.tables.insert(name); }
    void node(int level, const FrameOrder::Frame &codes);
    void student(qint32 code) { m_changes.students.insert(code); }
    void subject(qint16 code) { m_changes.subjects.insert(code); }
    const Changes &changes() const { return m_changes; }

    // What a stored value is given to the engine as: a text by its TCVN3
    // Latin-1 reading, "" as Null, a bool as -1 or 0.
    static QVariant storedValue(const QVariant &value);

private:
    friend class Store;
    Writes(Store &store, const QString &operation);
    ~Writes();

    Store &m_store;
    Changes m_changes;
    std::deque<RecordCursor> m_cursors;
};

// The one way to change a database file. An operation is a named function run
// as one write transaction: the write lock is taken first, so every read the
// write rests on happens after it; then the function runs, and its writes are
// committed together or not at all. One Store per file, for the whole run of
// the program; it uses the file's shared connection.
class Store : public QObject {
    Q_OBJECT

public:
    // The Store of a database file (relative to the program's folder or a full path).
    static Store &of(const QString &databaseFile);

    const QString &file() const { return m_file; }

    // Runs the operation and returns what it changed. A file another program
    // keeps busy past the busy timeout fails with DatabaseLocked; any failure
    // rolls the whole operation back and arrives as AppError. An operation run
    // inside another one on the same file joins it: its changes are reported
    // with the outer one's, and the outer one's lock must cover its own.
    //
    // The lock is the whole database unless the operation names less: recording
    // a student's result takes WriteLock::results(subject, student) and a change
    // of one subject's course WriteLock::ofSubject(subject), so that on a server
    // the students of a room record side by side while teachers change other
    // subjects (WriteLock.h).
    //
    // A recording the engine undid because it crossed another program's write
    // (WriteConflict: each waited for the other) is run again from its start, up
    // to three tries in all, and then reported; any other operation is reported
    // at once (what it had told its window may not be told twice). None is ever
    // reported done when it was not.
    Changes run(const QString &name, const std::function<void(Writes &)> &operation,
                const WriteLock &lock = WriteLock::database());

    // How many tries an operation undid by a crossing write gets in all.
    static constexpr int conflictTries = 3;

    // True while an operation runs on the file (a write outside one is a fault).
    bool running() const { return !m_active.isEmpty(); }

    // Called by the cursor for each row it writes, so that the tables it
    // touches are reported without the operation naming them.
    static void noteWrite(const QString &databaseFile, const QString &table);

signals:
    // After an outermost operation committed. Windows showing rows of the
    // tables refresh from it.
    void changed(const Changes &changes);

private:
    explicit Store(const QString &absolutePath);

    Changes runOnce(const QString &name, const std::function<void(Writes &)> &operation, const WriteLock &lock);

    QString m_file;
    QList<Writes *> m_active; // the operations running, innermost last
    WriteLock m_lock;         // what the outermost running operation holds
};
