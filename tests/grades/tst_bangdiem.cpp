/*
 * Tests the grade table window from loading to printing and closing. Apart from the test that
 * starts at the main window, the tests open it through GradeTable over a fresh filled database,
 * drive it by its boxes and buttons, and read back the grid, the labels, the recorded messages and
 * the scratch table Diem_TG. Printing passes through two modal windows, the frame-count dialog and
 * the report preview, so a PrintScript and a MessageScript have to exist before the print button
 * is clicked. The dialog's answer travels through the global AppState, which GradeTable resets
 * when it is destroyed.
 */
#include "GradesFixture.h"
#include "Store.h"

#include "FrmMain.h"
#include "Frm_TL.h"
#include "GradeChart.h"
#include "RegisterBrowserWindows.h"
#include "Twips.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace Fixture;

namespace {

// How the teacher answers the frame-count dialog: a typed count, the paper, and
// whether to leave by "Đồng ý", "Huỷ" or the close box.
struct Answer {
    // Kept as text, not a number, so that a test can type what the dialog must refuse: an empty
    // box or "3,5".
    QString count;
    bool a3 = false;
    enum Leave { Accept, Cancel, CloseBox } leave = Accept;
};

// Drives Frm_TL with the answers in turn and looks at the report preview.
class PrintScript {
public:
    // The answers are copied into the callback, which is mutable so that it can use them up one by
    // one. It also holds this, so a PrintScript must stay where it was built while the script is
    // active.
    explicit PrintScript(QList<Answer> answers)
        : m_script([this, answers](QWidget *w) mutable {
              // The object name decides the static_cast below, so a window that took over one of
              // these two names with another class would break the script.
              if (w->objectName() == QLatin1String("Frm_TL")) {
                  auto *dialog = static_cast<Frm_TL *>(w);
                  dialogTitle = dialog->windowTitle();
                  // Paper and offered count are read before the first answer overwrites them, so
                  // they show what the dialog itself proposed.
                  a4SelectedAtLoad = dialog->Option1->isChecked();
                  offered = dialog->Text1->text();
                  // A refused answer leaves the dialog visible and the next one is tried; an
                  // accepted or cancelled one hides it and ends the loop. A list that ends in a
                  // refusal would leave the dialog open, so the refusal tests finish with
                  // Answer::Cancel.
                  while (!answers.isEmpty() && dialog->isVisible()) {
                      const Answer a = answers.takeFirst();
                      dialog->Text1->setText(a.count);
                      (a.a3 ? dialog->Option2 : dialog->Option1)->setChecked(true);
                      if (a.leave == Answer::Accept)
                          dialog->Command1->click();
                      else if (a.leave == Answer::Cancel)
                          dialog->Command2->click();
                      else
                          dialog->close();
                      // One entry per answer given: true means the dialog refused it and stayed.
                      // Answers "2", "" and then Cancel give true, true, false.
                      stillOpen << dialog->isVisible();
                  }
              } else if (w->objectName() == QLatin1String("Report1")) {
                  auto *preview = static_cast<QPrintPreviewDialog *>(w);
                  previewTitle = preview->windowTitle();
                  // Taken from the printer behind the preview, so it is the paper the report is
                  // really laid out on and not merely the option chosen in the dialog.
                  paper = preview->printer()->pageLayout().pageSize().id();
                  pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
                  // The search goes through all levels of children, so the line edit inside an
                  // editable combo box is checked as well. Class names are collected instead of a
                  // count so that a failed comparison tells which kind of field lacks a name.
                  for (QWidget *field : preview->findChildren<QWidget *>())
                      if ((qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field))
                          && field->accessibleName().isEmpty())
                          unnamedFields << field->metaObject()->className();
                  // Runs last and while the preview is still open, which is the one moment a test
                  // can look at the database in the middle of a print.
                  if (onPreview)
                      onPreview(preview);
              }
          })
    {
    }

    QString dialogTitle;
    bool a4SelectedAtLoad = false;
    QString offered;
    QList<bool> stillOpen;
    // Stays empty when no preview opens; the tests of cancelling, refusal and failure rely on
    // that.
    QString previewTitle;
    // Neither A4 nor A3, so a comparison with either fails if the preview was never reached.
    QPageSize::PageSizeId paper = QPageSize::Custom;
    int pages = 0;
    QStringList unnamedFields; // the preview's zoom and page fields need names
    std::function<void(QPrintPreviewDialog *)> onPreview;

private:
    // Declared last so that it is built after the fields its callback writes to and destroyed
    // before them.
    ModalScript m_script;
};

} // namespace

