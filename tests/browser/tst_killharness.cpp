// Kills a writer with SIGKILL at random moments while it adds and deletes nodes,
// then checks the database: it must be whole, hold every write the writer had
// confirmed (logged after its commit), hold none that a confirmed delete removed,
// and have no rows whose parent is gone. DAYHOC_KILL_TRIALS sets the number of
// trials (scripts/kill-harness.sh runs a long series).
#include "Database.h"
#include "DatabaseFile.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <csignal>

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

} // namespace

class TestKillHarness : public QObject {
    Q_OBJECT

private slots:
    void confirmedWritesSurviveKills()
    {
        const int trials = qEnvironmentVariableIsSet("DAYHOC_KILL_TRIALS")
                               ? qEnvironmentVariableIntValue("DAYHOC_KILL_TRIALS")
                               : 30;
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
                         {file.folder(), log, QStringLiteral("t%1").arg(trial), QString::number(random.generate())});
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            QThread::msleep(20 + random.bounded(180));
            QCOMPARE(writer.state(), QProcess::Running); // it only ends when killed
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());

            QFile logFile(log);
            QVERIFY(logFile.open(QIODevice::ReadOnly));
            expected = Expected();
            confirmed = 0;
            for (const QByteArray &line : logFile.readAll().split('\n')) {
                expected.apply(QString::fromUtf8(line));
                confirmed += !line.isEmpty() && !line.startsWith('~');
            }

            QSqlDatabase db = Database::connection(file.path()); // rolls back what the kill left half done
            QSqlQuery check(db);
            QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            check.finish();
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
};

QTEST_GUILESS_MAIN(TestKillHarness)
#include "tst_killharness.moc"
