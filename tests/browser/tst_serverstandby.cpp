// A room on a primary server with a hot standby held in step by synchronous
// replication: students record their results from 20 programs, the primary's
// machine dies (SIGKILL of every server process), the standby is promoted, and
// the programs, which name both servers (host=a,b target_session_attrs=read-write),
// carry on against it. Every recording a program had confirmed is on the standby.
#include "Database.h"
#include "Integrity.h"
#include "RecorderCourse.h"
#include "Server.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// Program i records for student 401 + i, so the 20 programs cover students 401 to 420 and no two
// of them share one.
constexpr int recorders = 20;
const QString standbyName = QStringLiteral("dayhoc_standby");

// Gives the first column of the first row. It is not void, so QVERIFY cannot be used in it: a
// failed query or an empty result ends the whole run through qFatal instead.
QVariant scalar(const QString &database, const QString &sql)
{
    QSqlQuery q(Database::connection(database));
    if (!q.exec(sql) || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

// Counts line ends, so a line still being written is not counted yet. A log that cannot be opened
// counts as 0, which lets the waiting below begin before a program has created its file.
qint64 linesOf(const QString &path)
{
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
}

} // namespace

class TestServerStandby : public QObject {
    Q_OBJECT

private slots:
    // Runs after the test function has returned, also when a failed check left it early.
    void cleanup() { Database::closeAll(); }

    void confirmedRecordingsSurviveTheStandbyTakingOver()
    {
        // Real durability: a commit is confirmed once the standby holds it.
        TestServer primary(TestServer::Durability::Real, recorders + 20);
        QVERIFY2(primary.isRunning(), qPrintable(primary.error()));
        const QString onPrimary = primary.createDatabase();
        // Takes the word after "dbname=": from "host=/x dbname=abc user=u" the first cut leaves
        // "abc user=u" and the second "abc". The standby holds the same database under the same
        // name, so this serves both servers.
        const QString name = onPrimary.section(QLatin1String("dbname="), 1).section(QLatin1Char(' '), 0, 0);
        Database::createOnServer(onPrimary);
        // Runs one statement on the primary with the values bound to its question marks in order.
        // A failed insert ends the run, since the checks below mean nothing without these rows.
        const auto exec = [&](const QString &sql, const QVariantList &values) {
            QSqlQuery q(Database::connection(onPrimary));
            q.prepare(sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            if (!q.exec())
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        };
        // Kept until the end, where the number for a subject goes to FaultOfRecorderText along
        // with the stored text.
        const QMap<qint16, int> frames = PlantRecorderCourse(exec);
        // The ids have to match the 401 + i given to each program on its command line below.
        for (int i = 0; i < recorders; ++i)
            exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, ?, '10A1')"),
                 {401 + i, QStringLiteral("Hoc sinh %1").arg(401 + i)});
        Database::closeAll();

        TestServer standby(primary, standbyName);
        QVERIFY2(standby.isRunning(), qPrintable(standby.error()));
        QString error;
        // Set only now that the standby runs: with a synchronous standby named but not connected,
        // commits on the primary would wait. ALTER SYSTEM only writes the setting down, and the
        // reload puts it into effect.
        QVERIFY2(primary.execAdmin(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '%1'").arg(standbyName), &error) &&
                     primary.execAdmin(QStringLiteral("SELECT pg_reload_conf()"), &error),
                 qPrintable(error));
        // Until the standby is listed as both streaming and synchronous, the primary may confirm a
        // commit that it alone holds, and killing it then could lose a confirmed recording. No
        // program is started before this holds.
        QElapsedTimer waited;
        waited.start();
        while (scalar(onPrimary, QStringLiteral("SELECT count(*) FROM pg_stat_replication WHERE application_name = '%1' "
                                                "AND sync_state = 'sync' AND state = 'streaming'")
                                     .arg(standbyName))
                   .toInt() != 1) {
            QVERIFY2(waited.elapsed() < 30000, "the standby does not come in step with the primary");
            QThread::msleep(50);
        }
        // A server in recovery refuses writes, so target_session_attrs=read-write leads the
        // programs to the primary for now.
        QVERIFY(scalar(standby.connectionFor(name), QStringLiteral("SELECT pg_is_in_recovery()")).toBool());
        Database::closeAll();

        // What every computer's dayhoc.ini names: both servers, the one that takes writes.
        const QString room = QStringLiteral("host=%1,%2 dbname=%3 user=dayhoc target_session_attrs=read-write")
                                 .arg(primary.socketFolder(), standby.socketFolder(), name);
        // Declared before the processes and the guard, because locals go in reverse order: the
        // programs are stopped first, then their QProcess objects go, and the folder with their
        // logs goes last.
        QTemporaryDir folder;
        std::vector<std::unique_ptr<QProcess>> processes;
        const auto logOf = [&](int i) { return folder.filePath(QStringLiteral("recorder-%1.log").arg(i)); };
        // A failed QVERIFY returns from the middle of the test. This guard then kills the programs
        // still running and waits for them, so none goes on writing into a folder being removed.
        const auto stopAll = qScopeGuard([&] {
            for (auto &p : processes)
                if (p->state() == QProcess::Running) {
                    ::kill(pid_t(p->processId()), SIGKILL);
                    p->waitForFinished();
                }
        });
        for (int i = 0; i < recorders; ++i) {
            auto &recorder = processes.emplace_back(std::make_unique<QProcess>());
            recorder->setWorkingDirectory(folder.path());
            recorder->setStandardOutputFile(QProcess::nullDevice());
            // Kept in a file because what the program told its user is checked line by line at the
            // end.
            recorder->setStandardErrorFile(folder.filePath(QStringLiteral("recorder-%1.err").arg(i)));
            // Each program gets the text naming both servers, a log of its own, its student and a
            // number of its own: program 3 gets recorder-3.log, 404 and 7003.
            recorder->start(QStringLiteral(DAYHOC_KILL_WRITER), {QStringLiteral("--record"), room, logOf(i),
                                                                QString::number(401 + i), QString::number(7000 + i)});
            QVERIFY2(recorder->waitForStarted(), qPrintable(recorder->errorString()));
        }
        // True once each log has grown by the given number of lines since the counts in the list.
        // QList::value gives 0 past the end, so an empty list asks for that many lines in all.
        const auto everyoneLogged = [&](const QList<qint64> &before, qint64 more) {
            for (int i = 0; i < recorders; ++i)
                if (linesOf(logOf(i)) < before.value(i) + more)
                    return false;
            return true;
        };
        // Returns an empty text on success and otherwise the reason for the failure. The logs are
        // looked at once more after the loop, so lines that arrive just as the 60 seconds run out
        // still count.
        const auto waitForEveryone = [&](const QList<qint64> &before, qint64 more) {
            QElapsedTimer clock;
            clock.start();
            while (!everyoneLogged(before, more) && clock.elapsed() < 60000) {
                for (int i = 0; i < recorders; ++i)
                    if (processes[size_t(i)]->state() != QProcess::Running)
                        return QStringLiteral("recorder %1 ended (exit %2)").arg(i).arg(processes[size_t(i)]->exitCode());
                QThread::msleep(20);
            }
            return everyoneLogged(before, more) ? QString() : QStringLiteral("a recorder did not record");
        };
        // Five lines from each program before the primary dies, so every student has confirmed
        // results that could be lost.
        QString stalled = waitForEveryone({}, 5);
        QVERIFY2(stalled.isEmpty(), qPrintable(stalled));

        QVERIFY2(primary.kill(), qPrintable(primary.error()));
        // Nothing takes writes for a while: the programs are told so and try again.
        QThread::msleep(700);
        // Counted while neither server takes writes, so further lines have to come from recordings
        // on the promoted standby. A program that stands at 37 lines here must reach 42.
        QList<qint64> atPromotion;
        for (int i = 0; i < recorders; ++i) {
            QVERIFY2(processes[size_t(i)]->state() == QProcess::Running, qPrintable(QStringLiteral("recorder %1 gave up").arg(i)));
            atPromotion << linesOf(logOf(i));
        }
        QVERIFY2(standby.promote(), qPrintable(standby.error()));
        stalled = waitForEveryone(atPromotion, 5);
        QVERIFY2(stalled.isEmpty(), qPrintable(stalled + QStringLiteral(" after the standby took over")));
        // The logs and the tables must stand still before they are compared. A program killed
        // between its commit and its log line leaves a stored recording that was never logged, so
        // more may be stored than confirmed.
        for (auto &p : processes) {
            ::kill(pid_t(p->processId()), SIGKILL);
            p->waitForFinished();
        }

        // Told while the primary was gone, in Vietnamese only: the terminal holds
        // the program's own lines and nothing libpq or Qt's driver said.
        for (int i = 0; i < recorders; ++i) {
            QFile told(folder.filePath(QStringLiteral("recorder-%1.err").arg(i)));
            QVERIFY(told.open(QIODevice::ReadOnly));
            // The messages hold Vietnamese letters, so the bytes are read as UTF-8 before they are
            // compared.
            const QStringList lines = QString::fromUtf8(told.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(!lines.isEmpty(), qPrintable(QStringLiteral("recorder %1 was never told").arg(i)));
            // Every line has to begin with one of the two messages, under the student's number
            // (401 + i) and not the program's index, so a single foreign line fails the test.
            for (const QString &line : lines)
                QVERIFY2(line.startsWith(QStringLiteral("recorder %1: Mất kết nối với máy chủ cơ sở dữ liệu host=").arg(401 + i)) ||
                             line.startsWith(QStringLiteral("recorder %1: Không kết nối được máy chủ cơ sở dữ liệu host=")
                                                 .arg(401 + i)),
                         qPrintable(line));
        }

        // Read through the room's own connection text: it now reaches the standby.
        QCOMPARE(scalar(room, QStringLiteral("SELECT pg_is_in_recovery()")).toBool(), false);
        qint64 confirmedTotal = 0, storedTotal = 0;
        for (int i = 0; i < recorders; ++i) {
            const qint32 student = 401 + i;
            // What the log confirms, keyed by subject first.
            QHash<qint16, QHash<int, int>> confirmed;
            const qint64 logged = ReadRecorderLog(logOf(i), confirmed);
            // An empty or unreadable log would otherwise pass as a student who lost nothing.
            QVERIFY2(logged > 0, qPrintable(QStringLiteral("recorder %1's log").arg(i)));
            confirmedTotal += logged;
            QSqlQuery q(Database::connection(room));
            q.prepare(QStringLiteral("SELECT Ma_mon, Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = ?"));
            q.addBindValue(student);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QSet<qint16> subjects;
            while (q.next()) {
                const auto subject = qint16(q.value(0).toInt());
                // A recording repeated after the switch must not have added a second row for the
                // same student and subject.
                QVERIFY2(!subjects.contains(subject), qPrintable(QStringLiteral("student %1: two rows").arg(student)));
                subjects.insert(subject);
                qint64 attempts = 0;
                // Indexing adds an empty entry for a subject that is stored but was never logged.
                // The loop after this one then meets that entry, which passes because the subject
                // is in the set.
                const QString fault = FaultOfRecorderText(q.value(1).toString(), frames.value(subject), confirmed[subject], &attempts);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("student %1, subject %2: \"%3\": %4")
                                                         .arg(student).arg(subject).arg(q.value(1).toString(), fault)));
                storedTotal += attempts;
            }
            // The other direction: a logged subject with no row at all never comes up in the query
            // above.
            for (auto it = confirmed.cbegin(); it != confirmed.cend(); ++it)
                QVERIFY2(subjects.contains(it.key()), qPrintable(QStringLiteral("student %1 lost the results of subject %2")
                                                                     .arg(student).arg(it.key())));
        }
        // Beyond the recorders' own rows, the database as a whole has to be consistent after the
        // takeover.
        const QStringList problems = Integrity::consistencyProblems(room);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
        qInfo("%d recorders, %lld confirmed recordings (%lld stored), none lost when the standby took over", recorders,
              confirmedTotal, storedTotal);
    }
};

QTEST_GUILESS_MAIN(TestServerStandby)
#include "tst_serverstandby.moc"
