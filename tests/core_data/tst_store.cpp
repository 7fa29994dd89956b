/*
 * Exercises Store::run(), which hands a Writes object to a callback, commits what the callback
 * wrote and returns a Changes record that the changed signal also carries. An exception from the
 * callback undoes the writes, sends no signal and reaches the caller as an AppError. The tests
 * also nest one run in another and let a second program hold the database lock before or during a
 * run. Results are mostly read back through the DatabaseFile, after the run has ended.
 */
#include "AppError.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "Integrity.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

namespace {

// The table name is pasted into the SQL because a name cannot be bound as a parameter, so pass
// only fixed names.
int count(DatabaseFile &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The name is derived from the code: code 3 gives "Môn 3".
void addSubject(Writes &w, int code)
{
    w.insert(QString(Schema::Mon::table), {{QStringLiteral("Ma_mon"), code}, {QStringLiteral("Ten_mon"), QStringLiteral("Môn %1").arg(code)}});
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT

private slots:
    void commitsAndReportsWhatChanged()
    {
        DatabaseFile db;
        Store &store = Store::of(db.path());
        // The addresses are compared, not the contents: a second Store for the same file would not
        // know of the first one's running operation.
        if (!TestOnServer())
            QCOMPARE(&Store::of(QStringLiteral("Database.mdb")), &store); // one per file, however it is named
        // The spy has to be connected before run(), since the signal is sent before run() returns.
        QSignalSpy changed(&store, &Store::changed);
        const Changes changes = store.run(QStringLiteral("test.write"), [](Writes &w) {
            addSubject(w, 3);
            // The same operation writes through a cursor as well as through insert(), and both
            // tables must show up in the report.
            RecordCursor &results = w.cursor(Query::wholeTable(Schema::Diem_mon_hoc::table));
            results.addNew();
            results.setField(Schema::Diem_mon_hoc::Ma_hoc_sinh, 7);
            results.setField(Schema::Diem_mon_hoc::Ma_mon, 3);
            results.update();
            w.student(7);
            w.node(2, {3, 4, 5, 6});
        });
        QCOMPARE(count(db, QStringLiteral("Mon")), 1);
        QCOMPARE(count(db, QStringLiteral("Diem_mon_hoc")), 1);
        QCOMPARE(changes.operation, QStringLiteral("test.write"));
        QCOMPARE(changes.tables, (QSet<QString>{QStringLiteral("Mon"), QStringLiteral("Diem_mon_hoc")}));
        QCOMPARE(changes.students, QSet<qint32>{7});
        // The callback names a student and a node but never a subject, so subject 3 has to come
        // from the Ma_mon values written.
        QCOMPARE(changes.subjects, QSet<qint16>{3});
        // The first argument of node() is the depth: at depth 2 the keys 3 and 4 are kept and 5
        // and 6 become 0. Nodes that differ only below their depth therefore compare equal.
        QCOMPARE(changes.nodes, (QList<ChangedNode>{{2, {3, 4, 0, 0}}}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<Changes>().tables, changes.tables);
        QVERIFY(!store.running());
    }

    // An AppError keeps its own number, another C++ exception arrives as DatabaseError, and a
    // failing SQL statement gets the number that fits its cause, here TableNotFound.
    void failureUndoesEverything_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<int>("number");
        QTest::newRow("program error") << 0 << ErrorNumber::RecordDeleted;
        QTest::newRow("other exception") << 1 << ErrorNumber::DatabaseError;
        QTest::newRow("engine error") << 2 << ErrorNumber::TableNotFound;
    }

    void failureUndoesEverything()
    {
        QFETCH(int, thrown);
        QFETCH(int, number);
        DatabaseFile db;
        Store &store = Store::of(db.path());
        QSignalSpy changed(&store, &Store::changed);
        try {
            store.run(QStringLiteral("test.fail"), [&](Writes &w) {
                addSubject(w, 1);
                // Deletes a row that was there before the run, so the later count of 1 shows that
                // old data is restored, besides the new subject being removed.
                w.exec(QStringLiteral("QLHeThong"), QStringLiteral("DELETE FROM QLHeThong"));
                if (thrown == 0)
                    throw AppError(ErrorNumber::RecordDeleted, QStringLiteral("gone"));
                if (thrown == 1)
                    throw std::runtime_error("broken");
                // Reached only when thrown is 2; the table does not exist, so the engine itself
                // raises the error.
                w.select(QStringLiteral("SELECT * FROM Khong_co"));
            });
            QFAIL("the failure did not reach the caller");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(count(db, QStringLiteral("Mon")), 0);
        QCOMPARE(count(db, QStringLiteral("QLHeThong")), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!store.running());
    }

    // An inner run has no commit or signal of its own: its writes and its report become part of
    // the outer operation, and one signal goes out at the end.
    void innerOperationJoinsTheOuter()
    {
        DatabaseFile db;
        Store &store = Store::of(db.path());
        QSignalSpy changed(&store, &Store::changed);
        const Changes outer = store.run(QStringLiteral("outer"), [&](Writes &w) {
            addSubject(w, 1);
            const Changes inner = store.run(QStringLiteral("inner"), [](Writes &v) {
                v.exec(QStringLiteral("Hoc_sinh"), QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh) VALUES (5)"));
                v.student(5);
            });
            QCOMPARE(inner.students, QSet<qint32>{5});
            // A failed inner operation undoes only its own writes.
            try {
                // The exception is caught inside the outer callback on purpose. Let through, it
                // would fail the outer run and take subject 1 and student 5 with it; caught, it
                // removes subject 2 alone, which leaves the count of 1 below.
                store.run(QStringLiteral("inner.fails"), [](Writes &v) {
                    addSubject(v, 2);
                    throw AppError(ErrorNumber::DatabaseError, QStringLiteral("no"));
                });
            } catch (const AppError &) {
            }
        });
        QCOMPARE(count(db, QStringLiteral("Mon")), 1);
        QCOMPARE(count(db, QStringLiteral("Hoc_sinh")), 1);
        QCOMPARE(outer.operation, QStringLiteral("outer"));
        // Student 5 was reported to the inner run only, so it reaches this set by being merged
        // into the outer report.
        QCOMPARE(outer.students, QSet<qint32>{5});
        QVERIFY(outer.touches(Schema::Hoc_sinh::table));
        QCOMPARE(changed.count(), 1);
    }

    // A file another program holds in a write is busy, never damaged.
    void busyFileIsLockedNotDamaged_data()
    {
        QTest::addColumn<QString>("begin");
        // In SQLite an exclusive transaction can shut out readers too, while an immediate one only
        // keeps other writers away. That is why the integrity checks below are tried under the
        // exclusive lock alone.
        QTest::newRow("exclusive") << "BEGIN EXCLUSIVE";
        QTest::newRow("immediate") << "BEGIN IMMEDIATE";
    }

    void busyFileIsLockedNotDamaged()
    {
        QFETCH(QString, begin);
        DatabaseFile db;
        Store &store = Store::of(db.path());
        bool ran = false;
        {
            // The lock lives as long as this block; the run after the block relies on its release.
            OtherProgramLock other(db.path(), begin);
            try {
                store.run(QStringLiteral("test.busy"), [&](Writes &) { ran = true; });
                QFAIL("a busy file let the operation run");
            } catch (const AppError &e) {
                QCOMPARE(e.number(), ErrorNumber::DatabaseLocked);
                QCOMPARE(e.description(), QStringLiteral("Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau"));
            }
            // The lock is taken before the callback is called, so a busy database leaves no
            // half-done work in the callback's own variables.
            QVERIFY(!ran);
            // A file's checks wait for no writer on a server, whose pages are its own.
            if (begin == QLatin1String("BEGIN EXCLUSIVE") && !TestOnServer()) {
                for (const Integrity::Report &report : {Integrity::quickCheck(db.path(), 0), Integrity::fullCheck(db.path())}) {
                    QCOMPARE(report.state, Integrity::State::Locked);
                    QCOMPARE(report.problems, QStringList{QStringLiteral("locked by another program, try again")});
                }
            }
        }
        // The same Store object must work again once the lock is gone, without being reopened.
        store.run(QStringLiteral("test.free"), [&](Writes &) { ran = true; });
        QVERIFY(ran);
    }

    // What an operation reads, it reads after the lock: a write another program
    // commits while the operation waits for the lock is seen, not overwritten.
    void readsComeAfterTheLock()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon) VALUES (1)"));
        Store &store = Store::of(db.path());
        LateWriter other(db.path(), {QStringLiteral("INSERT INTO Mon (Ma_mon) VALUES (2)")}, 300);
        int seen = 0;
        store.run(QStringLiteral("test.read"), [&](Writes &w) {
            StoreRows r = w.select(QStringLiteral("SELECT MAX(Ma_mon) FROM Mon"));
            // The row has to be fetched before integer() can read it. MAX without GROUP BY gives
            // one row even for an empty table.
            r.next();
            seen = r.integer(0);
            // With the other program's 2 already seen, this writes 3. A read made before the lock
            // would have seen 1 and written a second 2, leaving fewer than three distinct codes.
            addSubject(w, seen + 1);
        });
        QCOMPARE(seen, 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Ma_mon) FROM Mon")).toInt(), 3);
    }

    void typedRowsAndStoredValues()
    {
        DatabaseFile db;
        Store::of(db.path()).run(QStringLiteral("test.values"), [](Writes &w) {
            w.insert(QStringLiteral("Mon"), {{QStringLiteral("Ma_mon"), 1},
                                             {QStringLiteral("Ten_mon"), QStringLiteral("Tin học")},
                                             {QStringLiteral("So_do"), QString()},
                                             {QStringLiteral("Ly_thuyet"), true}});
            StoreRows r = w.select(QStringLiteral("SELECT Ten_mon, So_do, Ly_thuyet FROM Mon WHERE Ma_mon = ?"), {1});
            QVERIFY(r.next());
            QCOMPARE(r.text(0), QStringLiteral("Tin học"));
            // A null QString is stored as NULL, so the column reads as null and not as an empty
            // text.
            QVERIFY(r.isNull(1));
            // True is stored as -1, so SQL that compares such a column with 1 would miss the row.
            QCOMPARE(r.integer(2), -1);
        });
    }
};

QTEST_MAIN(TestStore)
#include "tst_store.moc"