// Qt Test runs each private slot as a test and takes a slot ending in _data as the rows for the
// slot of the same name. A new GradeTable per test or row keeps them independent: its destructor
// closes the windows and connections and puts AppState back to its defaults.
class TestBangDiem : public QObject {
    Q_OBJECT

private slots:
    void loading()
    {
        GradeTable t;
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Bảng điểm học sinh"));
        QVERIFY(t.w->windowState() & Qt::WindowMaximized);
        QVERIFY(!(t.w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(t.w->Combo1->currentText(), subject);
        QCOMPARE(t.w->Combo1->count(), 2);
        QCOMPARE(t.w->Combo1->itemText(1), quotedSubject);
        // A student without a class shows as a single blank in the class list.
        QCOMPARE(t.w->Combo2->currentText(), QStringLiteral("10A1"));
        QStringList classes;
        for (int i = 0; i < t.w->Combo2->count(); ++i)
            classes << t.w->Combo2->itemText(i);
        QCOMPARE(classes, (QStringList{"10A1", "10A2", " "}));
        QCOMPARE(t.headings(), (QStringList{"Mã HS", "Họ & tên"}));
        // Widths are given in twips, 1440 to the inch: 900 is 0.625 inch, or 60 pixels at 96 dots
        // per inch. Converting here keeps the check valid on other screen resolutions.
        QCOMPARE(t.w->Grid->columnWidth(0), Twips::toPixels(900));
        QCOMPARE(t.w->Grid->columnWidth(1), Twips::toPixels(2000));
        // Nothing can be printed until a grid has been built; build() checks that the button then
        // comes on.
        QVERIFY(!t.w->Command2->isEnabled());
        QCOMPARE(t.w->Command1->text(), QStringLiteral("In ra màn hình"));
        QCOMPARE(t.w->Command2->text(), QStringLiteral("In đến máy in"));
        QCOMPARE(t.w->Command3->text(), QStringLiteral("Đóng"));
        for (QWidget *c : std::initializer_list<QWidget *>{t.w->Combo1, t.w->Combo2, t.w->Grid, t.w->Chart})
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }

    void build()
    {
        GradeTable t;
        MessageScript messages;
        t.build(subject, QStringLiteral("10A1"));
        QCOMPARE(messages.count(), 0);
        // Cường has no results for the subject and is not listed.
        QCOMPARE(t.grid().rowCount(), 2);
        QCOMPARE(t.cell(0, 0), QStringLiteral("1001"));
        QCOMPARE(t.cell(0, 1), QStringLiteral("Nguyễn Văn An"));
        QCOMPARE(t.cell(1, 1), QStringLiteral("Trần Thị Bình"));
        QStringList firstRow;
        // Columns 0 and 1 hold the code and the name. Each entry of the results text then fills
        // three columns, coefficient, score and attempt, so An's four entries take columns 2 to 13
        // and "2_8_2" lands in columns 5 to 7.
        for (int c = 2; c < 14; ++c)
            firstRow << t.cell(0, c);
        QCOMPARE(firstRow, (QStringList{"1", "6", "1", "2", "8", "2", "1", "7", "1", "1", "8", "1"}));
        QCOMPARE(t.headings().mid(2, 4), (QStringList{"Hệ số ", "ĐL  1", "Lần thi", "Hệ số "}));
        QCOMPARE(t.headings().size(), 2 + 12);
        QCOMPARE(t.headings().last(), QStringLiteral("Lần thi"));
        QVERIFY(t.w->Command2->isEnabled());
        QVERIFY(t.w->Command4->isEnabled());
        // The chart counts both students with four frames: 7.625 and 6.83 are Khá.
        QCOMPARE(t.w->Chart->spread().counts[1], 2);
        // A null override cursor means that the wait cursor, if one was set, has been taken off
        // again. The refusal and failure tests repeat the check because those paths leave early.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The score a web package gives an LMS, for the student the teacher is on:
    // the frames' coefficients weigh the share of their tests' points.
    void lmsScoreOfTheCurrentStudent()
    {
        GradeTable t;
        const QVariant null;
        t.db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương 1"), null, null});
        t.db.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), null, null});
        // The same coefficients as in An's results text but not as in Bình's, which has 1
        // throughout; the second student therefore shows which source is used.
        const int coefficients[] = {1, 2, 1, 1};
        for (int k = 1; k <= 4; ++k) {
            t.db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, k, QStringLiteral("Liều %1").arg(k), null, null, 5, coefficients[k - 1]});
            t.db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, k, 1, null, null, null, 1, 10, -1});
        }
        Database::closeAll();
        t.build(subject, QStringLiteral("10A1"));
        // An: 6 + 2 x 8 + 7 + 8 of 10 + 2 x 10 + 10 + 10.
        QCOMPARE(t.w->Lbl_DiemLMS->text(), QStringLiteral("Điểm trên LMS (gói web) của Nguyễn Văn An: 74 / 100"));
        t.w->Grid->setFocus();
        // Moves the current row from An to Bình without a new build, so the label has to follow
        // the selection. With the frames' coefficients Bình has 10 + 2 x 7 + 9 + 5 = 38 of 50,
        // which is 76; with those in the text it would be 31 of 40, or 77.5.
        QTest::keyClick(t.w->Grid, Qt::Key_Down);
        // Bình: the frames' coefficients weigh, not the ones in the text.
        QCOMPARE(t.w->Lbl_DiemLMS->text(), QStringLiteral("Điểm trên LMS (gói web) của Trần Thị Bình: 76 / 100"));
        QCOMPARE(t.w->Lbl_DiemLMS->accessibleName(), QStringLiteral("Điểm trên LMS"));
    }

    // A result recorded while the table is open shows when it next paints.
    void resultsRecordedMeanwhileShow()
    {
        GradeTable t;
        MessageScript messages;
        t.build(subject, QStringLiteral("10A1"));
        QCOMPARE(t.grid().rowCount(), 2);
        // Student 1003 is Cường, who had no results and so no row. The write goes through Store
        // instead of the fixture's own insert, and no button is clicked afterwards: the table has
        // to pick up the change by itself.
        Store::of(t.db.path()).run(QStringLiteral("results.record"), [](Writes &w) {
            w.exec(QStringLiteral("Diem_mon_hoc"),
                   QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Ket_qua) VALUES (1003, 1, '1_9_1')"));
        });
        // Retries while events are processed, because the new row arrives with a later paint and
        // not during the write. A plain QCOMPARE would look too early.
        QTRY_COMPARE(t.grid().rowCount(), 3);
        QCOMPARE(t.cell(2, 1), QStringLiteral("Lê Hoàng Cường"));
        QCOMPARE(messages.count(), 0);
    }

    void buildWithoutClass()
    {
        // Đức's text is "1_5_1 1__1 1_6_1". The second entry starts at column 5, so its missing
        // score is column 6, and the attempt must stay in column 7 and not slide left.
        GradeTable t;
        t.build(subject, QStringLiteral(" "));
        QCOMPARE(t.grid().rowCount(), 1);
        QCOMPARE(t.cell(0, 1), QStringLiteral("Hoàng Văn Đức"));
        // Two separators in a row leave one empty cell.
        QCOMPARE(t.cell(0, 5), QStringLiteral("1"));
        QCOMPARE(t.cell(0, 6), QString());
        QCOMPARE(t.cell(0, 7), QStringLiteral("1"));
    }

    // A subject typed in the box is found as the register names it, or alike but
    // for case and blanks; an older file's "10A1 " is listed once, as 10A1, and
    // its students are in the table.
    void typedNamesOfAnOlderFile_data()
    {
        QTest::addColumn<QString>("typed");
        // A second subject to add, named like the first but for case; empty adds none. An empty
        // refusal means that the table is expected to build.
        QTest::addColumn<QString>("alike");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as listed") << subject << "" << "";
        QTest::newRow("small letters and blanks") << " tin học  cơ sở" << "" << "";
        // An exact match wins over a merely similar one, so this name is not ambiguous although
        // two subjects are alike. The next row types a form equal to neither and has to be
        // refused.
        QTest::newRow("the listed one of two alike") << subject << "TIN HỌC CƠ SỞ" << "";
        QTest::newRow("two alike") << "tin học cơ sở" << "TIN HỌC CƠ SỞ"
                                   << "Tên \"tin học cơ sở\" ứng với hai môn học: \"Tin học cơ sở\" và \"TIN HỌC CƠ SỞ\" !";
    }
    void typedNamesOfAnOlderFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, alike);
        QFETCH(QString, refusal);
        // Added through the callback because the subject and class lists are checked as the window
        // loads them; rows inserted after the constructor would come too late for that.
        GradeTable t([&](TempDatabase &db) {
            db.insert(QStringLiteral("Hoc_sinh"), {1006, QStringLiteral("Vũ Thị Giang"), QStringLiteral("10A1 "), QVariant(), 0, 2026});
            db.insert(QStringLiteral("Diem_mon_hoc"), {1006, 1, QVariant(), QStringLiteral("1_9_1")});
            if (!alike.isEmpty())
                db.insert(QStringLiteral("Mon"), {3, alike, QVariant(), true, QVariant(), QVariant(), QVariant()});
        });
        QStringList classes;
        for (int i = 0; i < t.w->Combo2->count(); ++i)
            classes << t.w->Combo2->itemText(i);
        QCOMPARE(classes, (QStringList{QStringLiteral("10A1"), QStringLiteral("10A2"), QStringLiteral(" ")}));
        MessageScript messages;
        t.build(typed, QStringLiteral("10A1"));
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
            // Only the first line is compared, up to its line break; the message goes on after it.
            QVERIFY2(messages.last().text.startsWith(refusal + QLatin1Char('\n')), qPrintable(messages.last().text));
            QCOMPARE(t.grid().rowCount(), 0);
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            return;
        }
        QCOMPARE(messages.count(), 0);
        // An and Bình from "10A1" and Giang from "10A1 ", all found under the one listed class.
        QCOMPARE(t.grid().rowCount(), 3);
        QCOMPARE(t.cell(2, 1), QStringLiteral("Vũ Thị Giang"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("subjectName");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("printEnabled");
        QTest::newRow("unknown subject leaves the print button as it was")
            << "Tin học" << "10A1" << "Thông báo'" << "Không có môn học này !" << true;
        QTest::newRow("a subject name is matched whole, quotes and all")
            << "Toán 'đại" << "10A1" << "Thông báo'" << "Không có môn học này !" << true;
        // The subject and the class both exist, but the only result in the quoted subject belongs
        // to An of 10A1, so the join of the two is empty.
        QTest::newRow("a class with no results disables printing")
            << quotedSubject << "10A2" << "Thông báo" << "Không có học sinh nào !" << false;
        QTest::newRow("an unknown class disables printing")
            << subject << "12C" << "Thông báo" << "Không có học sinh nào !" << false;
    }
    void refusals()
    {
        QFETCH(QString, subjectName);
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, printEnabled);
        GradeTable t;
        // A successful build first, so that there are rows to clear and the print button is on.
        // Without it, "left as it was" could not be told from "disabled".
        t.build(subject, QStringLiteral("10A1"));
        MessageScript messages;
        t.build(subjectName, className);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, title);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        QCOMPARE(t.grid().rowCount(), 0);
        QCOMPARE(t.w->Command2->isEnabled(), printEnabled);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void printThroughThePreview_data()
    {
        QTest::addColumn<bool>("a3");
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        // The notes beside the options are advice: the paper is the one selected.
        QTest::newRow("A4") << false << QPageSize::A4;
        QTest::newRow("A3 whatever the frame count") << true << QPageSize::A3;
    }
    void printThroughThePreview()
    {
        QFETCH(bool, a3);
        QFETCH(QPageSize::PageSizeId, paper);
        GradeTable t;
        // A leftover row for the same subject and class, as an interrupted print might leave; it
        // must neither survive nor be added to.
        t.db.insert(QStringLiteral("Diem_TG"), {9, QStringLiteral("cũ"), QVariant(), QVariant(), 1.0, QStringLiteral(" 1"),
                                                1.0, subject, QStringLiteral("10A1")});
        // The subject has four frames (another subject's frame does not count).
        for (int frame = 1; frame <= 4; ++frame)
            t.db.insert(QStringLiteral("Noi_dung"), {1, 1, 0, frame, QStringLiteral("Liều"), QVariant(), QVariant(), 5, 1});
        // If frames were counted over all subjects, the dialog would offer 5 instead of 4.
        t.db.insert(QStringLiteral("Noi_dung"), {2, 1, 0, 1, QStringLiteral("Liều"), QVariant(), QVariant(), 5, 1});
        Database::closeAll();
        t.build(subject, QStringLiteral("10A1"));
        MessageScript messages;
        PrintScript print({Answer{QStringLiteral("4"), a3}});
        // Starts at -1 so that the comparison with 0 fails if the preview callback never runs.
        int rowsDuringPreview = -1;
        print.onPreview = [&](QPrintPreviewDialog *) { rowsDuringPreview = scratchRows(t.db); };
        // Returns only after the dialog and the preview have closed, so everything checked below
        // is the state after the whole print.
        t.w->Command2->click();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(print.dialogTitle, QStringLiteral("Cho số liều"));
        QVERIFY(print.a4SelectedAtLoad);
        QCOMPARE(print.offered, QStringLiteral("4"));
        QCOMPARE(print.stillOpen, QList<bool>{false});
        QCOMPARE(AppState.ReportFrameCount, 4);
        // The dialog hands over the paper as a number: 1 for A4, 2 for A3.
        QCOMPARE(AppState.ReportPaper, a3 ? 2 : 1);
        QCOMPARE(print.previewTitle, QStringLiteral("In đến máy in"));
        QCOMPARE(print.paper, paper);
        QVERIFY(print.pages >= 1);
        QCOMPARE(print.unnamedFields, QStringList{});
        // The scratch table, stale row and all, is empty before and after.
        QCOMPARE(rowsDuringPreview, 0);
        QCOMPARE(scratchRows(t.db), 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void cancelling_data()
    {
        QTest::addColumn<int>("leave");
        QTest::newRow("Huỷ") << int(Answer::Cancel);
        QTest::newRow("the close box counts as Huỷ") << int(Answer::CloseBox);
    }
    void cancelling()
    {
        QFETCH(int, leave);
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        AppState.ReportFrameCount = 4; // an earlier answer must not be reused
        MessageScript messages;
        // The count typed is a valid one, so only the way of leaving can stop the print.
        PrintScript print({Answer{QStringLiteral("4"), false, Answer::Leave(leave)}});
        t.w->Command2->click();
        // -1 marks a dialog left without an answer. If the earlier 4 remained, the caller could
        // not tell Huỷ from a confirmed count.
        QCOMPARE(AppState.ReportFrameCount, -1);
        QCOMPARE(print.previewTitle, QString());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(scratchRows(t.db), 0);
    }

    void frameCountOfTwoOrLessIsRefused()
    {
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        MessageScript messages;
        // An empty box is read as 0 and refused like the 2. The last answer has an empty box too,
        // but Huỷ does not check it, so there are two messages and not three.
        PrintScript print({Answer{QStringLiteral("2")}, Answer{QString()}, Answer{QString(), false, Answer::Cancel}});
        t.w->Command2->click();
        QCOMPARE(print.stillOpen, (QList<bool>{true, true, false}));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(messages.shown[0].text, QStringLiteral("Tổng liều không thể là  : 2"));
        QCOMPARE(messages.shown[1].text, QStringLiteral("Tổng liều không thể là  : 0"));
        QCOMPARE(print.previewTitle, QString());
    }

    // A fraction of frames is refused, naming the box; the question stays.
    void fractionOfFramesIsRefused()
    {
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        MessageScript messages;
        // The comma is the decimal sign here. The value must be refused and not rounded to 3 or 4,
        // both of which would be accepted counts.
        PrintScript print({Answer{QStringLiteral("3,5")}, Answer{QString(), false, Answer::Cancel}});
        t.w->Command2->click();
        QCOMPARE(print.stillOpen, (QList<bool>{true, false}));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.shown[0].title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(messages.shown[0].text.startsWith(QStringLiteral("Ô \"số liều\" cần một số nguyên, không nhận 3,5")),
                 qPrintable(messages.shown[0].text));
        QCOMPARE(print.previewTitle, QString());
    }

    void frameCountQuestion_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("previewed");
        // Đức's three entries include one with an empty score; it still counts as an entry, so 3
        // agrees with the text and no question is asked.
        QTest::newRow("every student has exactly three entries") << " " << false << true << true;
        QTest::newRow("four entries for three frames, Yes") << "10A1" << true << true << true;
        QTest::newRow("four entries for three frames, No") << "10A1" << true << false << false;
    }
    void frameCountQuestion()
    {
        QFETCH(QString, className);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        QFETCH(bool, previewed);
        GradeTable t;
        // Put in for each row, so the final check also shows that answering No, which stops before
        // the preview, still empties the scratch table.
        t.db.insert(QStringLiteral("Diem_TG"), {9, QStringLiteral("cũ"), QVariant(), QVariant(), 1.0, QStringLiteral(" 1"),
                                                1.0, subject, className});
        Database::closeAll();
        t.build(subject, className);
        MessageScript messages;
        // Queued even for the row where nothing is asked; there the message count of 0 shows that
        // it was not used.
        messages.answers << (yes ? Messages::Answer::Yes : Messages::Answer::No);
        PrintScript print({Answer{QStringLiteral("3")}});
        t.w->Command2->click();
        QCOMPARE(messages.count(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(messages.last().title, QStringLiteral("Có thể tổng lều sai"));
            QCOMPARE(messages.last().text,
                     QStringLiteral("Bạn hãy kiểm tra lại tổng số liều nếu đúng rồi chọn Có không đúng bạn hãy chọn Không "));
            QCOMPARE(messages.last().buttons, Messages::Buttons::YesNo);
            QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        }
        QCOMPARE(print.previewTitle.isEmpty(), !previewed);
        QCOMPARE(scratchRows(t.db), 0);
    }

    void failuresLeaveTheScratchTableEmpty_data()
    {
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<QString>("inText");
        QTest::newRow("a weighted sum beyond 32767 names the student") << true << "Trần Thị Bình";
        QTest::newRow("a missing report definition") << false << "BangA4.rpt";
    }
    void failuresLeaveTheScratchTableEmpty()
    {
        QFETCH(bool, overflow);
        QFETCH(QString, inText);
        GradeTable t;
        // 300 x 200 + 5 + 5 = 60010, beyond the 32767 a signed 16-bit number can hold. The update
        // touches Bình alone, so the message has to name the right student and not the first in
        // the list.
        if (overflow)
            t.db.exec(QStringLiteral("UPDATE Diem_mon_hoc SET Ket_qua = '300_200_1 1_5_1 1_5_1' WHERE Ma_hoc_sinh = 1002"));
        else
            QVERIFY(QFile::remove(QDir(t.db.folder()).filePath(QStringLiteral("BangA4.rpt"))));
        Database::closeAll();
        t.build(subject, QStringLiteral("10A1"));
        MessageScript messages;
        // Three is typed while An has four entries, so the question about the count comes first
        // and needs a Yes to get as far as the failure. That is also why the error is looked for
        // in the last message.
        messages.answers << Messages::Answer::Yes;
        PrintScript print({Answer{QStringLiteral("3")}});
        t.w->Command2->click();
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(messages.last().text.contains(inText), qPrintable(messages.last().text));
        QCOMPARE(print.previewTitle, QString());
        QCOMPARE(scratchRows(t.db), 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void copyTheSelectedCells()
    {
        GradeTable t;
        t.build(subject, QStringLiteral("10A1"));
        // Two rows by four columns. Cells are joined by tabs and rows by a line break, with none
        // after the last row, so the text pastes into a spreadsheet as the same block.
        t.w->Grid->selectionModel()->select(QItemSelection(t.grid().index(0, 0), t.grid().index(1, 3)),
                                            QItemSelectionModel::Select);
        auto *copy = t.w->Grid->findChild<QAction *>(QStringLiteral("CopyCells"));
        QCOMPARE(copy->shortcut(), QKeySequence(QKeySequence::Copy));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("1001\tNguyễn Văn An\t1\t6\n1002\tTrần Thị Bình\t1\t10"));
    }

    // Does without GradeTable because the grade window must be opened by the main window's button,
    // not by the fixture; it therefore has to close the windows and connections itself at the end.
    void mainWindowReachesTheGradeTable()
    {
        TempDatabase db;
        RegisterBrowserWindows();
        RegisterGradesWindows();
        auto *main = qobject_cast<FrmMain *>(Windows::touch(QStringLiteral("FrmMain")));
        main->show();
        QStringList opened;
        {
            // The inner block ends the script before Windows::closeAll() runs, so only windows
            // opened by the click are recorded.
            ModalScript script([&](QWidget *w) { opened << w->objectName(); });
            auto *button = main->findChild<QToolButton *>(QStringLiteral("Diem"));
            QVERIFY(button);
            // click() does nothing on a disabled button, so it is enabled by hand; the test is
            // about where the button leads, not when it is available.
            button->setEnabled(true);
            button->click();
        }
        QCOMPARE(opened, QStringList{"BangDiem"});
        Windows::closeAll();
        Database::closeAll();
    }

    void closeUnloads()
    {
        GradeTable t;
        t.w->Command3->click();
        // A window deleted with deleteLater() goes only when its deferred delete event is handled,
        // and no event loop runs here to do it. Afterwards t.w must not be used; the fixture's
        // destructor does not touch it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Windows::find(QStringLiteral("BangDiem")), nullptr);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestBangDiem)
#include "tst_bangdiem.moc"
