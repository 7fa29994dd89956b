// Kills a writer with SIGKILL at random moments while it adds and deletes nodes,
// then checks the database: it must be whole, hold every write the writer had
// confirmed (logged after its commit), hold none that a confirmed delete removed,
// and have no rows whose parent is gone. Kills recorders of students' results the
// same way: every confirmed recording stays, none is written twice or by halves.
// DAYHOC_KILL_TRIALS sets the number of trials (scripts/kill-harness.sh runs a
// long series).
#include "Database.h"
#include "DatabaseFile.h"
#include "Integrity.h"
#include "RecorderCourse.h"
#include "Server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

// What the log says must be in the database: nodes by table with their parents.
struct Expected {
    QHash<QString, QSet<QString>> present; // table -> names
    QHash<QString, QSet<QString>> absent;
    QHash<QString, QStringList> children;  // name -> names of the nodes under it
    QHash<QString, QString> tableOf;

    // A confirmed delete: the node and everything under it must be gone. A delete
    // that was only announced may or may not have happened: nothing is required.
    void removeTree(const QString &table, const QString &name, bool confirmed)
    {
        present[table].remove(name);
        if (confirmed)
            absent[table].insert(name);
        for (const QString &child : children.value(name))
            removeTree(tableOf.value(child), child, confirmed);
    }

    void apply(const QString &line)
    {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.isEmpty() || words[0].isEmpty())
            return;
        if (words[0].startsWith(QLatin1Char('-')) || words[0].startsWith(QLatin1Char('~'))) {
            removeTree(words[0].mid(1), words.value(1), words[0].startsWith(QLatin1Char('-')));
            return;
        }
        // "Table name parent grandparent ...": every link down the chain is recorded,
        // for ancestors whose own line a kill cut off.
        static const QStringList levels{QStringLiteral("Mon"), QStringLiteral("Chuong_bai"), QStringLiteral("Muc"),
                                        QStringLiteral("Noi_dung")};
        const QString &table = words[0];
        present[table].insert(words.value(1));
        qsizetype level = levels.indexOf(table);
        for (qsizetype i = 1; i < words.size(); ++i, --level) {
            tableOf.insert(words[i], levels.value(level));
            if (i + 1 < words.size() && !children[words[i + 1]].contains(words[i]))
                children[words[i + 1]].append(words[i]);
        }
    }
};

QSet<QString> namesIn(QSqlDatabase &db, const QString &table, const QString &column)
{
    QSet<QString> names;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(column, table)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

qint64 count(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0).toLongLong();
}

int trialsOr(int trials)
{
    return qEnvironmentVariableIsSet("DAYHOC_KILL_TRIALS") ? qEnvironmentVariableIntValue("DAYHOC_KILL_TRIALS") : trials;
}

// Waits until what the killed programs left is settled: a file's hot journal
// rolled back; on a server, every connection of the killed programs ended, so that a
// commit one of them sent just before its kill has landed or never will.
// Returns what went wrong, "" when all is settled.
QString settleAfterKill(const QString &database)
{
    if (!Server::isServer(database)) {
        // A write killed before its journal's header was synced leaves a journal
        // that is not hot (SQLite had not touched the file yet): it stays until the
        // next write, harmless, so only the check that follows judges the file.
        Integrity::settleJournal(database);
        return {};
    }
    QSqlDatabase db = Database::connection(database);
    QElapsedTimer waited;
    waited.start();
    while (count(db, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND backend_type = 'client backend' AND pid <> pg_backend_pid()")) > 0) {
        if (waited.elapsed() > 10000)
            return QStringLiteral("the killed programs' connections to the server do not end");
        QThread::msleep(5);
    }
    return {};
}

// What the engine and the program's own consistency checks find wrong: on a
// file SQLite's integrity check too, on a server the consistency checks alone.
QStringList databaseProblems(const QString &database)
{
    QStringList problems;
    if (!Server::isServer(database)) {
        const Integrity::Report report = Integrity::fullCheck(database);
        if (report.state != Integrity::State::Whole)
            problems << QStringLiteral("integrity check (state %1): %2")
                            .arg(int(report.state))
                            .arg(report.problems.join(QLatin1String("; ")));
    }
    return problems + Integrity::consistencyProblems(database);
}

QString logOf(const DatabaseFile &file, int recorder)
{
    return file.folder() + QStringLiteral("/recorder-%1.log").arg(recorder);
}

// Kills a running program at once, as a power cut or the task manager would.
// False when it had already ended: it only ends when killed.
bool killNow(QProcess &process)
{
    if (process.state() != QProcess::Running)
        return false;
    ::kill(pid_t(process.processId()), SIGKILL);
    return process.waitForFinished();
}

} // namespace

