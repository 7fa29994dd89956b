/*
 * Drives the student entry window by pressing its buttons and filling its boxes, then compares
 * what the window shows, which messages appeared and what the database holds. A test builds a
 * Window fixture with a given number of students, opens the form from it, and uses a MessageScript
 * to answer questions and record their texts. The state table goes through act(), which turns
 * short step names into clicks, and ends in one summary string for the whole form. The other tests
 * click directly and query the tables with SQL, because results and requests hang on the student
 * code and must follow or block its changes. Closing the window also has to clear the cursor
 * pointer it shares through AppState.
 */
#include "RegistryFixture.h"

#include "../browser/MainWindowFixture.h"

#include "Tcvn3.h"

#include <QApplication>

using namespace Registry;

namespace {

// Runs one step a teacher takes: a button by its short name, or "type:" the
// code and name into their boxes.
void act(FrmNhap_HS *w, const QString &step)
{
    // "type:20,Mới" puts 20 in the code box and Mới in the name box. parts.value() gives an empty
    // string for a missing part, so "type:,Mới" tests an empty code. A name with a comma in it
    // would be cut at the comma.
    if (step.startsWith(QLatin1String("type:"))) {
        const QStringList parts = step.mid(5).split(QLatin1Char(','));
        w->MEB_Nhap_HS->setText(parts.value(0));
        w->Text1_Nhap_HS->setText(parts.value(1));
        return;
    }
    // Cmd5 both starts and cancels an entry, so the steps "add", "add" mean add and then cancel.
    const QHash<QString, QPushButton *> buttons = {
        {"first", w->Cmd1_Nhap_HS}, {"prev", w->Cmd2_Nhap_HS}, {"next", w->Cmd3_Nhap_HS},
        {"last", w->Cmd4_Nhap_HS},  {"add", w->Cmd5_Nhap_HS},  {"save", w->Cmd6_Nhap_HS},
        {"edit", w->Command1},      {"delete", w->Cmd7_Nhap_HS}};
    // An unknown step gives a null pointer and fails with the step's name. The check returns from
    // act() only: the calling test still runs its later steps, but is already marked as failed.
    QPushButton *b = buttons.value(step);
    QVERIFY2(b, qPrintable(step));
    // Each step as the user makes it, even on a button the window disabled: a
    // disabled button does nothing.
    if (b->isEnabled())
        b->click();
}

// The caption of the add button comes first, then the enabled flags, with nav covering first,
// previous, next and last in that order, then the boxes: code, name, class, course, sex, year. On
// the last of three students only first and previous are on, hence 1100.
const QString browsingLast3 = QStringLiteral("Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | 13,Cường,10A1,K,Nam,2026");
// The sex reads "Nữ" even with empty boxes, because that is the caption of the unticked check box.
const QString entering = QStringLiteral("Huỷ nav=0000 add=1 save=1 edit=0 del=0 find=0 | ,,,,Nữ,");

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests build their own Window, so rows written by one do not reach the next.
class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // An empty answer list lets a deletion go ahead, so only the row that refuses one has to
    // supply an answer. The column "rows" is what the table holds and "count" what the form
    // believes; both are given so that the two cannot drift apart.
    void stateMachine_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<Messages::Answer>>("answers");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("count");
        const QList<Messages::Answer> none;
        const QString exists = QStringLiteral("Mã này đã tồn tại bạn chọn mã khác cho học sinh này !");
        const QString noCode = QStringLiteral("Bạn đã không nhập mã số cho học sinh này !");
        const QString sure = QStringLiteral("Bạn có chắc chắn xoá Học sinh này không ?");
        QTest::newRow("an empty table: only add, close and the class list")
            << 0 << QStringList{} << none << "Thêm nav=0000 add=1 save=0 edit=0 del=0 find=0 | ,,,,Nữ," << QStringList{}
            << 0 << 0;
        QTest::newRow("opens on the last student") << 3 << QStringList{} << none << browsingLast3 << QStringList{} << 3
                                                   << 3;
        QTest::newRow("first") << 3 << QStringList{"first"} << none
                               << "Thêm nav=0011 add=1 save=0 edit=1 del=1 find=1 | 11,An,10A1,K,Nam,2026"
                               << QStringList{} << 3 << 3;
        // The window opens on 13, so two steps back pass 12 and land on 11. The buttons do not
        // change on arrival; it takes one more step, as in the next row, to turn first and
        // previous off.
        QTest::newRow("stepping onto the first row leaves all four on")
            << 3 << QStringList{"prev", "prev"} << none
            << "Thêm nav=1111 add=1 save=0 edit=1 del=1 find=1 | 11,An,10A1,K,Nam,2026" << QStringList{} << 3 << 3;
        QTest::newRow("bumping into the first row")
            << 3 << QStringList{"prev", "prev", "prev"} << none
            << "Thêm nav=0011 add=1 save=0 edit=1 del=1 find=1 | 11,An,10A1,K,Nam,2026" << QStringList{} << 3 << 3;
        QTest::newRow("next from the first")
            << 3 << QStringList{"first", "next"} << none
            << "Thêm nav=1111 add=1 save=0 edit=1 del=1 find=1 | 12,Bình,10A1,K,Nữ,2026" << QStringList{} << 3 << 3;
        // From 11, two steps reach 13 and the third finds nothing further, which is what switches
        // next and last off.
        QTest::newRow("bumping into the last row")
            << 3 << QStringList{"first", "next", "next", "next"} << none << browsingLast3 << QStringList{} << 3 << 3;
        QTest::newRow("last") << 3 << QStringList{"first", "last"} << none << browsingLast3 << QStringList{} << 3 << 3;
        QTest::newRow("add empties the boxes") << 3 << QStringList{"add"} << none << entering << QStringList{} << 3 << 3;
        // The entry starts from student 11, but cancelling does not return there: it shows 13, the
        // last one.
        QTest::newRow("cancel goes back to the last student")
            << 3 << QStringList{"first", "add", "add"} << none << browsingLast3 << QStringList{} << 3 << 3;
        QTest::newRow("cancel on an empty table leaves edit, delete and find off")
            << 0 << QStringList{"add", "add"} << none << "Thêm nav=0000 add=1 save=0 edit=0 del=0 find=0 | ,,,,Nữ,"
            << QStringList{} << 0 << 0;
        // The new row is the last, yet all four navigation buttons are on, unlike after opening on
        // the last student. The year was left empty and is shown as 0 once saved.
        QTest::newRow("a new student comes last")
            << 3 << QStringList{"add", "type:20,Mới", "save"} << none
            << "Thêm nav=1111 add=1 save=0 edit=1 del=1 find=1 | 20,Mới,,,Nữ,0" << QStringList{} << 4 << 4;
        QTest::newRow("the first student of an empty table")
            << 0 << QStringList{"add", "type:20,Mới", "save"} << none
            << "Thêm nav=1111 add=1 save=0 edit=1 del=1 find=1 | 20,Mới,,,Nữ,0" << QStringList{} << 1 << 1;
        // A refused save keeps the window in entry mode with the typed name still there, so the
        // user can add the code and save again.
        QTest::newRow("no code") << 3 << QStringList{"add", "type:,Mới", "save"} << none << "Huỷ nav=0000 add=1 save=1 edit=0 del=0 find=0 | ,Mới,,,Nữ,"
                                 << QStringList{noCode} << 3 << 3;
        // The code is judged by its value, so 0000 counts as no code at all, while the box keeps
        // the text as typed.
        QTest::newRow("code 0") << 3 << QStringList{"add", "type:0000,Mới", "save"} << none
                                << "Huỷ nav=0000 add=1 save=1 edit=0 del=0 find=0 | 0000,Mới,,,Nữ," << QStringList{noCode}
                                << 3 << 3;
        QTest::newRow("a code that exists") << 3 << QStringList{"add", "type:12,Mới", "save"} << none
                                            << "Huỷ nav=0000 add=1 save=1 edit=0 del=0 find=0 | 12,Mới,,,Nữ,"
                                            << QStringList{exists} << 3 << 3;
        // No row follows 13, so the form falls back to 12. The navigation flags stay as they were
        // before the deletion.
        QTest::newRow("deleting the last row shows the row before")
            << 3 << QStringList{"delete"} << none
            << "Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | 12,Bình,10A1,K,Nữ,2026" << QStringList{sure} << 2 << 2;
        QTest::newRow("deleting the first row shows the row after")
            << 3 << QStringList{"first", "delete"} << none
            << "Thêm nav=0011 add=1 save=0 edit=1 del=1 find=1 | 12,Bình,10A1,K,Nữ,2026" << QStringList{sure} << 2 << 2;
        QTest::newRow("deleting a middle row shows the row after")
            << 3 << QStringList{"first", "next", "delete"} << none << "Thêm nav=1111 add=1 save=0 edit=1 del=1 find=1 | 13,Cường,10A1,K,Nam,2026"
            << QStringList{sure} << 2 << 2;
        // With no student left the buttons keep their earlier flags, so "first" and "prev" really
        // are clicked or skipped according to 1100, and the boxes must stay empty either way.
        QTest::newRow("deleting the only student empties the boxes; navigation then does nothing")
            << 1 << QStringList{"delete", "first", "prev"} << none << "Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | ,,,,Nữ,"
            << QStringList{sure} << 0 << 0;
        // Delete is still enabled on the emptied table. The second click asks its question first
        // and only then finds nothing to delete, so the question appears twice before the final
        // message.
        QTest::newRow("deleting from an empty table says so")
            << 1 << QStringList{"delete", "delete"} << none << "Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | ,,,,Nữ,"
            << QStringList{sure, sure, "Không có học sinh nào để xóa !"} << 0 << 0;
        QTest::newRow("answering No deletes nothing")
            << 3 << QStringList{"delete"} << QList<Messages::Answer>{Messages::Answer::No} << browsingLast3
            << QStringList{sure} << 3 << 3;
    }
    void stateMachine()
    {
        QFETCH(int, students);
        QFETCH(QStringList, steps);
        QFETCH(QList<Messages::Answer>, answers);
        QFETCH(QString, state);
        QFETCH(QStringList, messages);
        QFETCH(int, rows);
        QFETCH(int, count);
        // The answers must be in place before the steps run, since a delete asks its question
        // inside the click.
        MessageScript script;
        script.answers = answers;
        Window r(students);
        FrmNhap_HS *w = r.open();
        for (const QString &step : steps)
            act(w, step);
        // The qualified name is needed here: the fetched column is a local variable called state
        // and hides the function.
        QCOMPARE(Registry::state(w), state);
        QStringList shown;
        for (const Messages::Message &m : script.shown)
            shown << m.text;
        // The full list is compared, so an extra message fails the test just as a missing one
        // does.
        QCOMPARE(shown, messages);
        QCOMPARE(r.rows(), rows);
        QCOMPARE(w->recordCount(), count);
    }

    void designAndMessages()
    {
        MessageScript script;
        Window r(2);
        FrmNhap_HS *w = r.open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Nhập thông tin về học sinh"));
        // Other code reaches the current student through this pointer into the form. It is checked
        // again after closing, when it must be null because the form's member no longer exists.
        QCOMPARE(AppState.StudentCursor, &w->Data_Nhap_HS);
        QStringList captions;
        // The order of the buttons in this list has to match the order of the captions expected
        // below it.
        for (QPushButton *b : {w->Cmd1_Nhap_HS, w->Cmd2_Nhap_HS, w->Cmd3_Nhap_HS, w->Cmd4_Nhap_HS, w->Cmd5_Nhap_HS,
                               w->Cmd6_Nhap_HS, w->Command1, w->Cmd7_Nhap_HS, w->Cmd8_Nhap_HS, w->Cmd9_Nhap_HS})
            captions << b->text();
        QCOMPARE(captions, QStringList({"||<", "<", ">", ">||", "Thêm", "CNhật", "Sửa", "Xoá", "Tìm...", "Đóng"}));
        QCOMPARE(Fixture::unnamedControls(w), QStringList{});
        w->Check1_Nhap_HS->click();
        QCOMPARE(w->Check1_Nhap_HS->text(), QStringLiteral("Nam"));
        w->Check1_Nhap_HS->click();
        QCOMPARE(w->Check1_Nhap_HS->text(), QStringLiteral("Nữ"));
        // Only digits go into the code box, eight at most.
        QTest::keyClicks(w->MEB_Nhap_HS, QStringLiteral("12ab345678901"));
        // The keys hold eleven digits and two letters, enough to reach the limit whatever the box
        // contained before.
        QCOMPARE(w->MEB_Nhap_HS->text().size(), 8);

        w->Cmd7_Nhap_HS->click();
        QCOMPARE(script.last().title, QStringLiteral("Xóa một học sinh"));
        QCOMPARE(script.last().buttons, Messages::Buttons::YesNo);
        QCOMPARE(script.last().icon, Messages::Icon::Exclamation);

        w->Cmd9_Nhap_HS->click();
        // Closing only schedules the deletion. No event loop runs here, so the deferred delete is
        // delivered by hand; without it the window would still be found. From here until the next
        // open(), w points to a destroyed object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::find(QStringLiteral("FrmNhap_HS")));
        QVERIFY(!AppState.StudentCursor);
        // Escape closes it as "Đóng" does.
        w = r.open();
        // The key goes to the name box, not to the window, so this also shows that a box with the
        // focus lets Escape through.
        QTest::keyClick(w->Text1_Nhap_HS, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::find(QStringLiteral("FrmNhap_HS")));
    }

    void emptyEntriesAreStoredAsNull()
    {
        MessageScript script;
        Window r(0);
        FrmNhap_HS *w = r.open();
        // Only the code and the sex are filled in after this click; the other boxes stay as the
        // add step left them.
        w->Cmd5_Nhap_HS->click();
        w->MEB_Nhap_HS->setText(QStringLiteral("5"));
        w->Check1_Nhap_HS->setChecked(true);
        w->Cmd6_Nhap_HS->click();
        // IS NULL does not match an empty string, so the count is 1 only if the empty boxes were
        // written as real nulls. The ticked sex box is stored as 1.
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh WHERE Ma_hoc_sinh = 5 AND Ten_hoc_sinh IS NULL"
                                            " AND Lop IS NULL AND Khoa_hoc IS NULL AND Nam_nhap_hoc IS NULL"
                                            " AND Gioi_tinh = 1")),
                 QVariant(1));
        // The null year comes back to the box as 0 although the table holds no number.
        QCOMPARE(w->MEB1_nhap_HS->text(), QStringLiteral("0"));
        QCOMPARE(w->Check1_Nhap_HS->text(), QStringLiteral("Nam"));
    }

    void anUnstorableCharacterIsRefused()
    {
        MessageScript script;
        Window r(1);
        FrmNhap_HS *w = r.open();
        w->Text2_Nhap_HS->setText(QStringLiteral("10A1 ☃"));
        // The edit is refused as a whole. Had the character merely been dropped or replaced, the
        // class read below would no longer be exactly 10A1.
        w->Command1->click();
        QCOMPARE(script.count(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("☃")), qPrintable(script.last().text));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT Lop FROM Hoc_sinh")), QVariant(QStringLiteral("10A1")));
    }

    void changingTheCodeTakesResultsAndRequests()
    {
        MessageScript script;
        Window r(2);
        // Student 12 gets two results and one request, student 11 one result as a control. The
        // student code is the first value in Diem_mon_hoc but the second in TT_Nguoc.
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {12, 1, QVariant(), QStringLiteral("1_8_1")});
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {12, 2, QVariant(), QStringLiteral("1_5_2")});
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {11, 1, QVariant(), QStringLiteral("1_3_1")});
        r.db.insert(QStringLiteral("TT_Nguoc"), {1, 12, QStringLiteral("Xin giảng lại")});
        // The form opens on the last student, 12, so the new code and name replace those of 12.
        FrmNhap_HS *w = r.open();
        w->MEB_Nhap_HS->setText(QStringLiteral("42"));
        w->Text1_Nhap_HS->setText(QStringLiteral("Bình Mới"));
        w->Command1->click();
        QCOMPARE(script.count(), 0);
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh WHERE Ma_hoc_sinh = 42")), QVariant(1));
        // Two results under 42, one still under 11 and none left under 12 together show that the
        // rows were moved, not copied, and that the change was limited to the old code.
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 42")), QVariant(2));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")), QVariant(1));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM TT_Nguoc WHERE Ma_hoc_sinh = 42")), QVariant(1));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 12")), QVariant(0));
        // The same student is still shown, and the buttons are as they were.
        QCOMPARE(Registry::state(w), QStringLiteral("Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | 42,Bình Mới,10A1,K,Nữ,2026"));
    }

    void aFailedCodeChangeLeavesEveryTableAsItWas()
    {
        MessageScript script;
        Window r(2);
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {12, 1, QVariant(), QStringLiteral("1_8_1")});
        // Only updates of Hoc_sinh are refused, so the results table would accept a new code. Its
        // row must still carry 12 afterwards: the code changes in all tables or in none.
        r.db.refuseWrites(QStringLiteral("UPDATE"), QStringLiteral("Hoc_sinh"), QStringLiteral("refused"));
        FrmNhap_HS *w = r.open();
        w->MEB_Nhap_HS->setText(QStringLiteral("42"));
        w->Command1->click();
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 12")), QVariant(1));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh WHERE Ma_hoc_sinh = 12")), QVariant(1));
        // The form's cursor must also stay on the stored code, not on the 42 that was typed.
        QCOMPARE(w->Data_Nhap_HS.integer(0), 12);
    }

    void codesNobodyMayTake_data()
    {
        QTest::addColumn<QString>("how"); // "edit" the shown student, or "add" a new one
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A code stays blocked after its student is deleted as long as rows in either table carry
        // it; otherwise a new student would inherit them.
        const QString leftover = QStringLiteral("Mã này vẫn còn kết quả học tập hoặc yêu cầu của một học sinh đã xoá,"
                                                " bạn chọn mã khác cho học sinh này !");
        QTest::newRow("edit to 0") << "edit" << "0" << "Bạn đã không nhập mã số cho học sinh này !";
        QTest::newRow("edit to nothing") << "edit" << "" << "Bạn đã không nhập mã số cho học sinh này !";
        QTest::newRow("edit to another student's code")
            << "edit" << "11" << "Mã này đã tồn tại bạn chọn mã khác cho học sinh này !";
        // Code 30 has only a result and 31 only a request, so each of the two rows depends on a
        // different table being looked up.
        QTest::newRow("edit to a code with results left") << "edit" << "30" << leftover;
        QTest::newRow("edit to a code with a request left") << "edit" << "31" << leftover;
        QTest::newRow("add with a code with results left") << "add" << "30" << leftover;
    }
    void codesNobodyMayTake()
    {
        QFETCH(QString, how);
        QFETCH(QString, code);
        QFETCH(QString, message);
        MessageScript script;
        Window r(2);
        // A deleted student's rows.
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {30, 1, QVariant(), QStringLiteral("1_8_1")});
        r.db.insert(QStringLiteral("TT_Nguoc"), {1, 31, QStringLiteral("Yêu cầu cũ")});
        FrmNhap_HS *w = r.open();
        // The add click must come before the code is set, because it empties the boxes. Saving an
        // entry and writing an edit use different buttons, but both must apply the same checks.
        if (how == QLatin1String("add"))
            w->Cmd5_Nhap_HS->click();
        w->MEB_Nhap_HS->setText(code);
        (how == QLatin1String("add") ? w->Cmd6_Nhap_HS : w->Command1)->click();
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().text, message);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo"));
        // Both students are still there with their codes and in their stored order, so neither an
        // edit nor an insert slipped through.
        QCOMPARE(r.db.column(QStringLiteral("SELECT Ma_hoc_sinh FROM Hoc_sinh ORDER BY rowid")), (QStringList{"11", "12"}));
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT Ma_hoc_sinh FROM Diem_mon_hoc")), QVariant(30));
    }

    void deletingLeavesResultsAndRequests()
    {
        MessageScript script;
        Window r(2);
        r.db.insert(QStringLiteral("Diem_mon_hoc"), {12, 1, QVariant(), QStringLiteral("1_8_1")});
        r.db.insert(QStringLiteral("TT_Nguoc"), {1, 12, QStringLiteral("Xin giảng lại")});
        FrmNhap_HS *w = r.open();
        // Deletes student 12, the one shown. The rows left behind are the kind that
        // codesNobodyMayTake expects to block the code.
        w->Cmd7_Nhap_HS->click();
        QCOMPARE(r.rows(), 1);
        QCOMPARE(r.rows(QStringLiteral("Diem_mon_hoc")), 1);
        QCOMPARE(r.rows(QStringLiteral("TT_Nguoc")), 1);
    }

    void theMainWindowsStudentButtonOpensIt()
    {
        RegisterGradesWindows();
        Fixture::MainWindow main(false);
        Registry::addStudents(main.db, 2);
        main.w->GrantSystemRights();
        // Declared before the script because the callback writes to it by reference. It stays
        // empty if a window of another type opens, and the comparison then fails.
        QString opened;
        ModalScript script([&](QWidget *w) {
            if (auto *registry = qobject_cast<FrmNhap_HS *>(w))
                opened = registry->objectName() + QLatin1Char(' ') + registry->MEB_Nhap_HS->text();
        });
        // The windows are registered, the students added and the rights granted before this click.
        // The expected 12 is the last of the two students.
        main.w->SSC_NhapHS->click();
        QCOMPARE(opened, QStringLiteral("FrmNhap_HS 12"));
    }

    // An edit not written with "Sửa" is not lost by paging without a word.
    void pagingAwayFromAnEditAsks_data()
    {
        QTest::addColumn<bool>("giveUp");
        QTest::newRow("kept on the row") << false;
        QTest::newRow("given up") << true;
    }

    void pagingAwayFromAnEditAsks()
    {
        QFETCH(bool, giveUp);
        Window r(3);
        MessageScript script;
        FrmNhap_HS *w = r.open();
        const QString shown = w->Text1_Nhap_HS->text();
        // Goes from 13 back to 12. The edit is then made on 12, and the later step forward leads
        // to 13 again, which is why giving up the edit must show the name stored in "shown".
        w->Cmd2_Nhap_HS->click(); // no edit: pages without a word
        QCOMPARE(script.count(), 0);
        const QString before = w->Text1_Nhap_HS->text();
        QVERIFY(before != shown);
        w->Text1_Nhap_HS->setText(QStringLiteral("Tên đã sửa"));
        script.answers = {giveUp ? Messages::Answer::Yes : Messages::Answer::No};
        w->Cmd3_Nhap_HS->click();
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Bạn đã sửa học sinh này nhưng chưa chọn \"Sửa\" để ghi lại.\n"
                                                    "Bạn có bỏ các sửa đổi đó để sang học sinh khác không ?"));
        // Answering No stays on 12 with the edited text still in the box, so nothing typed is
        // lost.
        QCOMPARE(w->Text1_Nhap_HS->text(), giveUp ? shown : QStringLiteral("Tên đã sửa"));
    }

    void enterMovesOnLikeTab()
    {
        Window r(1);
        FrmNhap_HS *w = r.open();
        QApplication::setActiveWindow(w);
        // Keyboard focus is only reported for an active window, so the test waits for activation
        // before it sets or compares the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->MEB_Nhap_HS->setFocus();
        QTest::keyClick(w->MEB_Nhap_HS, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), w->Text1_Nhap_HS);
        // The Enter key on the keypad has its own key code and is tested apart from Return. The
        // comparison retries because the focus may move a little after the key.
        QTest::keyClick(w->Text1_Nhap_HS, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(QApplication::focusWidget(), w->Text2_Nhap_HS);
        // The key itself goes on to the box: nothing else happens.
        QCOMPARE(w->Text1_Nhap_HS->text(), QStringLiteral("An"));
    }
};

// Widgets need a full QApplication, which this macro creates. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
