/*
 * Checks the figures worked out for each frame of a lesson from the results of a class, and the
 * places where they appear. ComputeFrameStatistics takes the frames and one result text per
 * student, and its output goes on to the cells of a window, a chart, a CSV file or a workbook. The
 * first tests use small made-up classes, the later ones the demo class 10A1, once in the window
 * and once through the command line tool. The window test also changes state shared by the whole
 * program and puts it back at the end.
 */
#include "AppState.h"
#include "BangDiem.h"
#include "Database.h"
#include "FrameStatistics.h"
#include "GradeExport.h"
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
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// "name|points|pass mark" (an empty pass mark for none).
std::vector<FrameFacts> framesOf(const QStringList &specs)
{
    // Each spec needs both bars, even without a pass mark: "B|6|" splits into three parts with an
    // empty last one, which leaves passMark unset instead of 0.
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
    QStringList rows;
    for (const FrameStatistic &s : statistics)
        rows << FrameStatisticCells(s).join(QLatin1Char('|'));
    return rows;
}

// Runs the external unzip program, which must be installed. Any failure gives an empty array, so
// the contains checks of the callers fail instead of passing unnoticed.
QByteArray zipEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Every cell needs an item, the blank ones too, because item() gives null where none was set.
QStringList rowOf(const QTableWidget *grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(row, c)->text();
    return cells;
}

} // namespace