class TestKillHarness : public QObject {
    Q_OBJECT

private slots:
    void confirmedWritesSurviveKills()
    {
        const int trials = trialsOr(30);
        DatabaseFile file;
        const QString log = file.folder() + QStringLiteral("/writes.log");
        QRandomGenerator random(20261220);
        Expected expected;
        qint64 confirmed = 0;
        for (int trial = 0; trial < trials; ++trial) {
            Database::closeAll();
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(QStringLiteral(DAYHOC_KILL_WRITER),
                         {file.path(), log, QStringLiteral("t%1").arg(trial), QString::number(random.generate())});
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            QThread::msleep(20 + random.bounded(180));
            QVERIFY2(killNow(writer), "the writer ended before it was killed");
            const QString unsettled = settleAfterKill(file.path());
            QVERIFY2(unsettled.isEmpty(), qPrintable(unsettled));

            QFile logFile(log);
            QVERIFY(logFile.open(QIODevice::ReadOnly));
            expected = Expected();
            confirmed = 0;
            for (const QByteArray &line : logFile.readAll().split('\n')) {
                expected.apply(QString::fromUtf8(line));
                confirmed += !line.isEmpty() && !line.startsWith('~');
            }

            QSqlDatabase db = Database::connection(file.path());
            const QStringList problems = databaseProblems(file.path());
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(problems.join(QLatin1String("; ")))));
            const QList<std::pair<QString, QString>> names{{QStringLiteral("Mon"), QStringLiteral("Ten_mon")},
                                                           {QStringLiteral("Chuong_bai"), QStringLiteral("Ten_chuong_bai")},
                                                           {QStringLiteral("Muc"), QStringLiteral("Ten_muc")},
                                                           {QStringLiteral("Noi_dung"), QStringLiteral("Ten_lieu")}};
            for (const auto &[table, column] : names) {
                const QSet<QString> stored = namesIn(db, table, column);
                for (const QString &name : expected.present.value(table))
                    QVERIFY2(stored.contains(name), qPrintable(QStringLiteral("trial %1: confirmed %2 %3 is lost")
                                                                   .arg(trial).arg(table, name)));
                for (const QString &name : expected.absent.value(table))
                    QVERIFY2(!stored.contains(name), qPrintable(QStringLiteral("trial %1: deleted %2 %3 is back")
                                                                    .arg(trial).arg(table, name)));
            }
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM Chuong_bai c WHERE NOT EXISTS "
                                              "(SELECT 1 FROM Mon m WHERE m.Ma_mon = c.Ma_mon)")),
                     0);
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM Muc s WHERE NOT EXISTS (SELECT 1 FROM Chuong_bai c "
                                              "WHERE c.Ma_mon = s.Ma_mon AND c.Ma_chuong_bai = s.Ma_chuong_bai)")),
                     0);
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM Noi_dung f WHERE NOT EXISTS (SELECT 1 FROM Muc s "
                                              "WHERE s.Ma_mon = f.Ma_mon AND s.Ma_chuong_bai = f.Ma_chuong_bai "
                                              "AND s.Ma_muc = f.Ma_muc)")),
                     0);
        }
        qInfo("%d trials, %lld confirmed writes in the log, none lost", trials, confirmed);
    }

    // Students record their results while their programs are killed, two of them
    // signed in as the same student on two computers. After each round of kills:
    // one row per student and subject, its text whole, every confirmed recording
    // in it, and of the recordings not confirmed at most the one each killed
    // recorder was cut off in after its commit.
    void recordingsSurviveKills()
    {
        const int rounds = std::max(1, trialsOr(30) / 3);
        DatabaseFile file;
        const QMap<qint16, int> frames =
            PlantRecorderCourse([&](const QString &sql, const QVariantList &values) { file.exec(sql, values); });
        const QList<qint32> recorders{301, 302, 303, 303};
        const QList<qint32> students{301, 302, 303};
        for (qint32 student : students)
            file.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, ?, '10A1')"),
                      {student, QStringLiteral("Hoc sinh %1").arg(student)});
        Database::closeAll();
        QRandomGenerator random(20261221);
        QHash<qint32, qint64> unconfirmed; // stored recordings whose confirmation a kill cut off
        qint64 confirmedTotal = 0;
        for (int round = 0; round < rounds; ++round) {
            Database::closeAll();
            std::vector<std::unique_ptr<QProcess>> processes;
            QList<std::pair<int, int>> kills; // moment in ms, recorder
            for (int i = 0; i < recorders.size(); ++i) {
                auto &recorder = processes.emplace_back(std::make_unique<QProcess>());
                recorder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                recorder->start(QStringLiteral(DAYHOC_KILL_WRITER),
                                {QStringLiteral("--record"), file.path(), logOf(file, i), QString::number(recorders[i]),
                                 QString::number(random.generate())});
                QVERIFY2(recorder->waitForStarted(), qPrintable(recorder->errorString()));
                kills.append({40 + int(random.bounded(260)), i});
            }
            std::sort(kills.begin(), kills.end());
            QElapsedTimer clock;
            clock.start();
            for (const auto &[moment, i] : std::as_const(kills)) {
                QThread::msleep(ulong(std::max<qint64>(0, moment - clock.elapsed())));
                QVERIFY2(killNow(*processes[size_t(i)]),
                         qPrintable(QStringLiteral("round %1: recorder %2 ended before it was killed").arg(round).arg(i)));
            }
            const QString unsettled = settleAfterKill(file.path());
            QVERIFY2(unsettled.isEmpty(), qPrintable(unsettled));

            // The confirmed recordings by student, subject and ordinal.
            QHash<qint32, QHash<qint16, QHash<int, int>>> confirmed;
            QHash<qint32, qint64> confirmedOf;
            confirmedTotal = 0;
            for (int i = 0; i < recorders.size(); ++i) {
                // A recorder killed before it logged anything has no log.
                const qint64 logged = ReadRecorderLog(logOf(file, i), confirmed[recorders[i]]);
                QVERIFY2(logged >= 0, qPrintable(logOf(file, i) + QStringLiteral(" holds a line not a recorder's")));
                confirmedOf[recorders[i]] += logged;
                confirmedTotal += logged;
            }

            const QString where = QStringLiteral("round %1").arg(round);
            const QStringList problems = databaseProblems(file.path());
            QVERIFY2(problems.isEmpty(), qPrintable(where + QStringLiteral(": ") + problems.join(QLatin1String("; "))));
            QSqlQuery q(Database::connection(file.path()));
            QVERIFY2(q.exec(QStringLiteral("SELECT Ma_hoc_sinh, Ma_mon, Ket_qua FROM Diem_mon_hoc")),
                     qPrintable(q.lastError().text()));
            QSet<std::pair<qint32, qint16>> rows;
            QHash<qint32, qint64> storedOf;
            while (q.next()) {
                const qint32 student = q.value(0).toInt();
                const auto subject = qint16(q.value(1).toInt());
                const QString row = QStringLiteral("%1: student %2, subject %3").arg(where).arg(student).arg(subject);
                QVERIFY2(students.contains(student) && frames.contains(subject), qPrintable(row + QStringLiteral(": whose?")));
                QVERIFY2(!rows.contains({student, subject}), qPrintable(row + QStringLiteral(": two rows")));
                rows.insert({student, subject});
                qint64 attempts = 0;
                const QString text = q.value(2).toString();
                const QString fault = FaultOfRecorderText(text, frames.value(subject), confirmed[student][subject], &attempts);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1: \"%2\": %3").arg(row, text, fault)));
                storedOf[student] += attempts;
            }
            for (qint32 student : students) {
                for (auto it = confirmed[student].begin(); it != confirmed[student].end(); ++it)
                    QVERIFY2(rows.contains({student, it.key()}),
                             qPrintable(QStringLiteral("%1: student %2 lost the results of subject %3")
                                            .arg(where).arg(student).arg(it.key())));
                const qint64 extra = storedOf.value(student) - confirmedOf.value(student);
                const qint64 before = unconfirmed.value(student);
                QVERIFY2(extra >= before && extra <= before + recorders.count(student),
                         qPrintable(QStringLiteral("%1: student %2 has %3 recordings stored, %4 confirmed, %5 not "
                                                   "confirmed before this round")
                                        .arg(where).arg(student).arg(storedOf.value(student))
                                        .arg(confirmedOf.value(student)).arg(before)));
                unconfirmed[student] = extra;
            }
        }
        QVERIFY2(confirmedTotal > 0, "no recording was confirmed at all");
        qInfo("%d rounds of %lld kills, %lld confirmed recordings, none lost or doubled", rounds,
              qint64(recorders.size()), confirmedTotal);
    }
};

QTEST_GUILESS_MAIN(TestKillHarness)
#include "tst_killharness.moc"
