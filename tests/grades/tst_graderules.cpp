/*
 * Checks the grading and report rules on plain values, without a window or a database. A result
 * text such as "1_6_1 2_8_2" is split into cells, laid out as a grid with three columns per entry,
 * and turned into an average, a final grade and score lists for the report row. Further tests
 * cover what is done with the final grade, namely ranking, counting per band and printing, and the
 * reading of report definitions and band thresholds. Most cases are data rows whose expected
 * values can be worked out by hand, so a changed rule shows up as a named row.
 */
#include "AppError.h"
#include "GradeBands.h"
#include "GradeGrid.h"
#include "GradeSpread.h"
#include "ReportAverages.h"
#include "ReportDefinition.h"
#include "SaveFileName.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The code is fixed at 1001, and the checks on r.code and on "mã 1001" in the error text depend on
// it.
GradeRow rowOf(const QString &resultsText, const QString &name = QStringLiteral("Nguyễn Văn An"))
{
    return GradeRow(1001, name, resultsText);
}

} // namespace

class TestGradeRules : public QObject {
    Q_OBJECT

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cells");
        // Each entry is coefficient, score and attempts. Underscore and blank both separate cells,
        // so the splitter itself knows nothing of entries and simply returns a flat list.
        QTest::newRow("three entries give nine cells")
            << "2_7_1 1.5_10_1 1_4_1" << QStringList{"2", "7", "1", "1.5", "10", "1", "1", "4", "1"};
        QTest::newRow("two separators leave one empty cell") << "2__1 1_4_1"
                                                             << QStringList{"2", "", "1", "1", "4", "1"};
        // The extra empty cell shifts all later cells by one, so the second entry no longer starts
        // at a multiple of three.
        QTest::newRow("two blanks leave one empty cell") << "2_7_1  1_4_1"
                                                         << QStringList{"2", "7", "1", "", "1", "4", "1"};
        QTest::newRow("a leading separator gives an empty first cell") << "_7_1" << QStringList{"", "7", "1"};
        QTest::newRow("a trailing separator adds no cell") << "2_7_1 " << QStringList{"2", "7", "1"};
        // The blank ends the cell "1", and the underscore then ends an empty cell. As the text
        // stops there, no further cell follows.
        QTest::newRow("two trailing separators add one empty cell") << "2_7_1 _" << QStringList{"2", "7", "1", ""};
        QTest::newRow("an empty text gives no cell") << "" << QStringList{};
        QTest::newRow("negative scores and fractions stay as written") << ".5_-3_12"
                                                                        << QStringList{".5", "-3", "12"};
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cells);
        QCOMPARE(SplitResultTokens(text), cells);
    }

    void countPassAndHeadings_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("headings");
        const QStringList two{"Mã HS", "Họ & tên", "Hệ số ", "ĐL  1", "Lần thi", "Hệ số ", "ĐL  2", "Lần thi"};
        QTest::newRow("the longest text decides") << QStringList{"2_7_1", "2_7_1 1_8_2"} << 2 << two;
        // The count is the number of blanks plus one: two blanks in a row give 3 although only two
        // entries are written. An empty text has no blanks and so counts as 1.
        QTest::newRow("blanks are counted, not entries") << QStringList{"2_7_1  1_8_2"} << 3
                                                         << (QStringList(two) << "Hệ số " << "ĐL  3" << "Lần thi");
        QTest::newRow("an empty text still has one entry") << QStringList{""} << 1
                                                           << QStringList{"Mã HS", "Họ & tên", "Hệ số ", "ĐL  1",
                                                                          "Lần thi"};
    }
    void countPassAndHeadings()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, entries);
        QFETCH(QStringList, headings);
        std::vector<StudentResults> students;
        for (const QString &t : texts)
            students.push_back({1, QStringLiteral("A"), t});
        const GradeGrid grid = BuildGradeGrid(students);
        QCOMPARE(grid.entryCount, entries);
        QStringList shown;
        for (int c = 0; c < 2 + 3 * entries; ++c)
            shown << grid.heading(c);
        QCOMPARE(shown, headings);
        // The first column past the end has an empty heading and must not raise an error.
        QCOMPARE(grid.heading(2 + 3 * entries), QString());
        // Entry i, counted from 0, has its coefficient in column 2 + 3i, its score in 3 + 3i and
        // its attempts in 4 + 3i. Column 36 is therefore the score of the entry with i = 11, shown
        // as number 12.
        QCOMPARE(GradeHeading(3 + 3 * 11, 12), QStringLiteral("ĐL  12"));
    }

    void gridGrowsToTheData()
    {
        // Far beyond the older grid's 499 rows and 66 entries.
        std::vector<StudentResults> students(700, {7, QStringLiteral("B"), QString()});
        QStringList entries;
        for (int i = 0; i < 90; ++i)
            entries << QStringLiteral("1_5_1");
        // Only the last student has results, so the width of 90 entries has to come from the last
        // row and apply to all the others.
        students.back().resultsText = entries.join(QLatin1Char(' '));
        const GradeGrid grid = BuildGradeGrid(students);
        QCOMPARE(int(grid.rows.size()), 700);
        QCOMPARE(grid.columnCount(), 2 + 270);
        // Column 2 + 3 * 89 + 1 = 270 is the score of the 90th entry, next to last of the 272
        // columns.
        QCOMPARE(grid.cell(699, 2 + 3 * 89 + 1), QStringLiteral("5"));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("7"));
        // The column exists because of the last student, but this student's text is empty, so the
        // cell reads as an empty string.
        QCOMPARE(grid.cell(0, 5), QString());
    }

    void averages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("frames");
        QTest::addColumn<float>("average");
        QTest::addColumn<float>("finalGrade");
        QTest::addColumn<QString>("list1");
        QTest::addColumn<QString>("list2");
        QTest::addColumn<QString>("finalTest");
        // With n frames the first n - 1 are averaged by coefficient and the n-th is the final
        // test. Here (6 + 2 * 8 + 7) / (1 + 2 + 1) = 7.25, and the final grade is (7.25 + 8) / 2 =
        // 7.625.
        QTest::newRow("weighted average and final grade")
            << "1_6_1 2_8_2 1_7_1 1_8_1" << 4 << 7.25f << 7.625f << "6 7 " << "8 " << " 8";
        // Two attempts are accepted in the row above, but three make both grades -1. The score
        // lists are still filled, so the scores can be printed for a student who does not qualify.
        QTest::newRow("three attempts on one entry: -1")
            << "1_6_1 2_8_3 1_7_1 1_8_1" << 4 << -1.f << -1.f << "6 7 " << "8 " << " 8";
        QTest::newRow("a score of two characters has no blank after it")
            << "1_10_1 1_7_1 1_9_1" << 3 << 8.5f << 8.75f << "107 " << "" << " 9";
        // Both coefficients become 2, giving (2 * 6 + 2 * 9) / 4 = 7.5 and (7.5 + 5) / 2 = 6.25.
        // The lists use the rounded value too, which is why both scores stand in the second one.
        QTest::newRow("coefficients round halves to even: 1.5 counts 2, 2.5 counts 2")
            << "1.5_6_1 2.5_9_1 1_5_1" << 3 << 7.5f << 6.25f << "" << "6 9 " << " 5";
        // Coefficient 3 gives (3 * 4 + 10) / 4 = 5.5, yet the 4 appears in neither list.
        QTest::newRow("other coefficients count but go in no list")
            << "3_4_1 1_10_2 1_6_1" << 3 << 5.5f << 5.75f << "10" << "" << " 6";
        // 0.4 rounds to 0, so the divisor is 0 + 0. The result must be -1 and not a division by
        // zero.
        QTest::newRow("coefficients summing to 0 give -1 and no error")
            << "0_9_1 .4_9_1 1_7_1" << 3 << -1.f << -1.f << "" << "" << " 7";
        QTest::newRow("missing entries count as 0 attempts and a final score of 0")
            << "1_6_1" << 3 << -1.f << -1.f << "6 " << "" << " 0";
        // Frame 3 is the final test even though a fourth entry follows: (6 + 8) / 2 = 7 and (7 +
        // 9) / 2 = 8.
        QTest::newRow("entries beyond the final test are not counted")
            << "1_6_1 1_8_1 1_9_1 2_1_1" << 3 << 7.f << 8.f << "6 8 " << "" << " 9";
        // The sum goes from 6.5 to 6, then 6 + 7.5 = 13.5 to 14, and 14 / 2 = 7. Rounding halves
        // up would give 7, then 14.5 to 15, and an average of 7.5. Scores of three characters get
        // no blank, hence "6.57.5".
        QTest::newRow("the weighted sum rounds entry by entry, halves to even")
            << "1_6.5_1 1_7.5_1 1_5_1" << 3 << 7.f << 6.f << "6.57.5" << "" << " 5";
    }
    void averages()
    {
        QFETCH(QString, text);
        QFETCH(int, frames);
        QFETCH(float, average);
        QFETCH(float, finalGrade);
        QFETCH(QString, list1);
        QFETCH(QString, list2);
        QFETCH(QString, finalTest);
        const ReportRow r = ComputeReportRow(rowOf(text), frames, QStringLiteral("Tin học"), QStringLiteral("10A1"));
        QCOMPARE(r.average, average);
        QCOMPARE(r.finalGrade, finalGrade);
        QCOMPARE(r.coefficient1Scores, list1);
        QCOMPARE(r.coefficient2Scores, list2);
        QCOMPARE(r.finalTest, finalTest);
        QCOMPARE(r.code, 1001);
        QCOMPARE(r.subject, QStringLiteral("Tin học"));
        QCOMPARE(r.className, QStringLiteral("10A1"));
    }

    void sumsBeyond16BitsNameTheStudent_data()
    {
        QTest::addColumn<QString>("text");
        // Each product is 100 * 200 = 20000 and fits, but the second addition makes 40000, above
        // the 16-bit limit of 32767. The coefficients add up to only 200, so the weighted sum
        // alone causes the error.
        QTest::newRow("weighted sum") << "100_200_1 100_200_1 1_5_1";
        QTest::newRow("coefficient sum") << "20000_1_1 20000_1_1 1_5_1";
    }
    void sumsBeyond16BitsNameTheStudent()
    {
        QFETCH(QString, text);
        try {
            // The %3 in the name would be replaced if the message were built by chained
            // QString::arg() calls that insert the name too early.
            ComputeReportRow(rowOf(text, QStringLiteral("Trần Thị Bình %3")), 3, {}, {});
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), 6);
            // A name is data: a "%3" in it stays as it is.
            QVERIFY2(e.description().contains(QStringLiteral("Trần Thị Bình %3 (mã 1001)")), qPrintable(e.description()));
            QVERIFY(e.description().contains(QStringLiteral("1001")));
        }
    }

    void frameCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("fits");
        QTest::newRow("exactly three entries") << "1_6_1 1_8_1 1_9_1" << 3 << true;
        QTest::newRow("four entries for three frames") << "1_6_1 1_8_1 1_9_1 1_5_1" << 3 << false;
        QTest::newRow("two entries for three frames") << "1_6_1 1_8_1" << 3 << false;
        // A trailing separator adds no cell, so this text has 8 cells where three full entries
        // need 9.
        QTest::newRow("the last entry without its attempts") << "1_6_1 1_8_1 1_9_" << 3 << false;
    }
    void frameCount()
    {
        QFETCH(QString, text);
        QFETCH(int, frames);
        QFETCH(bool, fits);
        QCOMPARE(HasFrameCount(rowOf(text), frames), fits);
    }

    void frameCountAnswer_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("0") << 0 << false << "Tổng liều không thể là  : 0";
        QTest::newRow("2") << 2 << false << "Tổng liều không thể là  : 2";
        // The refusal text is built for any number, even an accepted one; deciding whether to show
        // it is up to FrameCountAccepted().
        QTest::newRow("3") << 3 << true << "Tổng liều không thể là  : 3";
    }
    void frameCountAnswer()
    {
        QFETCH(int, count);
        QFETCH(bool, accepted);
        QFETCH(QString, refusal);
        QCOMPARE(FrameCountAccepted(count), accepted);
        QCOMPARE(FrameCountRefusal(count), refusal);
    }

    void bands_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<float>("grade");
        QTest::addColumn<QString>("band");
        QTest::newRow("default: 8 is Giỏi") << "" << 8.f << "Giỏi";
        QTest::newRow("default: 6.5 is Khá") << "" << 6.5f << "Khá";
        QTest::newRow("default: just below 6.5 is Trung bình") << "" << 6.49f << "Trung bình";
        QTest::newRow("default: 3.5 is Yếu") << "" << 3.5f << "Yếu";
        QTest::newRow("default: 3.4 is Kém") << "" << 3.4f << "Kém";
        QTest::newRow("default: -1 is not ranked") << "" << -1.f << "Chưa xếp loại";
        // By default 8.5 would be Giỏi, so Khá proves that the raised threshold of 9 was read.
        QTest::newRow("a school's thresholds") << "[XepLoai]\nGioi=9\nKha=7\nTrungBinh=5.5\nYeu=4\n" << 8.5f << "Khá";
        // 6.6f is slightly below the double 6.6. Comparing the float grade with a double threshold
        // would put a grade of exactly 6.6 one band too low.
        QTest::newRow("a threshold binary cannot hold") << "[XepLoai]\nKha=6.6\n" << 6.6f << "Khá";
        // Giỏi at 5 would lie below the default 6.5 for Khá. The whole set is then dropped, so 6
        // ranks as Trung bình and not as Giỏi.
        QTest::newRow("thresholds out of order keep the defaults") << "[XepLoai]\nGioi=5\n" << 6.f << "Trung bình";
        QTest::newRow("a threshold that is no number keeps the defaults") << "[XepLoai]\nKha=abc\n" << 6.6f << "Khá";
    }
    void bands()
    {
        QFETCH(QString, ini);
        QFETCH(float, grade);
        QFETCH(QString, band);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dayhoc.ini"));
        // An empty text writes no file at all, so those rows test the defaults for a missing file.
        // The inner block closes the file, and so flushes it, before ReadGradeBands() opens it.
        if (!ini.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        QCOMPARE(ReadGradeBands(path).nameOf(grade), band);
    }

    void spread()
    {
        std::vector<ReportRow> rows(5);
        const float grades[] = {9.f, 8.f, 6.f, -1.f, 1.f};
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].finalGrade = grades[i];
        const GradeSpread s = SpreadOf(rows, GradeBands{});
        // 9 and 8 fall in the first band and 6 in the third, while 1 and -1 take the last two
        // places. The student without a grade is counted as well, so the total equals the number
        // of rows.
        QCOMPARE(s.counts, (std::array<int, 6>{2, 0, 1, 0, 1, 1}));
        QCOMPARE(s.total(), 5);
    }

    void gradeText_data()
    {
        QTest::addColumn<float>("grade");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // 7.625 is exact in binary, so this is a true half: rounding to even would give 7.62. The
        // printed grade thus follows a different rule from the sums in ComputeReportRow(), which
        // round halves to even.
        QTest::newRow("halves round up") << 7.625f << 2 << "7.63";
        QTest::newRow("no trailing zeros") << 7.5f << 2 << "7.5";
        QTest::newRow("whole") << 8.f << 2 << "8";
        QTest::newRow("thirds") << 13.f / 3 << 2 << "4.33";
        QTest::newRow("no decimals") << 6.5f << 0 << "7";
        QTest::newRow("not qualified") << -1.f << 2 << "—";
    }
    void gradeText()
    {
        QFETCH(float, grade);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        ReportDefinition d;
        d.decimals = decimals;
        d.notQualified = QStringLiteral("—");
        QCOMPARE(ReportGradeText(grade, d), text);
    }

    void definition()
    {
        // Covers what the reader has to put up with: a note, an empty line, a paper name in lower
        // case, and a key with nothing after the equals sign, which sets an empty text.
        const ReportDefinition d = ParseReportDefinition(QStringLiteral("# a note\n"
                                                                        "title = BẢNG ĐIỂM\n"
                                                                        "paper = a3\n"
                                                                        "orientation = landscape\n"
                                                                        "margin = 10\n"
                                                                        "not-qualified =\n"
                                                                        "chart = no\n"
                                                                        "\n"
                                                                        "column = Ten_hoc_sinh | Họ và tên | 50 | left\n"
                                                                        "column = Xep_loai | Xếp loại | 20 | center\n"),
                                                         QStringLiteral("x.rpt"));
        QCOMPARE(d.title, QStringLiteral("BẢNG ĐIỂM"));
        QCOMPARE(d.paper, QPageSize::A3);
        QCOMPARE(d.orientation, QPageLayout::Landscape);
        QCOMPARE(d.marginMm, 10.0);
        QCOMPARE(d.notQualified, QString());
        QCOMPARE(d.chart, false);
        QCOMPARE(d.columns.size(), 2);
        QCOMPARE(d.columns[0].heading, QStringLiteral("Họ và tên"));
        QCOMPARE(d.columns[1].widthMm, 20.0);
        QCOMPARE(d.columns[1].alignment, Qt::AlignHCenter);
        QCOMPARE(ReportFileName(1), QStringLiteral("BangA4.rpt"));
        QCOMPARE(ReportFileName(2), QStringLiteral("BangA3.rpt"));
    }

    void badDefinitionsNameTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        // Lines are counted from 1, and the valid first line shows that the number is that of the
        // faulty line.
        QTest::newRow("unknown key") << "column = STT | STT | 9 | center\ncolour = red" << "dòng 2";
        QTest::newRow("unknown field") << "column = Diem | Điểm | 9 | center" << "dòng 1";
        QTest::newRow("bad width") << "column = STT | STT | wide | center" << "dòng 1";
        QTest::newRow("bad paper") << "paper = A5\ncolumn = STT | STT | 9 | center" << "dòng 1";
        QTest::newRow("no equals sign") << "title BẢNG" << "dòng 1";
        // A missing column can only be noticed once the whole text is read, so this message has no
        // line number to give.
        QTest::newRow("no column") << "title = BẢNG" << "chưa có cột";
    }
    void badDefinitionsNameTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        try {
            ParseReportDefinition(text, QStringLiteral("BangA4.rpt"));
            QFAIL("accepted");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(where), qPrintable(e.description()));
            QVERIFY(e.description().contains(QStringLiteral("BangA4.rpt")));
        }
    }

    void fileStems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "Bảng điểm Tin học 10A1" << "Bảng điểm Tin học 10A1";
        // Each forbidden mark becomes one hyphen and runs are not merged: the > and the four marks
        // ?*:| after the b give five hyphens. Blanks stay as they are.
        QTest::newRow("folders and marks a file name cannot hold") << "Toán 10/1 \\ \"a\" <b>?*:|" << "Toán 10-1 - -a- -b-----";
    }
    void fileStems()
    {
        QFETCH(QString, text);
        QFETCH(QString, stem);
        QCOMPARE(SaveFileName::FileStem(text), stem);
    }

    void bundledDefinitionsRead()
    {
        for (const char *name : {"BangA4.rpt", "BangA3.rpt"}) {
            const ReportDefinition d =
                LoadReportDefinition(QStringLiteral(DAYHOC_SOURCE_DIR "/data/") + QLatin1String(name));
            QVERIFY(!d.columns.isEmpty());
            QCOMPARE(d.paper, QLatin1String(name) == QLatin1String("BangA4.rpt") ? QPageSize::A4 : QPageSize::A3);
        }
        // A missing file must raise an AppError and not return a definition without columns.
        QVERIFY_THROWS_EXCEPTION(AppError, LoadReportDefinition(QStringLiteral("/no/such/BangA4.rpt")));
    }
};

QTEST_GUILESS_MAIN(TestGradeRules)
#include "tst_graderules.moc"