class TestFrameStatistics : public QObject {
    Q_OBJECT
private slots:
    // A result text has one entry per frame, separated by spaces. In "1_5_3" the middle number is
    // the score and the last the attempts. In the first row frame A gets scores 8, 4 and 5, mean
    // 5.67, and attempts 1, 1 and 3, mean 1.67. Three of the five results pass, 60%, so B with 50%
    // is marked "Khó" and A with 66.7% is not.
    void statistics_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("finished");
        // Name | students | mean | mean/points | pass | mean attempts | retakes | stopped | hardest
        QTest::newRow("means, shares, attempts; a student at the end has finished, not stopped")
            << QStringList{"A|10|5", "B|4|3"} << QStringList{"1_8_1 1_2_2", "1_4_1", "1_5_3 1_4_1"}
            << QStringList{"A|3|5.67|56.7%|66.7%|1.67|33.3%|1|", "B|2|3.00|75.0%|50.0%|1.50|50.0%|0|Khó"} << 2;
        // The student with the empty text counts nowhere, neither as a result nor as stopped.
        // Nobody reached C, so its means and shares are dashes instead of a division by zero.
        QTest::newRow("empty and partial texts")
            << QStringList{"A|10|5", "B|10|5", "C|10|5"} << QStringList{"", "1_6_1", "1_4_2 1_7_1"}
            << QStringList{"A|2|5.00|50.0%|50.0%|1.50|50.0%|1|Khó", "B|1|7.00|70.0%|100.0%|1.00|0.0%|1|",
                           "C|0|—|—|—|—|—|0|"}
            << 0;
        // The scores add up to 57, and 57 / 8 = 7.125 is shown as 7.12. With a single frame its
        // share equals that of the class, and only a lower one counts as hard.
        QTest::newRow("means round halves to even; one frame is level with its class")
            << QStringList{"A|8|8"}
            << QStringList{"1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_7_1", "1_8_1"}
            << QStringList{"A|8|7.12|89.1%|12.5%|1.00|0.0%|0|"} << 8;
        // Without points there is no share of points, and without a pass mark no share of passes.
        // Each missing figure is a dash while the others are still worked out.
        QTest::newRow("a frame without points or pass mark is never hard")
            << QStringList{"A|0|5", "B|6|"} << QStringList{"1_6_1 1_3_1", "1_2_1"}
            << QStringList{"A|2|4.00|—|50.0%|1.00|0.0%|1|", "B|1|3.00|50.0%|—|1.00|0.0%|0|"} << 1;
        QTest::newRow("an empty score counts as 0, entries beyond the frames are left out")
            << QStringList{"A|10|5", "B|10|5"} << QStringList{"1__1 1_9_1 1_9_1"}
            << QStringList{"A|1|0.00|0.0%|0.0%|1.00|0.0%|0|Khó", "B|1|9.00|90.0%|100.0%|1.00|0.0%|0|"} << 1;
        QTest::newRow("everyone passes: none is hard")
            << QStringList{"A|10|5", "B|10|5"} << QStringList{"1_9_1 1_6_1", "1_5_1"}
            << QStringList{"A|2|7.00|70.0%|100.0%|1.00|0.0%|1|", "B|1|6.00|60.0%|100.0%|1.00|0.0%|0|"} << 1;
        // The class passes 11 of 24, about 46%. F at 0% is the lowest, and C, D and E tie at 25%
        // for the remaining two places, so all four are marked.
        QTest::newRow("the three lowest below the class, a frame tied with the third marked too")
            << QStringList{"A|10|5", "B|10|5", "C|10|5", "D|10|5", "E|10|5", "F|10|5"}
            << QStringList{"1_9_1 1_9_1 1_9_1 1_9_1 1_9_1 1_2_1", "1_9_1 1_9_1 1_2_1 1_2_1 1_2_1 1_2_1",
                           "1_9_1 1_9_1 1_2_1 1_2_1 1_2_1 1_2_1", "1_9_1 1_9_1 1_2_1 1_2_1 1_2_1 1_2_1"}
            << QStringList{"A|4|9.00|90.0%|100.0%|1.00|0.0%|0|", "B|4|9.00|90.0%|100.0%|1.00|0.0%|0|",
                           "C|4|3.75|37.5%|25.0%|1.00|0.0%|0|Khó", "D|4|3.75|37.5%|25.0%|1.00|0.0%|0|Khó",
                           "E|4|3.75|37.5%|25.0%|1.00|0.0%|0|Khó", "F|4|2.00|20.0%|0.0%|1.00|0.0%|0|Khó"}
            << 4;
        // The class passes 20 of 30, about 67%. C at 80% lies above that and stays unmarked,
        // though it is below A and B.
        QTest::newRow("only frames below the class's share, however many")
            << QStringList{"A|10|5", "B|10|5", "C|10|5", "D|10|5", "E|10|5", "F|10|5"}
            << QStringList{"1_9_1 1_9_1 1_9_1 1_9_1 1_9_1 1_9_1", "1_9_1 1_9_1 1_9_1 1_9_1 1_9_1 1_2_1",
                           "1_9_1 1_9_1 1_9_1 1_9_1 1_2_1 1_2_1", "1_9_1 1_9_1 1_9_1 1_2_1 1_2_1 1_2_1",
                           "1_9_1 1_9_1 1_2_1 1_2_1 1_2_1 1_2_1"}
            << QStringList{"A|5|9.00|90.0%|100.0%|1.00|0.0%|0|", "B|5|9.00|90.0%|100.0%|1.00|0.0%|0|",
                           "C|5|7.60|76.0%|80.0%|1.00|0.0%|0|", "D|5|6.20|62.0%|60.0%|1.00|0.0%|0|Khó",
                           "E|5|4.80|48.0%|40.0%|1.00|0.0%|0|Khó", "F|5|3.40|34.0%|20.0%|1.00|0.0%|0|Khó"}
            << 5;
    }
    void statistics()
    {
        QFETCH(QStringList, frames);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        QFETCH(int, finished);
        const std::vector<QString> results(texts.begin(), texts.end());
        const FrameStatistics statistics = ComputeFrameStatistics(framesOf(frames), results);
        QCOMPARE(shown(statistics.frames), expected);
        QCOMPARE(statistics.finished, finished);
    }

    // Shares go to a CSV file as the window shows them, to a workbook as
    // numbers in a percent format; the students who finished come last.
    void statisticsTable()
    {
        // A has scores 9 and 4, so mean 6.5 and one pass in two. B has the single score 2, reached
        // at the second attempt, which makes its retakes 100%.
        const FrameStatistics statistics =
            ComputeFrameStatistics(framesOf({"A|10|5", "B|10|5"}), {QStringLiteral("1_9_1 1_2_2"), QStringLiteral("1_4_1")});
        const ExportTable table = FrameStatisticsTable(statistics);
        // Two frames and the closing row for the students who finished.
        QCOMPARE(table.rows.size(), size_t(3));
        QCOMPARE(table.frozenColumns, 1);
        const QStringList lines = QString::fromUtf8(CsvText(table)).split(QStringLiteral("\r\n"));
        // Index 0 is the header. Means drop their trailing zeros in the file, 6.5 where the window
        // would show 6.50, while shares keep one decimal.
        QCOMPARE(lines.value(1), QStringLiteral("A,2,6.5,65.0%,50.0%,1,0.0%,1,"));
        QCOMPARE(lines.value(2), QStringLiteral("B,1,2,20.0%,0.0%,2,100.0%,0,Khó"));
        QCOMPARE(lines.value(3), QStringLiteral("Đã học xong,1,,,,,,,"));
    }

    // A workbook keeps the shares as numbers shown as percents, and its name
    // column is the wide one.
    void statisticsWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thong-ke.xlsx"));
        WriteXlsx(path,
                  FrameStatisticsTable(ComputeFrameStatistics(framesOf({"Bộ nhớ trong và bộ nhớ ngoài|10|5"}),
                                                              {QStringLiteral("1_9_1")})),
                  QStringLiteral("Tin học"), QStringLiteral("10A1"));
        QVERIFY(zipEntry(path, QStringLiteral("xl/styles.xml")).contains("formatCode=\"0.0%\""));
        const QByteArray sheet = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        std::vector<double> widths;
        QXmlStreamReader xml(sheet);
        // Collects the width of each col element in order, so the index in widths is the column's
        // number only while every column has an element of its own. The count of 9 checks that.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("col"))
                widths.push_back(xml.attributes().value(QLatin1String("width")).toDouble());
        }
        QCOMPARE(widths.size(), size_t(9));
        QVERIFY(*std::max_element(widths.begin(), widths.end()) == widths[0]);
        // The name has 28 characters, and the width must leave room beyond them.
        QVERIFY(widths[0] >= 30); // "Bộ nhớ trong và bộ nhớ ngoài"
        QVERIFY(widths[4] >= 8);  // "100.0%" under "Đạt"
        // One frozen column, as the table asks for, and the header row.
        QVERIFY(sheet.contains("<pane xSplit=\"1\" ySplit=\"1\""));
    }

    // The demo class 10A1 in the window, two frames checked by hand from the
    // demo runs; the class passes 77 of its 100 results: frame 1 (pass mark 3,
    // in-use tests worth 5 points) scores 4 4 3 5 4 4 2 4 2 3, attempts
    // 1 1 2 2 2 1 1 1 1 1; frame 3 (pass mark 3, 5 points) scores
    // 5 3 3 5 3 4 2 4 2 3, attempts 1 1 1 2 2 1 2 2 1 2.
    void demoClassInTheWindow()
    {
        TempDatabase db;
        db.fillWithDemo();
        RegisterGradesWindows();
        auto *table = qobject_cast<BangDiem *>(Windows::touch(QStringLiteral("BangDiem")));
        table->show();
        // The statistics can be opened only after Command1 has loaded a subject and a class.
        QVERIFY(!table->Command5->isEnabled());
        table->Combo1->setEditText(QStringLiteral("Tin học cơ sở"));
        table->Combo2->setEditText(QStringLiteral("10A1"));
        table->Command1->click();
        QVERIFY(table->Command5->isEnabled());

        Frm_ThongKeLieu *stats = nullptr;
        // The click on Command5 further down opens the window and runs this script. The pointer is
        // kept outside so that the test can tell whether the window came up.
        ModalScript script([&](QWidget *w) {
            stats = qobject_cast<Frm_ThongKeLieu *>(w);
            if (!stats)
                return;
            QCOMPARE(stats->windowTitle(), QStringLiteral("Thống kê liều"));
            // Ten frames and the closing row.
            QCOMPARE(stats->Grid->rowCount(), 11);
            QCOMPARE(rowOf(stats->Grid, 0), (QStringList{"Bộ xử lý trung tâm", "10", "3.50", "70.0%", "80.0%",
                                                          "1.30", "30.0%", "0", ""}));
            QCOMPARE(rowOf(stats->Grid, 2), (QStringList{"Thiết bị vào và thiết bị ra", "10", "3.40", "68.0%",
                                                          "80.0%", "1.50", "50.0%", "0", ""}));
            // Every student of the class has finished: nobody stopped at the last frame.
            QCOMPARE(stats->Grid->item(9, 7)->text(), QStringLiteral("0"));
            QCOMPARE(rowOf(stats->Grid, 10), (QStringList{"Đã học xong", "10", "", "", "", "", "", "", ""}));
            // Frames 4, 5, 7, 9 and 10 are level at 70%, the lowest.
            QStringList hardest;
            // Stops before the closing row. Frames are numbered from 1, rows from 0.
            for (int r = 0; r < 10; ++r) {
                if (stats->Grid->item(r, 8)->text() == QStringLiteral("Khó"))
                    hardest << QString::number(r + 1);
            }
            // All five lie below the 77% of the class and tie for the lowest share, so the usual
            // three become five.
            QCOMPARE(hardest, (QStringList{"4", "5", "7", "9", "10"}));
            // The chart gets the frames only, without the closing row.
            QCOMPARE(stats->Chart->statistics().size(), size_t(10));

            const QString out = QDir(db.folder()).filePath(QStringLiteral("thong-ke.csv"));
            // Answers the question for a file name in place of a dialog. It is shared by the
            // program, so it is reset right after the export, before any check can leave the
            // lambda.
            SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return out; });
            MessageScript messages;
            stats->Command1->click();
            SaveFileName::setChooser({});
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, QStringLiteral("Đã xuất thống kê liều ra tệp ") + out);
            QFile csv(out);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
            QVERIFY2(lines.value(1) == QStringLiteral("Bộ xử lý trung tâm,10,3.5,70.0%,80.0%,1.3,30.0%,0,"),
                     qPrintable(lines.value(1)));
            // Ends the modal window so that the click on Command5 can return.
            stats->close();
        });
        table->Command5->click();
        // Only compared with null, since the window is closed by now.
        QVERIFY(stats);
        // Windows go before the database, and AppState is set back so that the next test starts
        // afresh.
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void statisticsFromTheTool_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("a class") << "10A1" << 0 << "";
        QTest::newRow("a class in other letters") << "10a1" << 0 << "";
        // An unknown class must fail with a message and leave no file, unlike "10a1", which finds
        // 10A1 in spite of the small letter.
        QTest::newRow("a class the register does not have") << "10A9" << 1 << "dayhoc-tool: Không có lớp 10A9 !\n";
    }
    void statisticsFromTheTool()
    {
        QFETCH(QString, className);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        TempDatabase db;
        db.fillWithDemo();
        const QString out = QDir(db.folder()).filePath(QStringLiteral("10A1.csv"));
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("grades"), QStringLiteral("stats"), QStringLiteral("--database"), db.path(),
                    QStringLiteral("--subject"), QStringLiteral("Tin học cơ sở"), QStringLiteral("--class"),
                    className, out});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), exitCode);
        if (exitCode != 0) {
            // Only the end of the output is compared, so other lines may come before the message.
            QVERIFY(QString::fromUtf8(tool.readAllStandardError()).endsWith(error));
            QVERIFY(!QFile::exists(out));
            return;
        }
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("wrote %1: 10 frames\n").arg(out));
        QFile csv(out);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
        // The file starts with a byte order mark, which decoding leaves as U+FEFF in front of the
        // first title.
        QCOMPARE(lines.value(0).remove(QChar(0xFEFF)),
                 QStringLiteral("Liều,Số HS có kết quả,Điểm TB,TB/Tổng điểm,Đạt,Số lần TB,Làm lại (≥ 2 lần),"
                                "Dừng ở liều này,Khó nhất"));
        // With the header at index 0, index 3 is frame 3, whose scores add up to 34 over 10
        // students, and index 11 is the closing row after the ten frames.
        QCOMPARE(lines.value(3), QStringLiteral("Thiết bị vào và thiết bị ra,10,3.4,68.0%,80.0%,1.5,50.0%,0,"));
        QCOMPARE(lines.value(11), QStringLiteral("Đã học xong,10,,,,,,,"));
    }
};

QTEST_MAIN(TestFrameStatistics)
#include "tst_framestatistics.moc"
