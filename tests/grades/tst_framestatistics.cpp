/*
 * Checks the statistics kept for each frame of a subject: how many students have a result, means,
 * pass share, attempts, retakes, where students stopped and which frames are hardest. The same
 * figures are tested at three levels. Small tables go straight into ComputeFrameStatistics, the
 * demo class is shown in the window and exported from it, and the tool writes the demo class to a
 * file. The demo tests share expected values, so a change to the calculation or to the demo data
 * affects both.
 */
#include "AppState.h"
#include "BangDiem.h"
#include "Database.h"
#include "FrameStatistics.h"
#include "Frm_ThongKeLieu.h"
#include "PassShareChart.h"
#include "RegisterGradesWindows.h"
#include "SaveFileName.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// "name|points|pass mark" (an empty pass mark for none).
std::vector<FrameFacts> framesOf(const QStringList &specs)
{
    // Both bars are required even without a pass mark: "B|6|" splits into three parts, the last
    // one empty, and passMark then stays unset.
    std::vector<FrameFacts> frames;
    for (const QString &spec : specs) {
        const QStringList p = spec.split(QLatin1Char('|'));
        FrameFacts f{p[0], p[1].toInt(), std::nullopt};
        if (!p[2].isEmpty())
            f.passMark = p[2].toDouble();
        frames.push_back(f);
    }
    return frames;
}

// A frame's cells joined by "|", as the window shows them.
QStringList shown(const std::vector<FrameStatistic> &statistics)
{
    // An empty last cell leaves a bar at the end of the row, which is why expected rows of frames
    // not marked as hardest end in "|".
    QStringList rows;
    for (const FrameStatistic &s : statistics)
        rows << FrameStatisticCells(s).join(QLatin1Char('|'));
    return rows;
}

// The demo database and pictures in the test's program folder.
QStringList rowOf(const QTableWidget *grid, int row)
{
    // Needs an item in every cell, including those that show nothing, because item() returns null
    // where none was set.
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(row, c)->text();
    return cells;
}

} // namespace

