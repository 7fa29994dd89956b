#include "Database.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The demo database holds its classes' results as the test run's scoring and
// the result recording made them from the demo runs: every in-use test of the
// frame answered, the parts a run names missed.
class TestDemoRuns : public QObject {
    Q_OBJECT

private slots:
    void resultsRecordedByTheRuns_data();
    void resultsRecordedByTheRuns();

private:
    QTemporaryDir m_folder;
    bool m_made = false;
};

void TestDemoRuns::resultsRecordedByTheRuns_data()
{
    QTest::addColumn<int>("student");
    QTest::addColumn<QString>("results");
    QTest::newRow("the whole subject, a frame taken twice") << 1001
        << "1_4_1 1_5_1 2_5_1 1_5_1 2_6_2 1_10_1 1_9_1 1_9_1 1_9_1 2_9_1";
    QTest::newRow("three frames") << 1021 << "1_4_1 1_5_1 2_4_1";
    QTest::newRow("first frame taken again") << 1022 << "1_4_2 1_4_1";
    QTest::newRow("one frame") << 1023 << "1_5_1";
    QTest::newRow("three attempts") << 1024 << "1_3_1 1_6_3";
    QTest::newRow("four frames") << 1025 << "1_4_1 1_5_1 2_5_1 1_3_1";
}

void TestDemoRuns::resultsRecordedByTheRuns()
{
    QFETCH(int, student);
    QFETCH(QString, results);
    // The flag is set only after the tool has exited with 0, so after a failed run the next row
    // tries again.
    if (!m_made) {
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_folder.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        m_made = true;
    }
    QSqlQuery q(Database::connection(QDir(m_folder.path()).filePath(QStringLiteral("Database.mdb"))));
    q.prepare(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = ? AND Ma_mon = 1"));
    q.addBindValue(student);
    QVERIFY(q.exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), results);
    // Student and subject together must give exactly one record; a second one fails here.
    QVERIFY(!q.next());
}

QTEST_GUILESS_MAIN(TestDemoRuns)
#include "tst_demoruns.moc"
