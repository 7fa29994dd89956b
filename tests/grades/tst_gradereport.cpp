/*
 * Tests the grade report of a class and its exports by writing real files and reading them back,
 * PDF through pdftotext and workbooks through unzip, so both programs must be installed. Some
 * tests hand rows straight to WriteReportPdf, some click through a GradeTable with scripted
 * dialogs, and the others fill a temporary database and run the command-line tool on it as a child
 * process. The reading helpers put a failure into their result, so the caller's comparison fails
 * and can show it. Database rows are written before the tool starts, and a file chooser set by a
 * test is cleared again before its checks.
 */
#include "GradesFixture.h"

#include "Frm_TL.h"
#include "GradeExport.h"
#include "ReportDefinition.h"
#include "ReportRenderer.h"
#include "SaveFileName.h"
#include "Tcvn3.h"

#include <QAction>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Fixture;

namespace {

// Returns the page text as one string with a form feed after each page, which callers split on to
// get pages. The -layout option keeps a table row on one line, as placesOnPages needs, and the
// last "-" sends the text to standard output. A failure comes back as text, so a later contains()
// check fails and prints the reason.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // waitForFinished is also false when the program could not be started, so a machine without
    // pdftotext ends here too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of a workbook's sheet, in the order they were written: in the
// sheet itself (a workbook written row by row), else in its shared strings.
QStringList workbookStrings(const QString &path)
{
    QStringList strings;
    // Both places are read whatever the first one yields. In a sheet that uses shared strings, a
    // cell's "t" is an attribute and not an element, so the sheet adds nothing and the texts come
    // from the second entry.
    for (const QString &entry : {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml")}) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, entry});
        if (!p.waitForFinished(30000))
            return {QStringLiteral("unzip failed")};
        // unzip exits with a code other than 0 when the archive has no such entry; that is normal
        // for one of the two ways of writing a workbook, so it must not end the search.
        if (p.exitCode() != 0)
            continue; // no shared strings
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd()) {
            // readElementText moves the reader on to the closing tag, so the loop goes on behind
            // the text it has just taken.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
                strings << xml.readElementText();
        }
    }
    // The placeholder gives a failing check something to print instead of an empty list.
    return strings.isEmpty() ? QStringList{QStringLiteral("no texts")} : strings;
}

// Splits an export into its records, heading first. An unreadable file gives no lines and a
// missing byte-order mark gives one line saying so, so both fail the callers' checks of the line
// count.
QStringList csvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("no byte-order mark")};
    // mid(3) drops the three bytes of the mark, which would otherwise stick to the first heading.
    // SkipEmptyParts drops the empty piece after the last line end, so a heading and two students
    // count as 3.
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Builds a row without a database. The score strings keep the stored form, two characters to a
// score: "6 7 " is 6 and 7, and " 8" is a single 8. The averages are taken as given and not worked
// out from those scores, so a test may pass values that do not match them, such as -1.
ReportRow reportRow(qint32 code, const QString &name, float average, float finalGrade)
{
    ReportRow r;
    r.code = code;
    r.name = name;
    r.coefficient1Scores = QStringLiteral("6 7 ");
    r.coefficient2Scores = QStringLiteral("8 ");
    r.average = average;
    r.finalTest = QStringLiteral(" 8");
    r.finalGrade = finalGrade;
    return r;
}

// The path is fixed when the test is built, so the definition is found whatever the working
// directory is.
ReportDefinition bundledA4()
{
    return LoadReportDefinition(QStringLiteral(DAYHOC_SOURCE_DIR "/data/BangA4.rpt"));
}

