#include "AppError.h"
#include "Database.h"
#include "ResultWrite.h"
#include "ResultsText.h"
#include "Server.h"
#include "Store.h"
#include "TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <optional>

// A room of computers on one server: each student's recording locks only that
// student's results of the subject, so recordings of different students commit
// side by side, while a change of the course and the same student's other
// recording wait for it (and it for them).
namespace {

constexpr qint16 subject = 7;
const FrameOrder::Frame firstFrame{subject, 1, 1, 1};
const FrameOrder::Frame secondFrame{subject, 1, 1, 2};

void must(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

QString freshRoom()
{
    const QString database = TestServer::shared().createDatabase();
    Database::createOnServer(database);
    QSqlDatabase db = Database::connection(database);
    must(db, QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (7, 'Mon')"));
    for (int frame = 1; frame <= 3; ++frame)
        must(db, QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Diem_dat, He_so) "
                                "VALUES (7, 1, 1, %1, 5, 1)")
                     .arg(frame));
    return database;
}

// The entries of a student's results text of the subject, read by the program.
QStringList entriesOf(const QString &database, qint32 student)
{
    QSqlQuery q(Database::connection(database));
    q.prepare(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_mon = ? AND Ma_hoc_sinh = ?"));
    q.addBindValue(subject);
    q.addBindValue(student);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.next() ? ResultsText::Entries(q.value(0).toString()) : QStringList();
}

// Another computer of the room: a connection of its own to the same database.
struct OtherComputer {
    QSqlDatabase db;
    explicit OtherComputer(const QString &database) : db(Server::open(database, QStringLiteral("other computer"))) {}
    ~OtherComputer()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other computer"));
    }
};

// A program other than ours that first locks the frames table and then asks for
// a student's results lock, the opposite order to a recording's: a recording
// started between the two waits for the table while holding what the other
// then waits for, and the server undoes one of the two.
class CrossingWriter : public QThread {
public:
    // Takes the table Noi_dung, then what `then` asks for (by default the
    // student's recording lock).
    CrossingWriter(const QString &database, qint32 student, const QString &then = {})
        : m_database(database), m_student(student), m_then(then)
    {
    }
    ~CrossingWriter() override { wait(); }
    std::atomic<bool> holdsTable{false};
    QString failure; // empty when its own write went through

protected:
    void run() override
    {
        {
            QSqlDatabase db = Server::open(m_database, QStringLiteral("crossing writer"));
            QSqlQuery q(db);
            const auto step = [&](const QString &sql) {
                if (failure.isEmpty() && !q.exec(sql))
                    failure = sql + QLatin1String(": ") + q.lastError().text();
            };
            step(QStringLiteral("BEGIN"));
            step(QStringLiteral("LOCK TABLE Noi_dung IN ACCESS EXCLUSIVE MODE"));
            holdsTable = true;
            // The recording is on its way meanwhile and waits for the table.
            QThread::msleep(300);
            step(m_then.isEmpty() ? QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2)").arg(subject).arg(m_student)
                                  : m_then);
            step(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crossing writer"));
    }

private:
    QString m_database;
    qint32 m_student;
    QString m_then;
};

// Another computer recording the first frame for a student: it takes the
// recording's lock, writes the results text, and commits a moment later.
class LateRecording : public QThread {
public:
    LateRecording(const QString &database, qint32 student, const QString &text)
        : m_database(database), m_student(student), m_text(text)
    {
    }
    ~LateRecording() override { wait(); }
    std::atomic<bool> holdsLock{false};
    QString failure;

protected:
    void run() override
    {
        {
            QSqlDatabase db = Server::open(m_database, QStringLiteral("late recording"));
            try {
                Server::beginWrite(db, 5000, WriteLock::results(subject, m_student));
                QSqlQuery q(db);
                q.prepare(QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Ket_qua) VALUES (?, ?, ?)"));
                q.addBindValue(m_student);
                q.addBindValue(subject);
                q.addBindValue(m_text);
                if (!q.exec())
                    failure = q.lastError().text();
                holdsLock = true;
                QThread::msleep(300);
                if (!q.exec(QStringLiteral("COMMIT")))
                    failure = q.lastError().text();
            } catch (const AppError &e) {
                failure = e.description();
            }
            holdsLock = true;
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("late recording"));
    }

private:
    QString m_database;
    qint32 m_student;
    QString m_text;
};

} // namespace

class TestServerWriteLock : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Database::setBusyTimeoutMs(5000);
        Database::closeAll();
    }

    // What another computer holds, and whether the program's write waits for it
    // (past a short busy timeout: "locked, try again") or goes ahead.
    void whatWaitsForWhat_data()
    {
        // What the other computer holds: "record" (student 1's results of subject 7), "subject 7" or
        // "subject 8" (a teacher's change of that subject's course), "database" (students, codes, an import).
        QTest::addColumn<QString>("otherHolds");
        // "record 1", "record 2" (subject 7), "change the course" (the whole database),
        // "change subject 7", "change subject 8"
        QTest::addColumn<QString>("programDoes");
        QTest::addColumn<bool>("waits");
        QTest::newRow("another student's recording goes ahead") << "record" << "record 2" << false;
        QTest::newRow("the same student's recording waits") << "record" << "record 1" << true;
        QTest::newRow("a change of the course waits for a recording") << "record" << "change the course" << true;
        QTest::newRow("a recording waits for a change of the course") << "database" << "record 2" << true;
        QTest::newRow("a change of the course waits for another") << "database" << "change the course" << true;
        QTest::newRow("a subject's change waits for a recording of it") << "record" << "change subject 7" << true;
        QTest::newRow("another subject's change goes ahead of a recording") << "record" << "change subject 8" << false;
        QTest::newRow("a recording waits for a change of its subject") << "subject 7" << "record 2" << true;
        QTest::newRow("a recording goes ahead of another subject's change") << "subject 8" << "record 2" << false;
        QTest::newRow("a change of the same subject waits") << "subject 7" << "change subject 7" << true;
        QTest::newRow("another subject's changes go side by side") << "subject 7" << "change subject 8" << false;
        QTest::newRow("a whole-database change waits for a subject's") << "subject 8" << "change the course" << true;
        QTest::newRow("a subject's change waits for a whole-database one") << "database" << "change subject 8" << true;
    }

    void whatWaitsForWhat()
    {
        QFETCH(QString, otherHolds);
        QFETCH(QString, programDoes);
        QFETCH(bool, waits);
        const QString database = freshRoom();
        Database::setBusyTimeoutMs(300);
        OtherComputer other(database);
        const WriteLock held = otherHolds == QLatin1String("record")     ? WriteLock::results(subject, 1)
                               : otherHolds == QLatin1String("database") ? WriteLock::database()
                                                                         : WriteLock::ofSubject(qint16(otherHolds.back().digitValue()));
        Server::beginWrite(other.db, 5000, held);
        static int added = 10;
        const auto programWrite = [&] {
            if (programDoes == QLatin1String("change the course")) {
                Store::of(database).run(QStringLiteral("node.add"), [](Writes &w) {
                    w.exec(QStringLiteral("Noi_dung"),
                           QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu) VALUES (7, 1, 1, 4)"));
                });
            } else if (programDoes.startsWith(QLatin1String("change subject"))) {
                const qint16 changed = qint16(programDoes.back().digitValue());
                Store::of(database).run(
                    QStringLiteral("frame.save"),
                    [&](Writes &w) {
                        w.exec(QStringLiteral("Noi_dung"),
                               QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu) VALUES (?, 1, 1, ?)"),
                               {changed, ++added});
                    },
                    WriteLock::ofSubject(changed));
            } else
                QCOMPARE(WriteFrameResult(Store::of(database), programDoes.back().digitValue(), firstFrame, 1, 5),
                         ResultsText::Verdict::First);
        };
        try {
            programWrite();
            QVERIFY2(!waits, "a write went ahead that must wait");
        } catch (const AppError &e) {
            QVERIFY2(waits, qPrintable(e.description()));
            QCOMPARE(e.number(), ErrorNumber::DatabaseLocked);
        }
        must(other.db, QStringLiteral("COMMIT"));
        // Refused, nothing of it stood; once the other computer is done the same
        // connection writes again.
        if (waits)
            programWrite();
        const qint32 student = programDoes.startsWith(QLatin1String("record")) ? programDoes.back().digitValue() : 0;
        if (student > 0)
            QCOMPARE(entriesOf(database, student).size(), 1);
    }

    // Two computers signed in as the same student: the second recording waits
    // for the first, reads what it committed and adds to it, never writing over it.
    void theSameStudentsRecordingsFollowEachOther()
    {
        const QString database = freshRoom();
        Database::setBusyTimeoutMs(5000);
        Database::connection(database);
        LateRecording first(database, 1, ResultsText::Apply(std::nullopt, 1, 1, 9).text);
        first.start();
        while (!first.holdsLock && first.isRunning())
            QThread::msleep(5);
        QCOMPARE(WriteFrameResult(Store::of(database), 1, secondFrame, 1, 6), ResultsText::Verdict::Next);
        first.wait();
        QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));
        QCOMPARE(entriesOf(database, 1).size(), 2);
    }

    void aRecordingTheServerUndidIsRunAgain()
    {
        const QString database = freshRoom();
        Database::setBusyTimeoutMs(5000);
        Database::connection(database);
        CrossingWriter crossing(database, 1);
        crossing.start();
        while (!crossing.holdsTable && crossing.isRunning())
            QThread::msleep(5);
        // Waits for the table, is undone by the server to let the crossing write
        // through (a second after it began waiting), and is run again.
        QCOMPARE(WriteFrameResult(Store::of(database), 1, firstFrame, 1, 5), ResultsText::Verdict::First);
        crossing.wait();
        QVERIFY2(crossing.failure.isEmpty(), qPrintable(crossing.failure));
        QCOMPARE(entriesOf(database, 1).size(), 1);
        QCOMPARE(WriteFrameResult(Store::of(database), 1, secondFrame, 1, 6), ResultsText::Verdict::Next);
        QCOMPARE(entriesOf(database, 1).size(), 2);
    }

    // Any other operation the server undid is reported at once, not run again:
    // it may already have told its window part of what it did.
    void anOperationTheServerUndidIsReported()
    {
        const QString database = freshRoom();
        Database::setBusyTimeoutMs(5000);
        Database::connection(database);
        CrossingWriter crossing(database, 1, QStringLiteral("LOCK TABLE Mon IN ACCESS EXCLUSIVE MODE"));
        crossing.start();
        while (!crossing.holdsTable && crossing.isRunning())
            QThread::msleep(5);
        int tries = 0;
        try {
            Store::of(database).run(QStringLiteral("node.rename"), [&](Writes &w) {
                ++tries;
                w.exec(QStringLiteral("Mon"), QStringLiteral("UPDATE Mon SET Ten_mon = Ten_mon"));
                w.select(QStringLiteral("SELECT COUNT(*) FROM Noi_dung"));
            });
            QFAIL("an operation the server undid was reported done");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::WriteConflict);
        }
        QCOMPARE(tries, 1);
        crossing.wait();
        QVERIFY2(crossing.failure.isEmpty(), qPrintable(crossing.failure));
    }

    // Which operation may run inside which: the outer one's lock must already
    // hold what the inner one needs.
    void anOuterLockCoversWhatItHolds_data()
    {
        QTest::addColumn<int>("outer"); // 0 database, 1 subject 7, 2 student 1's results of subject 7
        QTest::addColumn<int>("inner"); // as outer; 3 subject 8, 4 student 2's results of subject 7
        QTest::addColumn<bool>("covered");
        QTest::newRow("database: everything") << 0 << 3 << true;
        QTest::newRow("database: a recording") << 0 << 2 << true;
        QTest::newRow("subject: itself") << 1 << 1 << true;
        QTest::newRow("subject: a recording of it") << 1 << 4 << true;
        QTest::newRow("subject: another subject") << 1 << 3 << false;
        QTest::newRow("subject: the database") << 1 << 0 << false;
        QTest::newRow("recording: itself") << 2 << 2 << true;
        QTest::newRow("recording: another student") << 2 << 4 << false;
        QTest::newRow("recording: its subject") << 2 << 1 << false;
    }

    void anOuterLockCoversWhatItHolds()
    {
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(bool, covered);
        const QList<WriteLock> locks{WriteLock::database(), WriteLock::ofSubject(7), WriteLock::results(7, 1),
                                     WriteLock::ofSubject(8), WriteLock::results(7, 2)};
        QCOMPARE(locks[outer].covers(locks[inner]), covered);
    }

    // A recording holds only one student's results: a change of the course run
    // inside it could wait for a recording that waits for it, so it is refused.
    void aWholeDatabaseWriteInsideARecordingIsRefused()
    {
        const QString database = freshRoom();
        Store &store = Store::of(database);
        try {
            store.run(
                QStringLiteral("results.record"),
                [&](Writes &) {
                    store.run(QStringLiteral("node.add"), [](Writes &w) {
                        w.exec(QStringLiteral("Noi_dung"),
                               QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu) VALUES (7, 1, 1, 4)"));
                    });
                },
                WriteLock::results(subject, 1));
            QFAIL("a whole-database write ran inside a recording");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("node.add")), qPrintable(e.description()));
        }
        QSqlQuery q(Database::connection(database));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestServerWriteLock)
#include "tst_serverwritelock.moc"