class TestFrameStatistics : public QObject {
    Q_OBJECT
private slots:
    // Each text is one student, with one entry per frame in order; an entry's second number is the
    // score and its third the attempts. In the first row frame A has 8, 4 and 5, mean 17/3 = 5.67,
    // with attempts 1, 1 and 3, mean 1.67.
    void statistics_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        // Name | students | mean | mean/points | pass | mean attempts | retakes | stopped | hardest
        QTest::newRow("means, shares, attempts and stops")
            << QStringList{"A|10|5", "B|4|3"} << QStringList{"1_8_1 1_2_2", "1_4_1", "1_5_3 1_4_1"}
            << QStringList{"A|3|5.67|56.7%|66.7%|1.67|33.3%|1|Khó", "B|2|3.00|75.0%|50.0%|1.50|50.0%|2|Khó"};
        // The empty text counts nowhere, so A has 2 students, not 3. C was reached by nobody: it
        // shows dashes rather than zeros and is not marked as hard.
        QTest::newRow("empty and partial texts")
            << QStringList{"A|10|5", "B|10|5", "C|10|5"} << QStringList{"", "1_6_1", "1_4_2 1_7_1"}
            << QStringList{"A|2|5.00|50.0%|50.0%|1.50|50.0%|1|Khó", "B|1|7.00|70.0%|100.0%|1.00|0.0%|1|Khó",
                           "C|0|—|—|—|—|—|0|"};
        // The mean is 57/8 = 7.125, exactly halfway, and must show as 7.12. The share is taken
        // from the unrounded mean: 57/64 = 89.06%, shown as 89.1%.
        QTest::newRow("means round halves to even")
            << QStringList{"A|8|8"}
            << QStringList{"1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_8_1"}
            << QStringList{"A|8|7.12|89.1%|12.5%|1.00|0.0%|8|Khó"};
        // Zero points leave no share to divide by, and no pass mark leaves no pass share; each
        // gives a dash in its own column and keeps the other figures.
        QTest::newRow("a frame without points or pass mark")
            << QStringList{"A|0|5", "B|6|"} << QStringList{"1_6_1 1_3_1"}
            << QStringList{"A|1|6.00|—|100.0%|1.00|0.0%|0|Khó", "B|1|3.00|50.0%|—|1.00|0.0%|1|Khó"};
        // The student counts as stopped at A, the last frame that exists, although the text goes
        // one entry further.
        QTest::newRow("an empty score counts as 0, entries beyond the frames are left out")
            << QStringList{"A|10|5"} << QStringList{"1__1 1_9_1"}
            << QStringList{"A|1|0.00|0.0%|0.0%|1.00|0.0%|1|Khó"};
        // E comes first with nobody passing. B, C and D tie at 50% with equal means, and the two
        // places left go to B and C.
        QTest::newRow("the three hardest, ties to the earlier frame")
            << QStringList{"A|10|5", "B|10|5", "C|10|5", "D|10|5", "E|10|5"}
            << QStringList{"1_9_1 1_2_1 1_9_1 1_2_1 1_2_1", "1_9_1 1_9_1 1_2_1 1_9_1 1_2_1"}
            << QStringList{"A|2|9.00|90.0%|100.0%|1.00|0.0%|0|", "B|2|5.50|55.0%|50.0%|1.00|0.0%|0|Khó",
                           "C|2|5.50|55.0%|50.0%|1.00|0.0%|0|Khó", "D|2|5.50|55.0%|50.0%|1.00|0.0%|0|",
                           "E|2|2.00|20.0%|0.0%|1.00|0.0%|2|Khó"};
    }
    void statistics()
    {
        QFETCH(QStringList, frames);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        const std::vector<QString> results(texts.begin(), texts.end());
        QCOMPARE(shown(ComputeFrameStatistics(framesOf(frames), results)), expected);
    }

    // The demo class 10A1 in the window, two frames checked by hand from the
    // demo results (the demo's scores run above the points of its frames' tests,
    // hence shares over 100%): frame 1 (pass mark 5, in-use tests worth 5 points) scores
    // 8 7 5 9 7 8 4 7 3 5, attempts 1 1 2 2 2 1 1 1 1 1; frame 3 (pass mark 6,
    // 5 points) scores 9 6 5 9 6 8 4 7 4 5, attempts 1 1 1 2 2 1 2 2 1 2.
    void demoClassInTheWindow()
    {
        TempDatabase db;
        db.fillWithDemo();
        RegisterGradesWindows();
        auto *table = qobject_cast<BangDiem *>(Windows::touch(QStringLiteral("BangDiem")));
        table->show();
        // The statistics button stays disabled until Command1 has loaded a subject and a class.
        QVERIFY(!table->Command5->isEnabled());
        table->Combo1->setEditText(QStringLiteral("Tin học cơ sở"));
        table->Combo2->setEditText(QStringLiteral("10A1"));
        table->Command1->click();
        QVERIFY(table->Command5->isEnabled());

        Frm_ThongKeLieu *stats = nullptr;
        // If another window turns up, stats stays null and the check after the click fails, so the
        // test cannot pass without the script having run.
        ModalScript script([&](QWidget *w) {
            stats = qobject_cast<Frm_ThongKeLieu *>(w);
            if (!stats)
                return;
            QCOMPARE(stats->windowTitle(), QStringLiteral("Thống kê liều"));
            QCOMPARE(stats->Grid->rowCount(), 10);
            // The scores add up to 63, so the mean is 6.30 and the share 6.3/5 = 126%. Eight of
            // ten reach 5, the attempts add up to 13, and three students needed two.
            QCOMPARE(rowOf(stats->Grid, 0), (QStringList{"Bộ xử lý trung tâm", "10", "6.30", "126.0%", "80.0%",
                                                          "1.30", "30.0%", "0", ""}));
            // Again a sum of 63, but just six scores reach the pass mark of 6, and the attempts
            // add up to 15.
            QCOMPARE(rowOf(stats->Grid, 2), (QStringList{"Thiết bị vào và thiết bị ra", "10", "6.30", "126.0%",
                                                          "60.0%", "1.50", "50.0%", "0", "Khó"}));
            // Every student of the class has reached the last frame.
            QCOMPARE(stats->Grid->item(9, 7)->text(), QStringLiteral("10"));
            // Frame 3 has the lowest pass share; frames 4 and 5 are the first of those at 70%.
            QStringList hardest;
            for (int r = 0; r < 10; ++r) {
                if (stats->Grid->item(r, 8)->text() == QStringLiteral("Khó"))
                    hardest << QString::number(r + 1);
            }
            QCOMPARE(hardest, (QStringList{"3", "4", "5"}));
            QCOMPARE(stats->Chart->statistics().size(), size_t(10));

            const QString out = QDir(db.folder()).filePath(QStringLiteral("thong-ke.csv"));
            SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return out; });
            MessageScript messages;
            stats->Command1->click();
            // The chooser holds a reference to the local variable out, so it must be removed
            // before this script ends.
            SaveFileName::setChooser({});
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("Đã xuất thống kê liều ra tệp ") + out);
            QFile csv(out);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
            // The file carries plain numbers where the window shows formatted ones: 1.26 for
            // 126.0%, and 6.3 for 6.30. The comma at the end is the empty last column.
            QVERIFY2(lines.value(1) == QStringLiteral("Bộ xử lý trung tâm,10,6.3,1.26,0.8,1.3,0.3,0,"),
                     qPrintable(lines.value(1)));
            // Closing the window lets the click on Command5 return.
            stats->close();
        });
        table->Command5->click();
        QVERIFY(stats);
        // Windows go before the database they were opened on, and the global AppState is reset so
        // that the next test starts from its defaults.
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void statisticsFromTheTool()
    {
        TempDatabase db;
        db.fillWithDemo();
        const QString out = QDir(db.folder()).filePath(QStringLiteral("10A1.csv"));
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("grades"), QStringLiteral("stats"), QStringLiteral("--database"), db.path(),
                    QStringLiteral("--subject"), QStringLiteral("Tin học cơ sở"), QStringLiteral("--class"),
                    QStringLiteral("10A1"), out});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("wrote %1: 10 frames\n").arg(out));
        QFile csv(out);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
        // The first line begins with the byte order mark, which survives decoding as U+FEFF and
        // has to go before the titles can match.
        QCOMPARE(lines.value(0).remove(QChar(0xFEFF)),
                 QStringLiteral("Liều,Số HS có kết quả,Điểm TB,TB/Tổng điểm,Đạt,Số lần TB,Làm lại (≥ 2 lần),"
                                "Dừng ở liều này,Khó nhất"));
        QCOMPARE(lines.value(3), QStringLiteral("Thiết bị vào và thiết bị ra,10,6.3,1.26,0.6,1.5,0.5,0,Khó"));
    }
};

QTEST_MAIN(TestFrameStatistics)
#include "tst_framestatistics.moc"