// Class 10B1: `students` students in register order, named by their place
// ("Học sinh 0001", code 5001) with the same four results, so every row is as
// tall as the next; the student at place `unfit` has coefficients whose sum
// does not fit. One more student of the class has no results and is never listed.
void fillClass(TempDatabase &db, int students, int unfit = 0)
{
    // The rows below refer to subject 1, which this call has to supply first.
    fill(db);
    for (int place = 1; place <= students; ++place) {
        // The place is padded to four digits, so 12 becomes "Học sinh 0012": names sort in the
        // same order as codes, and placesOnPages can rely on exactly four digits.
        db.insert(QStringLiteral("Hoc_sinh"), {5000 + place, QStringLiteral("Học sinh %1").arg(place, 4, 10, QLatin1Char('0')),
                                               QStringLiteral("10B1"), QVariant(), 1, 2026});
        // An entry is coefficient_score_attempt and the last one is the final test. The usual row
        // gives (7 + 2 × 8 + 9) / 4 = 8 and a final grade of (8 + 8) / 2 = 8. The unfit row's
        // coefficients add up to 20000 + 20000 + 1 = 40001, above the limit of 32767. The default
        // unfit of 0 matches nobody, since places start at 1.
        db.insert(QStringLiteral("Diem_mon_hoc"), {5000 + place, 1, QVariant(),
                                                   place == unfit ? QStringLiteral("20000_0_1 20000_0_1 1_9_2 1_8_1")
                                                                  : QStringLiteral("1_7_1 2_8_1 1_9_2 1_8_1")});
    }
    // Code 4999 comes before 5001, so this student would head the first page if wrongly listed. It
    // also keeps the class in the register when `students` is 0.
    db.insert(QStringLiteral("Hoc_sinh"), {4999, QStringLiteral("Học sinh chưa học"), QStringLiteral("10B1"), QVariant(), 1, 2026});
    Database::closeAll();
}

// What one run of the tool left behind. The code -1 marks a run that did not finish, so it cannot
// be mistaken for success or for one of the tool's refusals.
struct ToolRun {
    int exitCode = -1;
    QString error;
};

// Exports a class of the test database in the format that the suffix of `out` asks for. The four
// frames match the four entries fillClass gives a student.
ToolRun exportWithTool(const TempDatabase &db, const QString &className, const QString &out)
{
    QProcess tool;
    // No --database is passed, so the working directory is what leads the tool to this test's
    // database.
    tool.setWorkingDirectory(db.folder());
    tool.start(QStringLiteral(DAYHOC_TOOL),
               QStringList{"grades", "export", "--subject", subject, "--class", className, "--frames", "4", out});
    if (!tool.waitForFinished(60000))
        return {-1, QStringLiteral("the tool did not finish")};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

// The places of the students listed on each page of a report of fillClass's
// rows, each row checked on the way: its serial is its place, its code 5000 + place.
QList<QList<int>> placesOnPages(const QStringList &pages)
{
    // The multiline option lets ^ match at the start of each line and not just of the page. A line
    // such as "12  5012  Học sinh 0012" matches; headings, the chart and the student without
    // results do not, because they lack the serial, the code or the four digits.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+Học sinh (\\d{4})\\b"),
                                        QRegularExpression::MultilineOption);
    QList<QList<int>> places;
    for (const QString &page : pages) {
        // A page without rows still gets its empty list, so the index in the result stays the page
        // number.
        places.append(QList<int>());
        for (QRegularExpressionMatchIterator it = row.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int place = m.captured(3).toInt();
            // A wrong serial or code is recorded as -1, which no expected list contains, so the
            // comparison in the caller fails. Since the serial must equal the place, numbering has
            // to run on from page to page and not start again at 1.
            if (m.captured(1).toInt() != place || m.captured(2).toInt() != 5000 + place)
                places.last().append(-1);
            else
                places.last().append(place);
        }
    }
    return places;
}

