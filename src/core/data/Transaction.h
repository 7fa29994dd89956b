#pragma once

#include "WriteLock.h"
#include "WriteTurn.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// One transaction on the shared connection of a database file: every multi-row
// write goes through it, so a failure part way leaves every table as it was.
//
//   Transaction t(AppState.DatabaseName);   // BEGIN IMMEDIATE
//   ... writes through RecordCursor or QSqlQuery on Database::connection ...
//   t.commit();                             // nothing is kept without this
//
// The write lock is taken at the start (IMMEDIATE), so a busy file fails before
// anything is written; on a file the write first waits for its turn among the
// file's writers (WriteTurn.h), held until the commit or the undo. On a server the lock is the one named (WriteLock.h); a
// file has one writer at a time whatever the lock. A Transaction made while another is open on the same
// connection joins it as a savepoint: its commit keeps its writes for the outer
// one to commit; leaving without commit undoes only its own writes. Throws
// AppError when the file is busy or a step fails; the destructor never throws.
class Transaction {
public:
    explicit Transaction(const QString &databaseName, const WriteLock &lock = WriteLock::database());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool nested() const { return !m_savepoint.isEmpty(); }
    QSqlDatabase connection() const { return m_db; }

private:
    void run(const QString &sql);

    std::unique_ptr<WriteTurn::Held> m_turn; // outermost on a file only; given back after the others
    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost transaction
    bool m_open = false;
};
