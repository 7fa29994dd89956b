/*
 * Checks that database writes stay when their Transaction is committed and vanish when it goes out
 * of scope without a commit, by an early exit or an exception. The tests write through cursors
 * opened on the same file path, then count rows through DatabaseFile, so the transaction has to
 * cover every writer of that path in the program. Nested transactions and a file locked from
 * outside are covered too. Each test makes its own DatabaseFile.
 */
#include "AppError.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Adds one row through a cursor of its own. The condition 1 = 0 binds the cursor to the table
// without loading rows, since just addNew and update are needed.
void addSubject(const QString &file, int code)
{
    RecordCursor c;
    Query q = Query::wholeTable(Schema::Mon::table);
    q.condition = QStringLiteral("1 = 0");
    c.bind(file, q);
    c.addNew();
    c.setField(Schema::Mon::Ma_mon, code);
    c.setField(Schema::Mon::Ten_mon, QStringLiteral("Môn %1").arg(code));
    c.update();
}

int subjects(DatabaseFile &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt();
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT

private slots:
    void keepsWritesOnlyWhenCommitted()
    {
        DatabaseFile db;
        {
            // Left without commit, so both rows must be gone once the block ends.
            Transaction t(db.path());
            addSubject(db.path(), 1);
            addSubject(db.path(), 2);
        }
        QCOMPARE(subjects(db), 0);
        {
            Transaction t(db.path());
            addSubject(db.path(), 1);
            addSubject(db.path(), 2);
            t.commit();
        }
        QCOMPARE(subjects(db), 2);
    }

    void failureInsideLeavesEveryTableAsItWas()
    {
        DatabaseFile db;
        addSubject(db.path(), 1);
        try {
            Transaction t(db.path());
            addSubject(db.path(), 2);
            db.exec(QStringLiteral("DELETE FROM QLHeThong"));
            RecordCursor c;
            // The table does not exist, so bind throws and the commit below is not reached.
            // Leaving the try block destroys the transaction first, so the rollback is done before
            // the handler's checks and the counts after it.
            c.bind(db.path(), Query::wholeTable(QStringLiteral("Khong_co")));
            t.commit();
            QFAIL("the missing table was not an error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::TableNotFound);
        }
        QCOMPARE(subjects(db), 1);
        // The system table had its one row deleted inside the transaction; the row must be back,
        // not just the added subject gone.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QLHeThong")).toInt(), 1);
    }

    void innerJoinsTheOuter()
    {
        DatabaseFile db;
        {
            Transaction outer(db.path());
            QVERIFY(!outer.nested());
            addSubject(db.path(), 1);
            {
                Transaction inner(db.path());
                QVERIFY(inner.nested());
                addSubject(db.path(), 2);
                inner.commit();
            }
            {
                // Left without commit: only its own write is undone.
                Transaction inner(db.path());
                addSubject(db.path(), 3);
            }
            // Counted while the outer transaction is open: subjects 1 and 2 are visible before any
            // final commit, and 3 was undone with its inner one.
            QCOMPARE(subjects(db), 2);
        }
        // The outer one was never committed: nothing stays.
        QCOMPARE(subjects(db), 0);
        {
            Transaction outer(db.path());
            {
                Transaction inner(db.path());
                addSubject(db.path(), 4);
                // An inner commit just hands its writes to the outer transaction; they last
                // because the outer one commits as well.
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(subjects(db), 1);
    }

    void busyFileFailsBeforeAnyWrite()
    {
        DatabaseFile db;
        {
            // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written. The
            // transaction must then fail in its constructor, not at a later write.
            OtherProgramLock lock(db.path(), QStringLiteral("BEGIN IMMEDIATE"));
            try {
                Transaction t(db.path());
                QFAIL("a file another program writes was not busy");
            } catch (const AppError &e) {
                QCOMPARE(e.number(), ErrorNumber::DatabaseLocked);
            }
        }
        // The lock ended with its block, so the same file must accept a transaction again after
        // the failed attempt.
        Transaction t(db.path());
        addSubject(db.path(), 1);
        t.commit();
        QCOMPARE(subjects(db), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