// How many of fillClass's rows an A4 page holds, read from a report of several pages.
int rowsPerPage()
{
    static int rows = 0;
    if (rows == 0) {
        TempDatabase db;
        fillClass(db, 150);
        const QString out = QDir(db.folder()).filePath(QStringLiteral("lop.pdf"));
        if (exportWithTool(db, QStringLiteral("10B1"), out).exitCode == 0) {
            const QList<QList<int>> places = placesOnPages(pdfText(out).split(QLatin1Char('\f'), Qt::SkipEmptyParts));
            // With two pages the second might carry the chart alone, and the first need not be
            // full. With three or more, rows must have run on past the first page, so its count is
            // a full page's.
            if (places.size() > 2)
                rows = int(places.first().size());
        }
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, once for each row. The tests build their own folder or database, so they do not depend on
// their order; the measured page size is the one value kept between them.
class TestGradeReport : public QObject {
    Q_OBJECT

private slots:
    void pdfShowsNamesAndGrades()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bang.pdf"));
        // The first row's final grade is (7.25 + 8) / 2 = 7.625, exact in a float, so the expected
        // 7.63 shows that a half is rounded up. The second row has -1 for both results, and its
        // student must still be listed.
        ReportData data{subject, QStringLiteral("10A1"),
                        {reportRow(1001, QStringLiteral("Nguyễn Văn An"), 7.25f, 7.625f),
                         reportRow(1002, QStringLiteral("Trần Thị Bình"), -1, -1)},
                        GradeBands{}};
        WriteReportPdf(path, bundledA4(), data);
        const QString text = pdfText(path);
        for (const QString &expected :
             {QStringLiteral("BẢNG ĐIỂM TỔNG KẾT"), QStringLiteral("Môn: Tin học cơ sở"), QStringLiteral("Lớp: 10A1"),
              QStringLiteral("Nguyễn Văn An"), QStringLiteral("Trần Thị Bình"), QStringLiteral("7.25"),
              QStringLiteral("7.63"), QStringLiteral("Khá"), QStringLiteral("Chưa xếp loại"),
              QStringLiteral("Trang 1/1"), QStringLiteral("Xếp loại của lớp (2 học sinh)")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    }

    void scoreListsKeepTwoDigitScoresApart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        // Scores are stored two characters each, so "10109 " reads as 10, 10 and 9. Splitting at
        // blanks would give 10109 instead.
        QTest::newRow("tens among ones") << "5 9 10109 9 9 " << "5 9 10 10 9 9 9";
        QTest::newRow("all tens") << "101010" << "10 10 10";
        QTest::newRow("one score") << "7 " << "7";
        QTest::newRow("none") << "" << "";
    }

    // Follows one score list through three stages: the splitting itself, the text of the report
    // field, and the finished page.
    void scoreListsKeepTwoDigitScoresApart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        QCOMPARE(ReportScoreList(stored), printed);
        ReportRow row = reportRow(1001, QStringLiteral("Nguyễn Văn An"), 8, 8);
        row.coefficient1Scores = stored;
        QCOMPARE(ReportFieldText(row, QStringLiteral("Diem_he_so_1"), 1, bundledA4(), GradeBands{}), printed);
        // Every text contains the empty string, so looking for it on the page would prove nothing.
        if (printed.isEmpty())
            return;
        // The printed page shows the scores apart, in the column the heading names.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diem.pdf"));
        WriteReportPdf(path, bundledA4(), ReportData{subject, QStringLiteral("10A1"), {row}, GradeBands{}});
        const QString text = pdfText(path);
        QVERIFY2(text.contains(printed), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Điểm hệ số 1")));
    }

    void longClassesRepeatTheHeadingsOnEveryPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lop.pdf"));
        ReportData data{subject, QStringLiteral("10A1"), {}, GradeBands{}};
        // 120 rows are enough to fill more than two pages, so there is at least one page that is
        // neither first nor last.
        for (int i = 0; i < 120; ++i)
            data.rows.push_back(reportRow(2000 + i, QStringLiteral("Học sinh số %1").arg(i + 1), 6.5f, 7.f));
        WriteReportPdf(path, bundledA4(), data);
        const QStringList pages = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        const int count = int(pages.size());
        for (int p = 0; p < count; ++p) {
            QVERIFY(pages[p].contains(QStringLiteral("Môn: Tin học cơ sở")));
            QVERIFY(pages[p].contains(QStringLiteral("Trang %1/%2").arg(p + 1).arg(count)));
        }
        // The last page is left out, because it may hold the chart alone and then has no table to
        // head.
        for (int p = 0; p + 1 < count; ++p)
            QVERIFY(pages[p].contains(QStringLiteral("Họ và tên")));
        const QString all = pages.join(QString());
        // The blank after the 1 matters: without it "Học sinh số 10" would satisfy the check as
        // well.
        QVERIFY(all.contains(QStringLiteral("Học sinh số 1 ")));
        QVERIFY(all.contains(QStringLiteral("Học sinh số 120")));
    }

    // Goes the way a user does: the button opens a dialog, the dialog opens the preview, and the
    // preview's save action writes the file. The whole chain runs inside one click.
    void previewSavesThePdfOfTheClass()
    {
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        const QString path = QDir(t.db.folder()).filePath(QStringLiteral("lop 10A1.pdf"));
        // The chooser stands in for the file dialog and holds `path` by reference, so it must not
        // outlive this function.
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
        MessageScript messages;
        // Called for the windows that open during the click: the first branch fills in and
        // confirms the dialog, the second saves from the preview. It has to exist before the
        // click, since the click returns only when those windows are done.
        ModalScript script([](QWidget *w) {
            if (auto *dialog = qobject_cast<Frm_TL *>(w)) {
                dialog->Text1->setText(QStringLiteral("4"));
                dialog->Command1->click();
            } else if (w->objectName() == QLatin1String("Report1")) {
                w->findChild<QAction *>(QStringLiteral("SavePdf"))->trigger();
            }
        });
        t.w->Command2->click();
        // Cleared before the first check, because a failing QCOMPARE returns at once and would
        // leave the chooser pointing at a `path` that is gone.
        SaveFileName::setChooser({});
        QCOMPARE(messages.last().text, QStringLiteral("Đã lưu bảng điểm vào tệp %1").arg(path));
        const QString text = pdfText(path);
        // An: (6 + 16 + 7) / 4 = 7.25, final (7.25 + 8) / 2; Bình: 26 / 3, final (8.67 + 5) / 2.
        for (const QString &expected : {QStringLiteral("Nguyễn Văn An"), QStringLiteral("7.25"), QStringLiteral("7.63"),
                                        QStringLiteral("Trần Thị Bình"), QStringLiteral("8.67"), QStringLiteral("6.83")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    }

    void exportsKeepToneMarks_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("csv") << "bang.csv";
        QTest::newRow("xlsx") << "bang.xlsx";
        QTest::newRow("no suffix is a workbook") << "bang";
    }
    // Saves through the window's export button, with a name that is hard for both formats: letters
    // with tone marks, quotation marks and a comma.
    void exportsKeepToneMarks()
    {
        QFETCH(QString, fileName);
        GradeTable t;
        // The name is changed before the table is built, so the export has to carry it all the way
        // from the stored form.
        t.db.exec(QStringLiteral("UPDATE Hoc_sinh SET Ten_hoc_sinh = ? WHERE Ma_hoc_sinh = 1002"),
                  {Tcvn3::toStored(QStringLiteral("Đặng \"Ngọc\", Yến"))});
        Database::closeAll();
        t.build(subject, QStringLiteral("10A1"));
        const QString path = QDir(t.db.folder()).filePath(fileName);
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
        MessageScript messages;
        t.w->Command4->click();
        SaveFileName::setChooser({});
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        if (fileName.endsWith(QLatin1String(".csv"))) {
            const QStringList lines = csvLines(path);
            // Heading plus two students. This check stands before the indexing, because it ends
            // the test when there are fewer lines.
            QCOMPARE(lines.size(), 3);
            // "Hệ số " ends in a blank and is therefore quoted, while "ĐL  1" has blanks only
            // inside and is not.
            QVERIFY2(lines[0].startsWith(QStringLiteral("Mã HS,Họ & tên,\"Hệ số \",ĐL  1,Lần thi,")), qPrintable(lines[0]));
            QVERIFY(lines[0].endsWith(QStringLiteral("Điểm trung bình,Điểm thi,Điểm tổng kết,Xếp loại")));
            // Four groups of coefficient, score and attempt follow the name: 1,6,1, then 2,8,2,
            // then 1,7,1 and 1,8,1. The first three give (6 + 2 × 8 + 7) / 4 = 7.25, the last
            // score 8 is the final test, and (7.25 + 8) / 2 = 7.625 is written as 7.63.
            QCOMPARE(lines[1], QStringLiteral("1001,Nguyễn Văn An,1,6,1,2,8,2,1,7,1,1,8,1,7.25,8,7.63,Khá"));
            // In CSV a field with a comma or quotation marks is put in quotation marks and those
            // inside it are doubled, so "Ngọc" appears between pairs of them.
            QVERIFY2(lines[2].startsWith(QStringLiteral("1002,\"Đặng \"\"Ngọc\"\", Yến\",1,10,1")), qPrintable(lines[2]));
        } else {
            // A name without a suffix gets .xlsx added to it, so the file to open is not the one
            // the chooser returned.
            const QString workbook = fileName.endsWith(QLatin1String(".xlsx")) ? path : path + QStringLiteral(".xlsx");
            const QStringList strings = workbookStrings(workbook);
            QVERIFY2(strings.contains(QStringLiteral("Nguyễn Văn An")), qPrintable(strings.join(QLatin1Char('|'))));
            QVERIFY(strings.contains(QStringLiteral("Đặng \"Ngọc\", Yến")));
            QVERIFY(strings.contains(QStringLiteral("ĐL  4")));
            QVERIFY(strings.contains(QStringLiteral("Xếp loại")));
        }
    }

    void exportFailuresAndCancel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("boxes");
        QTest::newRow("cancelled") << "" << 0;
        QTest::newRow("a folder that does not exist, csv") << "/khong/co/bang.csv" << 1;
        QTest::newRow("a folder that does not exist, xlsx") << "/khong/co/bang.xlsx" << 1;
    }
    // Cancelling must pass silently, while a file that cannot be written must bring exactly one
    // error box that names the path.
    void exportFailuresAndCancel()
    {
        QFETCH(QString, path);
        QFETCH(int, boxes);
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
        MessageScript messages;
        t.w->Command4->click();
        SaveFileName::setChooser({});
        QCOMPARE(messages.count(), boxes);
        if (boxes) {
            QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
            QVERIFY2(messages.last().text.contains(path), qPrintable(messages.last().text));
        }
        // overrideCursor is null when no override is active, so a wait cursor left behind after a
        // failure or a cancel would be caught here.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void toolExports_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("csv") << "lop.csv" << QStringList{};
        QTest::newRow("xlsx") << "lop.xlsx" << QStringList{};
        // The paper and frame options are given along with the PDF; the other two rows leave both
        // to the tool's defaults.
        QTest::newRow("pdf on A3") << "lop.pdf" << QStringList{"--paper", "A3", "--frames", "4"};
    }
    void toolExports()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, extra);
        TempDatabase db;
        fill(db);
        const QString out = QDir(db.folder()).filePath(fileName);
        QProcess tool;
        tool.setWorkingDirectory(db.folder());
        // The options of the row go before the output file, which stays the last argument; its
        // suffix selects the format.
        tool.start(QStringLiteral(DAYHOC_TOOL), QStringList{"grades", "export", "--subject", subject, "--class", "10A1"}
                                                    << extra << out);
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        if (fileName.endsWith(QLatin1String(".csv"))) {
            const QStringList lines = csvLines(out);
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[1].startsWith(QStringLiteral("1001,Nguyễn Văn An,")));
            QVERIFY(lines[2].startsWith(QStringLiteral("1002,Trần Thị Bình,")));
        } else if (fileName.endsWith(QLatin1String(".xlsx"))) {
            QVERIFY(workbookStrings(out).contains(QStringLiteral("Trần Thị Bình")));
        } else {
            const QString text = pdfText(out);
            QVERIFY2(text.contains(QStringLiteral("Trần Thị Bình")) && text.contains(QStringLiteral("6.83")),
                     qPrintable(text));
        }
    }

    // The tool draws each page's rows as it draws the page: every student comes
    // once, in order, on the page the heights give, with the chart after the last.
    void toolPdfBreaksPagesBetweenRows_data()
    {
        // Sizes are relative to the measured page. If a page held 40 rows, 1 and -1 would mean 39
        // students, 1 and 1 would mean 41, and 2 and 0 would mean 80.
        QTest::addColumn<int>("fullPages"); // the class: fullPages × a page's rows + moreRows
        QTest::addColumn<int>("moreRows");
        QTest::addColumn<int>("unfit");     // the place of a student whose sums do not fit, or 0
        QTest::addColumn<int>("pages");     // 0: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one student") << 0 << 1 << 0 << 1 << "";
        // The rows fit on the first page but leave no room for the chart below them, hence two
        // pages. One row past a page also makes two, since the chart then fits under that single
        // row.
        QTest::newRow("a page but one row: the chart on a page of its own") << 1 << -1 << 0 << 2 << "";
        QTest::newRow("exactly one page") << 1 << 0 << 0 << 2 << "";
        QTest::newRow("one row past a page") << 1 << 1 << 0 << 2 << "";
        QTest::newRow("exactly two pages") << 2 << 0 << 0 << 3 << "";
        QTest::newRow("an empty class") << 0 << 0 << 0 << 0 << "Không có học sinh nào !";
        // -1 stands for the last student, whose place is known only once the page has been
        // measured. With 40 rows to a page that is place 41, so the bad row lies beyond a full
        // page of good ones.
        QTest::newRow("a student whose sums do not fit, first on the second page")
            << 1 << 1 << -1 << 0 << "Tổng hệ số của học sinh Học sinh %1 (mã %2) vượt quá 32767";
    }
    void toolPdfBreaksPagesBetweenRows()
    {
        QFETCH(int, fullPages);
        QFETCH(int, moreRows);
        QFETCH(int, unfit);
        QFETCH(int, pages);
        QFETCH(QString, refusal);
        const int perPage = rowsPerPage();
        // Stops here when the measurement failed and gave 0, as the class sizes below would then
        // mean nothing.
        QVERIFY2(perPage > 10, qPrintable(QString::number(perPage)));
        const int students = fullPages * perPage + moreRows;
        if (unfit < 0)
            unfit = students;
        TempDatabase db;
        fillClass(db, students, unfit);
        const QString out = QDir(db.folder()).filePath(QStringLiteral("lop 10B1.pdf"));
        const ToolRun run = exportWithTool(db, QStringLiteral("10B1"), out);
        if (pages == 0) {
            QCOMPARE(run.exitCode, 1);
            // The message about coefficients is completed with the padded place and the code, for
            // place 41 "0041" and 5041; the one for an empty class has no markers to fill.
            const QString expected = refusal.contains(QLatin1String("%1"))
                                         ? refusal.arg(unfit, 4, 10, QLatin1Char('0')).arg(5000 + unfit)
                                         : refusal;
            QVERIFY2(run.error.contains(expected), qPrintable(run.error));
            QVERIFY(!QFile::exists(out));
            // The pattern and the Hidden flag also find a half-written file under a temporary
            // name, so a refused export must leave nothing behind. The PDF used for measuring lies
            // in another database's folder and does not disturb this.
            QCOMPARE(QDir(db.folder()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden), QStringList{});
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.error));
        const QStringList text = pdfText(out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(text.size(), pages);
        const QList<QList<int>> places = placesOnPages(text);
        int next = 1;
        for (int p = 0; p < pages; ++p) {
            QList<int> expected;
            // `next` runs on across the pages, so a student missing, repeated or on the wrong page
            // breaks the comparison. With 40 rows to a page and 41 students, page one expects 1 to
            // 40 and page two just 41; with 40 students the second page expects an empty list.
            for (; next <= std::min(students, (p + 1) * perPage); ++next)
                expected << next;
            QCOMPARE(places[p], expected);
            QVERIFY(text[p].contains(QStringLiteral("Trang %1/%2").arg(p + 1).arg(pages)));
            // Compares two truths, so the chart must be on the last page and must be absent from
            // the others.
            QCOMPARE(text[p].contains(QStringLiteral("Xếp loại của lớp")), p + 1 == pages);
            QVERIFY(!text[p].contains(QStringLiteral("chưa học")));
        }
        QVERIFY(text.last().contains(QStringLiteral("Xếp loại của lớp (%1 học sinh)").arg(students)));
    }

    // Builds the demo database with the tool's own makedb from the data folder, then exports a
    // class without naming a frame count, so it covers the shipped data as well as the default.
    void demoClassHasFinishedTheSubject()
    {
        QTemporaryDir program;
        QProcess make;
        make.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"),
                                                 program.path()});
        QVERIFY(make.waitForFinished(120000));
        QCOMPARE(make.exitCode(), 0);
        for (const char *name : {"BangA4.rpt", "BangA3.rpt"})
            QVERIFY(QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/data/") + QLatin1String(name),
                                QDir(program.path()).filePath(QLatin1String(name))));
        const QString out = QDir(program.path()).filePath(QStringLiteral("10A1.pdf"));
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("grades"), QStringLiteral("export"), QStringLiteral("--database"),
                    QDir(program.path()).filePath(QStringLiteral("Database.mdb")), QStringLiteral("--subject"),
                    QStringLiteral("Tin học cơ sở"), QStringLiteral("--class"), QStringLiteral("10A1"), out});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        // Every student of the class has one entry per frame of the subject, so
        // the default frame count is the subject's and nobody is left unranked.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("check --frames")), false);
        // The summary goes to standard output and warnings to standard error, so the two streams
        // are checked apart.
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("10 students, 10 frames")));
        const QString text = pdfText(out);
        for (const QString &name : {QStringLiteral("Nguyễn Văn An"), QStringLiteral("Lý Mai Anh"), QStringLiteral("Đỗ Văn Ổn")})
            QVERIFY2(text.contains(name), qPrintable(text));
        // Only the chart names the band of students who do not qualify.
        QVERIFY2(text.count(QStringLiteral("Chưa xếp loại")) == 1, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Xếp loại của lớp (10 học sinh)")));
    }

    void toolFindsSubjectAndClassWhateverTheirSpelling()
    {
        TempDatabase db;
        fill(db);
        // "Hoà" is stored and "Hòa" is typed below: the same word with the tone mark on a
        // different vowel, so comparing the letters alone would not find the subject.
        db.insert(QStringLiteral("Mon"), {3, QStringLiteral("Hoà nhạc"), QVariant(), true, QVariant(), QVariant(), QVariant()});
        db.insert(QStringLiteral("Diem_mon_hoc"), {1002, 3, QVariant(), QStringLiteral("1_8_1")});
        Database::closeAll();
        const QString out = QDir(db.folder()).filePath(QStringLiteral("nhac.csv"));
        QProcess tool;
        tool.setWorkingDirectory(db.folder());
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   QStringList{"grades", "export", "--subject", "Hòa nhạc", "--class", "10a1", "--frames", "3", out});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        const QStringList lines = csvLines(out);
        // Heading plus one student: 1002 is the one given a result in this subject, and classmates
        // without one are left out.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("1002,Trần Thị Bình,")), qPrintable(lines[1]));
    }

    // A register written by an older program holds "10A1 " beside "10A1": one
    // class, and the subject is found however the teacher types it, unless two
    // subjects are alike but for case and blanks.
    void toolFindsEverySpellingOfTheClass_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("alike");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as stored") << subject << "10A1" << "" << "";
        QTest::newRow("small letters") << "tin học cơ sở" << "10A1" << "" << "";
        QTest::newRow("outer and doubled blanks") << " Tin  học cơ sở " << " 10a1 " << "" << "";
        // An exact match wins even though another subject differs from it only in case; the next
        // row types neither name exactly and must be refused.
        QTest::newRow("exactly one of two alike") << subject << "10A1 " << "TIN HỌC CƠ SỞ" << "";
        QTest::newRow("two alike")
            << "tin học cơ sở" << "10A1" << "TIN HỌC CƠ SỞ"
            << "dayhoc-tool: Tên \"tin học cơ sở\" ứng với hai môn học: \"Tin học cơ sở\" và \"TIN HỌC CƠ SỞ\" !\n";
    }

    void toolFindsEverySpellingOfTheClass()
    {
        QFETCH(QString, typed);
        QFETCH(QString, className);
        QFETCH(QString, alike);
        QFETCH(QString, refusal);
        TempDatabase db;
        fill(db);
        // This student's class is stored with a blank at the end, so the row shows up in the
        // export only if both spellings count as one class.
        db.insert(QStringLiteral("Hoc_sinh"), {1006, QStringLiteral("Vũ Thị Giang"), QStringLiteral("10A1 "), QVariant(), 0, 2026});
        db.insert(QStringLiteral("Diem_mon_hoc"), {1006, 1, QVariant(), QStringLiteral("1_9_1 1_9_1 1_9_1 1_9_1")});
        if (!alike.isEmpty())
            db.insert(QStringLiteral("Mon"), {3, alike, QVariant(), true, QVariant(), QVariant(), QVariant()});
        Database::closeAll();
        const QString out = QDir(db.folder()).filePath(QStringLiteral("10A1.csv"));
        QProcess tool;
        tool.setWorkingDirectory(db.folder());
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   QStringList{"grades", "export", "--subject", typed, "--class", className, "--frames", "4", out});
        QVERIFY(tool.waitForFinished(60000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        if (!refusal.isEmpty()) {
            QVERIFY2(err.endsWith(refusal), qPrintable(err));
            QCOMPARE(tool.exitCode(), 1);
            QVERIFY(!QFile::exists(out));
            return;
        }
        QVERIFY2(tool.exitCode() == 0, qPrintable(err));
        const QStringList lines = csvLines(out);
        // Heading plus three students, in order of code: the two of "10A1" and then 1006 from
        // "10A1 ".
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].startsWith(QStringLiteral("1001,Nguyễn Văn An,")), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("1002,Trần Thị Bình,")), qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith(QStringLiteral("1006,Vũ Thị Giang,")), qPrintable(lines[3]));
        // Read only: the register keeps what the older program stored.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Lop FROM Hoc_sinh WHERE Ma_hoc_sinh = 1006")).toString(),
                 QStringLiteral("10A1 "));
    }

    void toolRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The expected exit codes follow one rule: 1 when the arguments are well formed but the
        // database or its contents cannot serve them, 2 when the arguments themselves are not
        // acceptable.
        QTest::newRow("unknown subject") << QStringList{"--subject", "Sử", "--class", "10A1", "x.csv"} << 1
                                         << "Không có môn học này !";
        QTest::newRow("class with no results") << QStringList{"--subject", quotedSubject, "--class", "10A2", "x.csv"} << 1
                                               << "Không có học sinh nào !";
        QTest::newRow("class the register does not have")
            << QStringList{"--subject", subject, "--class", "10A9", "x.csv"} << 1 << "Không có lớp 10A9 !";
        QTest::newRow("missing database")
            << QStringList{"--database", "khong.mdb", "--subject", subject, "--class", "10A1", "x.csv"} << 1
            << "khong.mdb";
        QTest::newRow("unknown file kind") << QStringList{"--subject", subject, "--class", "10A1", "x.doc"} << 2
                                           << "usage";
        QTest::newRow("two frames are too few")
            << QStringList{"--subject", subject, "--class", "10A1", "--frames", "2", "x.csv"} << 2 << "usage";
        // 2000000000 still fits a 32-bit int, so it parses as a number and has to be refused by
        // its range.
        QTest::newRow("more frames than a 16-bit count")
            << QStringList{"--subject", subject, "--class", "10A1", "--frames", "2000000000", "x.csv"} << 2 << "usage";
        // Class 10A2 has no results in this subject either, as an earlier row shows, so the
        // expected message also fixes the order: the frame count is checked before the students.
        QTest::newRow("more frames than the subject has")
            << QStringList{"--subject", quotedSubject, "--class", "10A2", "--frames", "4", "x.csv"} << 2
            << "--frames 4: the subject has 3 frames";
    }
    void toolRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TempDatabase db;
        fill(db);
        // Gives subject 2 its three frames, the number quoted in the refusal of --frames 4.
        for (int frame = 1; frame <= 3; ++frame)
            db.exec(QStringLiteral("INSERT INTO Noi_dung VALUES (2, 1, 1, ?, 'L', NULL, NULL, 5, 1)"), {frame});
        Database::closeAll();
        QProcess tool;
        tool.setWorkingDirectory(db.folder());
        tool.start(QStringLiteral(DAYHOC_TOOL), QStringList{"grades", "export"} << args);
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), exitCode);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(QDir(db.folder()).filePath(QStringLiteral("x.csv"))));
    }
};

// The test class is declared in this source file, so the moc output has to be included below it;
// without that the class has no meta-object code and the program does not link.
QTEST_MAIN(TestGradeReport)
#include "tst_gradereport.moc"
