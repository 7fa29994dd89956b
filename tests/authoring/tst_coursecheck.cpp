/*
 * Tests the check of a subject for faults that would stop a student, at three levels: the check
 * function called directly, the command-line tool run as a separate process, and the window opened
 * from the main window. The three tests fill a fresh temporary database with fillCourse, whose
 * faulty subject must give the lines of expectedProblems in that order. The direct call and the
 * tool also run on a second subject that must give no problem. A change to the seeded rows
 * therefore has to be matched in expectedProblems and in the counts of 12 problems and 11 frames.
 */
#include "../browser/MainWindowFixture.h"

#include "CourseCheck.h"
#include "FrmTaoTen_MCM.h"
#include "Helpers.h"
#include "Frm_KiemTraMon.h"
#include "RecordCursor.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterBrowserWindows.h"

#include <QLabel>
#include <QProcess>

using namespace Fixture;

namespace {

const QString faulty = QStringLiteral("Môn kiểm tra");
const QString clean = QStringLiteral("Môn sạch");
const QString question = QStringLiteral("{\\rtf1 Câu hỏi: 1. có 2. không}");
const QString phrase = QStringLiteral("{\\rtf1 Lời}");

// Appends the test columns to the frame's four codes. The list is taken by value, so the caller's
// codes stay at four entries and can be used again. The first 1 is the test's number, which comes
// back in messages as "số 1".
void chooseTest(TempDatabase &db, QVariantList frame, const QVariant &question, int right, int points, bool inUse)
{
    db.insert(QStringLiteral("Chon_dung_135"),
              frame << 1 << question << QVariant() << QVariant() << right << points << inUse);
}

// A subject with one of each fault, and a clean one; co.bmp is in the program
// folder, mat.bmp and khongco.bmp are not.
void fillCourse(TempDatabase &db)
{
    const QVariant null;
    const QString here = QStringLiteral("C:\\Hinh\\co.bmp");
    const QString gone = QStringLiteral("C:\\Hinh\\mat.bmp");
    // Null pictures are no fault here: this subject has none and gets no line of its own, while
    // chapter 2 is reported for its Null name alone.
    db.insert(QStringLiteral("Mon"), {1, faulty, null, true, null, null, null});
    db.insert(QStringLiteral("Mon"), {2, clean, here, true, null, here, null});
    db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương 1"), here, null});
    db.insert(QStringLiteral("Chuong_bai"), {1, 2, null, null, null});
    db.insert(QStringLiteral("Chuong_bai"), {2, 3, QStringLiteral("Chương sạch"), null, null});
    db.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), QStringLiteral("C:\\Hinh\\khongco.bmp"), null});
    db.insert(QStringLiteral("Muc"), {1, 2, 2, QStringLiteral("Mục 2"), null, null});
    db.insert(QStringLiteral("Muc"), {2, 3, 3, QStringLiteral("Mục sạch"), null, null});
    struct Frame {
        int chapter, section, frame;
        QVariant name, picture, passMark, coefficient;
    };
    // Apart from the first, the frames carry one fault each, and the other values are chosen to
    // add no second line. Frame 3 has pass mark 1 because its test gives 1 point, and frame 7 asks
    // 9 where its one test gives 2.
    const Frame frames[] = {
        {1, 1, 1, QStringLiteral("Liều tốt"), here, 2, 1},
        {1, 1, 2, QStringLiteral("Liều không đề"), null, 2, 1},
        {1, 1, 3, QStringLiteral("Liều đề hỏng"), null, 1, 1},
        {1, 1, 4, QStringLiteral("Liều ghép"), null, 3, 1},
        {1, 1, 5, QStringLiteral("Liều không hệ số"), null, 2, null},
        {1, 1, 6, QStringLiteral("Liều không điểm đạt"), null, null, 1.5},
        {1, 1, 7, QStringLiteral("Liều điểm đạt cao"), null, 9, 1},
        {1, 1, 8, QStringLiteral("Liều hình mất"), gone, 2, 1},
        {1, 1, 9, QStringLiteral("Liều hệ số 0"), null, 2, 0},
        {1, 1, 10, QStringLiteral("Liều hệ số âm"), null, 2, -1},
        {2, 2, 1, null, null, 2, 1},
    };
    for (const Frame &f : frames) {
        const QVariantList codes{1, f.chapter, f.section, f.frame};
        db.insert(QStringLiteral("Noi_dung"), QVariantList(codes) << f.name << f.picture << null << f.passMark << f.coefficient);
        // The frame number alone picks the kind of test, so the unnamed frame 1 of chapter 2 falls
        // to the last branch and gets a sound test; its missing name stays its one fault. Frame 2
        // has a good test that is not in use, and frame 3 lacks the question and has 0 as the
        // right answer.
        if (f.frame == 2)
            chooseTest(db, codes, question, 1, 2, false);
        else if (f.frame == 3)
            chooseTest(db, codes, null, 0, 1, true);
        else if (f.frame == 4)
            db.insert(QStringLiteral("Ghep_doi_34"), QVariantList(codes) << 1 << here << gone << here << phrase << phrase
                                                                          << null << phrase << 1 << 1 << 1 << true);
        else
            chooseTest(db, codes, question, 1, 2, true);
    }
    db.insert(QStringLiteral("Noi_dung"), {2, 3, 3, 1, QStringLiteral("Liều sạch"), null, null, 2, 1});
    chooseTest(db, {2, 3, 3, 1}, question, 2, 2, true);
    writePicture(db.folder(), QStringLiteral("co.bmp"));
}

// The order is part of the expectation: the chapter's line, then the section's, then the frames in
// code order, with the frame of chapter 2 last. Two faults within one test share a line, joined by
// "; ", as for frames 3 and 4. That makes 1 chapter, 1 section and 10 frames, 12 lines in all.
const QStringList expectedProblems{
    "(chưa có tên): chưa có tên",
    "Chương 1 \\ Mục 1: không có tệp sơ đồ khongco.bmp trong thư mục chương trình",
    "Chương 1 \\ Mục 1 \\ Liều không đề: không có đề nào được sử dụng: học sinh không qua được liều này",
    "Chương 1 \\ Mục 1 \\ Liều đề hỏng: đề Chọn đúng 1-n số 1 không thể làm đúng: chưa có câu hỏi; câu đúng là 0",
    "Chương 1 \\ Mục 1 \\ Liều ghép: đề Ghép đôi 3-4 số 1 không thể làm đúng: không có tệp Hình 2 (mat.bmp); "
    "chưa có Lời 3",
    "Chương 1 \\ Mục 1 \\ Liều không hệ số: chưa có hệ số",
    "Chương 1 \\ Mục 1 \\ Liều không điểm đạt: chưa có điểm đạt",
    "Chương 1 \\ Mục 1 \\ Liều điểm đạt cao: điểm đạt 9 lớn hơn tổng điểm 2 của các đề đang dùng",
    "Chương 1 \\ Mục 1 \\ Liều hình mất: không có tệp hình mat.bmp trong thư mục chương trình",
    "Chương 1 \\ Mục 1 \\ Liều hệ số 0: hệ số 0 phải lớn hơn 0",
    "Chương 1 \\ Mục 1 \\ Liều hệ số âm: hệ số -1 phải lớn hơn 0",
    "(chưa có tên) \\ Mục 2 \\ (chưa có tên): chưa có tên",
};

// Reads the subject's tree from the current database and checks it against the files in the
// program folder, so a TempDatabase must be set up and filled before the call.
QStringList problemLines(qint16 subject)
{
    RecordCursor cursor;
    QStringList lines;
    for (const CourseProblem &p : CheckCourse(ReadSubjectOutline(cursor, AppState.DatabaseName, subject), MissingFromFolder(ProgramFolder())))
        lines << ProblemLine(p);
    return lines;
}

QListWidgetItem *lineOf(Frm_KiemTraMon *check, const QString &start)
{
    for (int i = 0; i < check->List1->count(); ++i) {
        if (check->List1->item(i)->text().startsWith(start))
            return check->List1->item(i);
    }
    return nullptr;
}

} // namespace

class TestCourseCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterBrowserWindows();
        RegisterAuthoringWindows();
    }

    // The second subject guards against false alarms: its chapter, section and frame have no
    // pictures, and still the list must be empty.
    void eachFaultFoundOnceAndNamed()
    {
        TempDatabase db;
        fillCourse(db);
        QCOMPARE(problemLines(1), expectedProblems);
        QCOMPARE(problemLines(2), QStringList());
        Database::closeAll();
    }

    // The exit code is 1 when problems are found and 0 when there are none. The 11 frames are the
    // ten of Mục 1 and the unnamed one of Mục 2.
    void toolReportsTheSubject_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("faults") << faulty << 1 << QStringLiteral("Môn kiểm tra: 12 problem(s) in 11 frames");
        QTest::newRow("clean") << clean << 0 << QStringLiteral("Môn sạch: 1 frames, nothing stops a student");
    }
    void toolReportsTheSubject()
    {
        QFETCH(QString, subject);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        TempDatabase db;
        fillCourse(db);
        // The tool opens the same database from its own process, so the connections used for
        // filling it are closed first.
        Database::closeAll();
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("check"), QStringLiteral("--subject"), subject, db.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), exitCode);
        // Skipping empty parts drops the piece after the last newline, so the list holds the
        // summary line followed by the problem lines.
        const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), firstLine);
        // Past the summary line the tool indents its problems. The replacement removes every pair
        // of spaces, not just leading ones, so an expected line may not contain two spaces in a
        // row.
        if (exitCode == 1)
            QCOMPARE(lines.mid(1).replaceInStrings(QStringLiteral("  "), QString()), expectedProblems);
    }

    // From the main window's tool strip, and a double-click on a line opens its node.
    void windowOpensTheNode()
    {
        MainWindow m(false);
        fillCourse(m.db);
        Database::closeAll();
        // The rows were added after the main window was built, so its subject list is emptied and
        // filled again before a subject is opened from it.
        m.w->ClearHierarchyList(1);
        m.w->FillHierarchyList(1);
        QVERIFY(!m.w->SSC_KiemTra->isEnabled());
        m.openSubject(faulty, QString());
        QVERIFY(m.w->SSC_KiemTra->isEnabled());
        QCOMPARE(m.w->SSC_KiemTra->accessibleName(), QStringLiteral("Kiểm tra môn học"));
        m.w->SSC_KiemTra->click();
        auto *check = Windows::find<Frm_KiemTraMon>();
        QVERIFY(check && check->isVisible());
        QCOMPARE(check->windowTitle(), QStringLiteral("Kiểm tra môn học"));
        QCOMPARE(check->List1->count(), int(expectedProblems.size()));
        QVERIFY(check->Label1->text().contains(QStringLiteral("12 điều cần sửa")));

        struct Case {
            QString line;
            QString editorName;
        };
        // One frame and one section, to reach nodes at two depths. The colon in the second start
        // ends the path at the section, so no frame below it can match.
        const Case cases[] = {{QStringLiteral("Chương 1 \\ Mục 1 \\ Liều đề hỏng"), QStringLiteral("Liều đề hỏng")},
                              {QStringLiteral("Chương 1 \\ Mục 1:"), QStringLiteral("Mục 1")}};
        for (const Case &c : cases) {
            QString opened;
            // The placeholder matches no node name, so the comparison below fails if the name
            // editor never appears.
            QString name = QStringLiteral("?");
            // The editor is closed from within the script because it is modal: the signal emitted
            // below returns once the dialog has ended.
            ModalScript script([&](QWidget *w) {
                opened = w->objectName();
                if (auto *editor = qobject_cast<FrmTaoTen_MCM *>(w)) {
                    name = editor->Text_name->text();
                    editor->close();
                }
            });
            QListWidgetItem *item = lineOf(check, c.line);
            QVERIFY2(item, qPrintable(c.line));
            emit check->List1->itemActivated(item);
            settle();
            QCOMPARE(opened, QStringLiteral("FrmTaoTen_MCM"));
            QCOMPARE(name, c.editorName);
        }

        // A node without a name cannot be chosen in the lists, and in study mode
        // the lists are not the subject's: nothing opens, and the teacher is told.
        const QString refusal = QStringLiteral("Không mở được nơi này từ các danh sách của cửa sổ chính: bạn hãy chọn môn này trong \"Soạn bài\" "
                                               "(một nút chưa có tên thì không chọn được trong danh sách).");
        // The scripts are made anew in each pass, so the message count starts at 0 and must reach
        // exactly 1. The second pass uses the section line that opened its editor above, which
        // leaves study mode as the reason for the refusal.
        for (bool studying : {false, true}) {
            MessageScript messages;
            ModalScript none([](QWidget *w) { QFAIL(qPrintable(w->objectName())); });
            if (studying)
                m.study();
            emit check->List1->itemActivated(lineOf(check, studying ? QStringLiteral("Chương 1") : QStringLiteral("(chưa có tên) \\ Mục 2")));
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().text, refusal);
        }
    }
};

QTEST_MAIN(TestCourseCheck)
#include "tst_coursecheck.moc"
