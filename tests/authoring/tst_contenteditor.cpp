/*
 * Drives the authoring workspace with real clicks and key presses, then checks the database, the
 * main window's frame list and the recovery copy. A test picks a frame through AppState, opens the
 * workspace, opens the content window with SSC_Open1, types, and leaves by SSC_ExitST, by the
 * workspace's close box or by closing the child alone. AppState is shared by the fixture and the
 * windows, so the codes and the mode must be set before a window opens. A MessageScript answers
 * the questions and records them; its answers must be queued before the click that asks.
 */
#include "WorkspaceFixture.h"

#include "Database.h"
#include "FrmSoanHinh.h"
#include "Frm_KiemTra.h"
#include "Frm_NDLieu.h"
#include "RecoveryCopy.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Tcvn3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextEdit>
#include <QTimer>

using namespace Fixture;

namespace {

// Compared character for character: the leading space and the space before the question mark
// belong to the text.
const QString contentQuestion = QStringLiteral(" Bạn có cất (với liều tạo mới) sửa (với liều đang sửa) không ?");
// The two exit questions differ in one word only: "cất" for a frame opened with mode 4, "sửa" for
// one opened with mode 8. Both have two spaces before the question mark.
const QString newExitQuestion = QStringLiteral("Bạn có cất các soạn thảo không  ?");
const QString editExitQuestion = QStringLiteral("Bạn có sửa các soạn thảo không  ?");
// These conditions repeat the codes that openNewFrame (frame 3) and openExistingFrame (frame 2)
// put in AppState. Change one side and the checks look at another row.
const QString whereNew = QStringLiteral("Ma_mon = 1 AND Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 3");
const QString whereExisting = QStringLiteral("Ma_mon = 1 AND Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 2");

// One column of one Noi_dung row. A missing row and a Null column both come back as a null value,
// so a test that must tell them apart counts the rows as well. The name and the condition are
// pasted into the SQL, so pass fixed text only.
QVariant column(TempDatabase &db, const QString &name, const QString &where)
{
    return db.scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM Noi_dung WHERE ") + where);
}

// The stored content as plain text; "<null>" for Null.
QString storedText(TempDatabase &db, const QString &where)
{
    // Van_ban holds RTF as text; it is turned back into bytes and stripped of its formatting, so
    // "{\rtf1 old}" reads as "old". Trimming hides white space at either end from the comparisons.
    const QVariant v = column(db, QStringLiteral("Van_ban"), where);
    return v.isNull() ? QStringLiteral("<null>") : Rtf::plainText(v.toString().toLatin1()).trimmed();
}

// Names are stored in the TCVN3 form and are converted back here, so tests compare ordinary
// Unicode text.
QString storedName(TempDatabase &db, const QString &where)
{
    const QVariant v = column(db, QStringLiteral("Ten_lieu"), where);
    return v.isNull() ? QStringLiteral("<null>") : Tcvn3::fromStored(v.toString());
}

// The frame list of the current section, as the main window shows it.
void listFrames(MainWindow &main, const QString &select = QString())
{
    // Level 4 is the frame list. It is emptied before it is filled, so the rows checked later come
    // from this one reading of the database.
    main.w->ClearHierarchyList(4);
    main.w->FillHierarchyList(4);
    // With no name given, this helper selects nothing, as for a new frame that has no row in the
    // list yet.
    if (!select.isEmpty())
        main.w->List_Lieu->setCurrentRow(rowOf(main.w->List_Lieu, select));
}

// Returns null when the click did not open the window. With the window already open, the same
// window comes back, which openingAgainKeepsUnsavedEdits checks.
Frm_NDLieu *openContent(MDISoanBai *workspace)
{
    workspace->SSC_Open1->click();
    return Windows::find<Frm_NDLieu>();
}

// The keys go to the inner editor and land at its cursor, so a test that wants to append must move
// the cursor to the end first.
void type(Frm_NDLieu *content, const QString &text)
{
    QTest::keyClicks(content->RTB_NoiDung->editor(), text);
}

// A confirmed test of each kind for the new frame (code 3).
void addTests(TempDatabase &db)
{
    // Four codes, then the test's number. One row in each table makes testRows give 3 when the
    // tests are kept and 0 when all are removed.
    db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, 3, 1});
    db.insert(QStringLiteral("Ghep_doi_34"), {1, 1, 1, 3, 1});
    db.insert(QStringLiteral("Ghep_doi_45"), {1, 1, 1, 3, 1});
}

// Adds up the three test tables for one frame, so a single number shows whether an exit kept or
// removed the tests.
int testRows(TempDatabase &db, const QString &where)
{
    return rows(db, QStringLiteral("Chon_dung_135"), where) + rows(db, QStringLiteral("Ghep_doi_34"), where)
           + rows(db, QStringLiteral("Ghep_doi_45"), where);
}

// Puts the row counts of the four tables and the name and text of frame 2 into one string, such as
// "Noi_dung:4 " at its start. Equal strings before and after an action mean none of these changed;
// an edit inside another row that leaves the counts alone does not show.
QString snapshot(TempDatabase &db)
{
    QString out;
    for (const char *table : {"Noi_dung", "Chon_dung_135", "Ghep_doi_34", "Ghep_doi_45"})
        out += QStringLiteral("%1:%2 ").arg(QLatin1String(table)).arg(rows(db, QLatin1String(table)));
    return out + storedName(db, whereExisting) + QLatin1Char('/') + storedText(db, whereExisting);
}

} // namespace

// Qt Test runs each "_data" slot first and then the slot of the same name once for every row;
// cleanup follows every such run.
class TestContentEditor : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, because openForAuthoring asks for the workspace by its
    // class name.
    void initTestCase() { RegisterAuthoringWindows(); }

    // Also runs after a failed check, which leaves a test early with its windows open. The test's
    // local objects, the MainWindow and the MessageScript among them, are already destroyed by
    // then.
    void cleanup()
    {
        Windows::closeAll();
        settle();
    }

    void newFrameExit_data()
    {
        QTest::addColumn<bool>("saveFirst");  // SSCommand10 before leaving
        QTest::addColumn<bool>("yes");        // answer to the exit question
        QTest::addColumn<bool>("emptyList");  // the section had no frame (placeholder shown)
        QTest::addColumn<QString>("content"); // stored content, "<null>" when no row
        QTest::addColumn<QStringList>("list");
        QTest::newRow("Yes appends the name") << false << true << false << "Hello"
                                              << QStringList{"Liều 1", "Liều 2", "Liều mới"};
        QTest::newRow("Yes replaces the placeholder") << false << true << true << "Hello" << QStringList{"Liều mới"};
        QTest::newRow("No leaves nothing") << false << false << false << "<null>"
                                           << QStringList{"Liều 1", "Liều 2"};
        // Here SSCommand10 has already written the row, so answering No must delete it; merely not
        // saving would leave it behind.
        QTest::newRow("saved, then No deletes the row again") << true << false << false << "<null>"
                                                              << QStringList{"Liều 1", "Liều 2"};
    }

    // Leaves a new frame with Yes or No and checks every trace of it: the Noi_dung row, its tests,
    // the list in the main window and the windows themselves.
    void newFrameExit()
    {
        QFETCH(bool, saveFirst);
        QFETCH(bool, yes);
        QFETCH(bool, emptyList);
        QFETCH(QString, content);
        QFETCH(QStringList, list);
        MessageScript messages;
        MainWindow main;
        addTests(main.db);
        // The section's frames go before the list is filled, so the list shows its placeholder,
        // which Yes must replace instead of adding below it.
        if (emptyList) {
            main.db.exec(QStringLiteral("DELETE FROM Noi_dung WHERE Ma_muc = 1"));
            list = QStringList{"Liều mới"};
        }
        auto *workspace = openNewFrame(main);
        listFrames(main);
        type(openContent(workspace), QStringLiteral("Hello"));
        if (saveFirst) {
            // Saving keeps the workspace open. The check proves that the row is there, so its
            // absence after No is a real deletion.
            workspace->SSCommand10->click();
            QCOMPARE(storedText(main.db, whereNew), QStringLiteral("Hello"));
        }
        // The question is asked and answered inside click(), so the answer has to be waiting
        // already.
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        workspace->SSC_ExitST->click();
        settle();
        // One question for the whole frame: the open content window must not add its own while the
        // workspace is being left.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, newExitQuestion);
        QCOMPARE(messages.last().title, QStringLiteral("Thoát soạn thảo một liều"));
        // The row is counted too, because storedText gives "<null>" both for no row and for a row
        // with Null text.
        QCOMPARE(rows(main.db, QStringLiteral("Noi_dung"), whereNew), yes ? 1 : 0);
        QCOMPARE(storedText(main.db, whereNew), content);
        if (yes)
            QCOMPARE(storedName(main.db, whereNew), QStringLiteral("Liều mới"));
        // No discards the tests along with the frame: from one row in each of three tables down to
        // none.
        QCOMPARE(testRows(main.db, whereNew), yes ? 3 : 0);
        QCOMPARE(items(main.w->List_Lieu), list);
        QVERIFY(!Windows::find<MDISoanBai>());
        // openForAuthoring minimised the main window; leaving must bring it back maximised.
        QVERIFY(main.w->isMaximized());
    }

    void existingFrameExit_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::newRow("Yes writes name and content") << true << "Liều hai mới" << "Hello";
        QTest::newRow("No changes nothing") << false << "Liều 2" << "<null>";
    }

    // Changes the name and the content of frame 2 together: Yes must write both, No must write
    // neither.
    void existingFrameExit()
    {
        QFETCH(bool, yes);
        QFETCH(QString, name);
        QFETCH(QString, content);
        MessageScript messages;
        MainWindow main;
        // The new name comes in through AppState while the database still holds "Liều 2", so a
        // rename can be told from a name left alone.
        makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều hai mới"));
        auto *workspace = openForAuthoring(main);
        // Frame 2 is selected at row 1. The checks below expect the new name in that same row,
        // still selected, with no row added.
        listFrames(main, QStringLiteral("Liều 2"));
        type(openContent(workspace), QStringLiteral("Hello"));
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        workspace->SSC_ExitST->click();
        settle();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, editExitQuestion);
        QCOMPARE(messages.last().title, QStringLiteral("Thoát sửa một liều"));
        QCOMPARE(storedName(main.db, whereExisting), name);
        QCOMPARE(storedText(main.db, whereExisting), content);
        QCOMPARE(items(main.w->List_Lieu), (QStringList{"Liều 1", yes ? name : QStringLiteral("Liều 2")}));
        QCOMPARE(main.w->List_Lieu->currentRow(), 1);
    }

    // "Huỷ" (Escape, the close box) takes the teacher back to the frame with
    // every edit kept, its recovery copy too; the next exit asks again.
    void exitCancelKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("newFrame");
        QTest::newRow("new frame") << true;
        QTest::newRow("existing frame") << false;
    }

    // Leaves three times in a row: Cancel from the exit button, Cancel from the close box, then
    // Yes. After each Cancel the workspace and the typed text must still be there; only Yes may
    // write.
    void exitCancelKeepsTheEdits()
    {
        QFETCH(bool, newFrame);
        MessageScript messages;
        MainWindow main;
        auto *workspace = newFrame ? openNewFrame(main) : openExistingFrame(main);
        listFrames(main, newFrame ? QString() : QStringLiteral("Liều 2"));
        // Taken before typing; the exit answered with Cancel must leave the database equal to
        // this.
        const QString before = snapshot(main.db);
        Frm_NDLieu *window = openContent(workspace);
        type(window, QStringLiteral("Hello"));
        // Called directly, so the copy exists at a known moment and its survival after Cancel can
        // be checked.
        window->keepRecoveryCopy();
        const QString copy = RecoveryCopy::pathFor(window->codes());
        QVERIFY(QFile::exists(copy));
        messages.answers = {Messages::Answer::Cancel};
        workspace->SSC_ExitST->click();
        settle();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().buttons, Messages::Buttons::YesNoCancel);
        QCOMPARE(messages.last().text, newFrame ? newExitQuestion : editExitQuestion);
        // Pointers are compared: the same two windows must stay open, not new ones in their place.
        QCOMPARE(Windows::find<MDISoanBai>(), workspace);
        QCOMPARE(Windows::find<Frm_NDLieu>(), window);
        QCOMPARE(window->RTB_NoiDung->text(), QStringLiteral("Hello"));
        QVERIFY(window->hasUnsavedEdits());
        QVERIFY(QFile::exists(copy));
        QCOMPARE(snapshot(main.db), before);
        // Cancel must clear this flag again, since the close box tried next relies on the content
        // window asking its own question.
        QCOMPARE(AppState.WorkspaceClosing, qint16(0));

        // The close box then asks the content window, and "Huỷ" keeps the frame open.
        messages.answers = {Messages::Answer::Cancel};
        workspace->close();
        settle();
        QCOMPARE(messages.last().text, contentQuestion);
        QCOMPARE(Windows::find<MDISoanBai>(), workspace);
        QCOMPARE(window->RTB_NoiDung->text(), QStringLiteral("Hello"));

        messages.answers = {Messages::Answer::Yes};
        workspace->SSC_ExitST->click();
        settle();
        QVERIFY(!Windows::find<MDISoanBai>());
        QCOMPARE(storedText(main.db, newFrame ? whereNew : whereExisting), QStringLiteral("Hello"));
        // Once the text is in the database its recovery copy must go, or the next opening would
        // offer it again.
        QVERIFY(!QFile::exists(copy));
    }

    // The real question box: Escape is "Huỷ", and the buttons speak Vietnamese.
    void escapeOnTheRealQuestionIsCancel()
    {
        // No MessageScript is set up here, so the exit shows the real modal box.
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        type(window, QStringLiteral("Hello"));
        QStringList buttons;
        // Queued before the click, because click() does not return until the box is closed. The
        // timer fires in the box's own event loop, while the captured local variables are still
        // alive.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            // A failed QVERIFY marks the test as failed but returns only from this lambda.
            QVERIFY(box);
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                buttons << b->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        workspace->SSC_ExitST->click();
        settle();
        // Sorted so that the order in which the buttons are found does not matter.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Có", "Huỷ", "Không"}));
        QCOMPARE(Windows::find<MDISoanBai>(), workspace);
        QCOMPARE(window->RTB_NoiDung->text(), QStringLiteral("Hello"));
        QCOMPARE(storedText(main.db, whereExisting), QStringLiteral("<null>"));
    }

    void contentWindowClosing_data()
    {
        QTest::addColumn<int>("authoring");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("content");
        QTest::newRow("Yes: a row with the codes and the content") << 1 << true << 1 << "Hello";
        QTest::newRow("No writes nothing") << 1 << false << 1 << "<null>";
        // The answer Yes stands in this row but is not used: with AuthoringMode 0 no question
        // comes and nothing is written.
        QTest::newRow("study never asks") << 0 << true << 0 << "<null>";
    }

    // Closes the content window alone, while the workspace stays open.
    void contentWindowClosing()
    {
        QFETCH(int, authoring);
        QFETCH(bool, yes);
        QFETCH(int, questions);
        QFETCH(QString, content);
        MessageScript messages;
        MainWindow main;
        auto *workspace = openNewFrame(main);
        // openNewFrame sets AuthoringMode to 1, so the row's value must be put in after it and
        // before the content window opens.
        AppState.AuthoringMode = qint16(authoring);
        Frm_NDLieu *window = openContent(workspace);
        type(window, QStringLiteral("Hello"));
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        // Closes the MDI frame around the content window, as its own close box does.
        workspace->frameOf(window)->close();
        settle();
        QVERIFY(!Windows::find<Frm_NDLieu>());
        QCOMPARE(AppState.ContentEditorOpen, qint16(0));
        QCOMPARE(messages.count(), questions);
        if (questions)
            QCOMPARE(messages.last().text, contentQuestion);
        QCOMPARE(storedText(main.db, whereNew), content);
        if (content != QLatin1String("<null>")) {
            // The row exists, as its text has just been read, so "<null>" means a Null name here:
            // closing the content window writes the codes and the text but not the name.
            QCOMPARE(storedName(main.db, whereNew), QStringLiteral("<null>"));
            // The exit then completes the row with the name.
            messages.answers = {Messages::Answer::Yes};
            workspace->SSC_ExitST->click();
            QCOMPARE(storedName(main.db, whereNew), QStringLiteral("Liều mới"));
            // No content window is open at this second exit, so it must add the name without
            // touching the stored text.
            QCOMPARE(storedText(main.db, whereNew), QStringLiteral("Hello"));
        }
    }

    // Closing the workspace by its close box asks child by child. The picture window asks first
    // although it was opened second, and it asks even though nothing was drawn.
    void closeBoxAsksEachOpenChild()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openNewFrame(main);
        type(openContent(workspace), QStringLiteral("Hello"));
        workspace->SSC_Open2->click();
        messages.answers = {Messages::Answer::Yes, Messages::Answer::Yes};
        workspace->close();
        settle();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.shown.at(0).text,
                 QStringLiteral(" Bạn có cất (với liều tạo mới) hoặc sửa (với liều sửa) về hình không ?"));
        QCOMPARE(messages.shown.at(1).text, contentQuestion);
        QCOMPARE(storedText(main.db, whereNew), QStringLiteral("Hello"));
        QVERIFY(!Windows::find<MDISoanBai>());
    }

    // Follows an emptied text both ways: saving it must store Null and not an empty RTF shell, and
    // opening a Null must show an empty editor without an error.
    void emptyContentIsNullAndNullOpensEmpty()
    {
        MessageScript messages;
        MainWindow main;
        main.db.exec(QStringLiteral("UPDATE Noi_dung SET Van_ban = ? WHERE ") + whereExisting,
                     {QStringLiteral("{\\rtf1 old}")});
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        QCOMPARE(window->RTB_NoiDung->text(), QStringLiteral("old"));
        window->RTB_NoiDung->editor()->selectAll();
        QTest::keyClick(window->RTB_NoiDung->editor(), Qt::Key_Delete);
        workspace->SSCommand10->click();
        QVERIFY(column(main.db, QStringLiteral("Van_ban"), whereExisting).isNull());
        // The closing question comes even though SSCommand10 has just saved, which is why one
        // message is counted below.
        workspace->frameOf(window)->close();
        settle();
        window = openContent(workspace);
        QVERIFY(window->RTB_NoiDung->text().isEmpty());
        QCOMPARE(messages.count(), 1); // the closing question only
    }

    void saveWritesOnlyTheOpenWindows()
    {
        MessageScript messages;
        MainWindow main;
        // Gives the row a picture, a pass mark and a coefficient first; a save that rewrote the
        // whole row from the one open window would lose them.
        main.db.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'C:\\x\\a.bmp', Diem_dat = 5, He_so = 2 WHERE ")
                     + whereExisting);
        auto *workspace = openExistingFrame(main);
        type(openContent(workspace), QStringLiteral("Hello"));
        workspace->SSCommand10->click();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(storedText(main.db, whereExisting), QStringLiteral("Hello"));
        QCOMPARE(column(main.db, QStringLiteral("Hinh_anh"), whereExisting).toString(), QStringLiteral("C:\\x\\a.bmp"));
        QCOMPARE(column(main.db, QStringLiteral("Diem_dat"), whereExisting).toDouble(), 5.0);
        QCOMPARE(column(main.db, QStringLiteral("He_so"), whereExisting).toDouble(), 2.0);
        // Still four rows: the save updated frame 2 and did not insert a second row for it.
        QCOMPARE(rows(main.db, QStringLiteral("Noi_dung")), 4);
    }

    void openingAgainKeepsUnsavedEdits_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unsaved edits stay") << true << "storedmine";
        QTest::newRow("nothing unsaved: the stored text is read again") << false << "changed";
    }

    // Clicks SSC_Open1 while the content window is already open. Unsaved typing must survive;
    // without any, the window must show what the database holds now.
    void openingAgainKeepsUnsavedEdits()
    {
        QFETCH(bool, edited);
        QFETCH(QString, shown);
        MessageScript messages;
        MainWindow main;
        main.db.exec(QStringLiteral("UPDATE Noi_dung SET Van_ban = ? WHERE ") + whereExisting,
                     {QStringLiteral("{\\rtf1 stored}")});
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        // Typing then follows the stored text: "stored" and "mine" give "storedmine".
        window->RTB_NoiDung->editor()->moveCursor(QTextCursor::End);
        if (edited) {
            type(window, QStringLiteral("mine"));
        } else {
            // Changes the row behind the open window, so "changed" can appear only if the text is
            // read again.
            main.db.exec(QStringLiteral("UPDATE Noi_dung SET Van_ban = ? WHERE ") + whereExisting,
                         {QStringLiteral("{\\rtf1 changed}")});
        }
        QCOMPARE(openContent(workspace), window);
        QCOMPARE(window->RTB_NoiDung->text(), shown);
        QCOMPARE(childNames(workspace), QStringList{"Frm_NDLieu"});
        QCOMPARE(messages.count(), 0);
    }

    void existingFrameWithoutRowShowsTheErrorBox()
    {
        MessageScript messages;
        MainWindow main;
        // Mode 8 expects a stored row, and code 9 has none.
        makeCurrent(1, 1, 1, 9, 8, QStringLiteral("Không có"));
        auto *workspace = openForAuthoring(main);
        workspace->SSC_Open1->click();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(!Windows::find<Frm_NDLieu>());
    }

    void failedExitLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("refused"); // the write that fails
        QTest::newRow("new frame discarded") << 4 << false
                                             << "DELETE";
        QTest::newRow("existing frame written") << 8 << true << "UPDATE";
    }

    // Makes one kind of write to Noi_dung fail during the exit and checks that nothing is half
    // done: tables, list and workspace stay as they were, and a second try succeeds.
    void failedExitLeavesEveryTableAsItWas()
    {
        QFETCH(int, mode);
        QFETCH(bool, yes);
        QFETCH(QString, refused);
        MessageScript messages;
        MainWindow main;
        addTests(main.db);
        // The new frame needs a stored row here, so that No has something to delete and the
        // refused DELETE is really met.
        main.db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 3, QStringLiteral("Liều mới")});
        auto *workspace = mode == 4 ? openNewFrame(main) : openExistingFrame(main);
        listFrames(main, QStringLiteral("Liều 2"));
        type(openContent(workspace), QStringLiteral("Hello"));
        // Taken after typing, which writes nothing by itself, and before writes are refused.
        const QString before = snapshot(main.db);
        main.db.refuseWrites(refused, QStringLiteral("Noi_dung"), QStringLiteral("disk full"));
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        workspace->SSC_ExitST->click();
        settle();
        // The exit question, then the error box.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(snapshot(main.db), before);
        // The tests of frame 3 lie in tables where writes are not refused, so they must not be
        // lost when the write to Noi_dung fails.
        QCOMPARE(testRows(main.db, whereNew), 3);
        QVERIFY(Windows::find<MDISoanBai>());
        // The frame is not being left: the close box would ask each child again.
        QCOMPARE(AppState.WorkspaceClosing, qint16(0));
        QCOMPARE(items(main.w->List_Lieu), (QStringList{"Liều 1", "Liều 2", "Liều mới"}));

        // The fault gone, leaving again works and no child window asks.
        main.db.allowWrites();
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        workspace->SSC_ExitST->click();
        settle();
        // Two messages from the failed try and one exit question from this one.
        QCOMPARE(messages.count(), 3);
        QVERIFY(!Windows::find<MDISoanBai>());
    }

    void recoveryCopyAfterACrash_data()
    {
        QTest::addColumn<bool>("takeBack");
        QTest::newRow("taken back") << true;
        QTest::newRow("declined") << false;
    }

    // Leaves a recovery copy behind, opens the same frame again and either takes the copy back or
    // declines it.
    void recoveryCopyAfterACrash()
    {
        QFETCH(bool, takeBack);
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        const QString copy = RecoveryCopy::pathFor(window->codes());
        // Opening alone makes no copy, so the one found below comes from keepRecoveryCopy.
        QVERIFY(!QFile::exists(copy));
        type(window, QStringLiteral("unsaved"));
        window->keepRecoveryCopy();
        QVERIFY(QFile::exists(copy));
        QCOMPARE(QFileInfo(copy).absolutePath(), Database::folderOf(main.db.path()));

        // The program ends without any window closing.
        delete workspace;
        settle();
        // Deleting a widget sends it no close event, so no question was asked and the copy was not
        // removed.
        QVERIFY(QFile::exists(copy));

        workspace = openExistingFrame(main);
        // The offer is made while the content window opens, so its answer is queued before
        // openContent.
        messages.answers = {takeBack ? Messages::Answer::Yes : Messages::Answer::No};
        window = openContent(workspace);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        // The stored text of frame 2 is Null, so declining leaves an empty editor.
        QCOMPARE(window->RTB_NoiDung->text(), takeBack ? QStringLiteral("unsaved") : QString());
        QCOMPARE(window->hasUnsavedEdits(), takeBack);
        // Text taken back counts as unsaved and its copy stays until a save has stored it;
        // declining deletes the copy at once.
        QCOMPARE(QFile::exists(copy), takeBack);
        if (takeBack) {
            workspace->SSCommand10->click();
            QCOMPARE(storedText(main.db, whereExisting), QStringLiteral("unsaved"));
            QVERIFY(!QFile::exists(copy));
        }
    }

    // Three cases that must leave no copy: nothing typed, typing into a locked editor, and typing
    // while AuthoringMode is 0.
    void noRecoveryCopyWithoutEdits()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        window->keepRecoveryCopy();
        QVERIFY(!QFile::exists(RecoveryCopy::pathFor(window->codes())));
        window->RTB_NoiDung->setLocked(true);
        type(window, QStringLiteral("x"));
        window->RTB_NoiDung->setLocked(false);
        AppState.AuthoringMode = 0;
        type(window, QStringLiteral("x"));
        window->keepRecoveryCopy();
        QVERIFY(!QFile::exists(RecoveryCopy::pathFor(window->codes())));
    }

    // A teacher writes a new frame with formats and a picture, leaves it, opens
    // it again and finds it exactly as written.
    void writtenFrameComesBackAsWritten()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openNewFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        type(window, QStringLiteral("Plain "));
        // Ctrl+B switches bold on for what is typed after it, so "Plain " stays normal and "bold "
        // is bold.
        QTest::keyClick(window->RTB_NoiDung->editor(), Qt::Key_B, Qt::ControlModifier);
        type(window, QStringLiteral("bold "));
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        auto *mime = new QMimeData;
        mime->setImageData(picture);
        // The clipboard takes ownership of mime, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
        window->RTB_NoiDung->editor()->paste();
        // Fetched before the exit, which closes this window.
        const QByteArray written = window->contentForStorage();
        messages.answers = {Messages::Answer::Yes};
        workspace->SSC_ExitST->click();
        settle();

        // The frame now has a row, so it is opened with mode 8 instead of the 4 used for a new
        // one.
        makeCurrent(1, 1, 1, 3, 8, QStringLiteral("Liều mới"));
        workspace = openForAuthoring(main);
        QCOMPARE(column(main.db, QStringLiteral("Van_ban"), whereNew).toString().toLatin1(), written);
        window = openContent(workspace);
        QCOMPARE(window->RTB_NoiDung->text(), QStringLiteral("Plain bold ") + QChar(QChar::ObjectReplacementCharacter));
        QTextCursor c(window->RTB_NoiDung->document());
        // charFormat() describes the character before the position. "Plain " fills 0 to 5, "bold "
        // 6 to 10 and the picture 11, so position 8 tests the "o" of "bold", 3 the "a" of "Plain"
        // and 12 the picture.
        c.setPosition(8);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
        c.setPosition(3);
        QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
        c.setPosition(12);
        const QString name = c.charFormat().toImageFormat().name();
        // The character's format holds only a name; the picture itself is a resource of the
        // document under that name.
        const QImage back = window->RTB_NoiDung->document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.pixelColor(5, 5), QColor(Qt::darkGreen));
        QCOMPARE(messages.count(), 1);
    }

    // Each child window opens at its design size (or more) with its text shown;
    // a content window restored beside a maximised picture window is whole again.
    void childWindowsOpenAtTheirDesignSize()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        settle();
        Frm_NDLieu *window = openContent(workspace);
        // The design size is in twips, 1440 to the inch; at 96 dpi that is 15 to the pixel, or 434
        // by 276 pixels.
        const QSize design = Twips::size(6510, 4140);
        const auto whole = [&] {
            return window->width() >= design.width() && window->height() >= design.height()
                   && window->RTB_NoiDung->height() > 0;
        };
        QVERIFY2(whole(), qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        QMdiSubWindow *frame = workspace->frameOf(window);
        // The picture window is opened while this one is maximised, and only then is this one
        // restored. The text must still have height afterwards.
        frame->showMaximized();
        workspace->SSC_Open2->click();
        frame->showNormal();
        QVERIFY2(whole(), qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        workspace->SSC_Open3->click();
        QWidget *tests = Windows::find(QStringLiteral("Frm_KiemTra"));
        QVERIFY(tests);
        // Restored first, so that its own size is measured and not a maximised one.
        workspace->frameOf(tests)->showNormal();
        // Within the workspace when the design is larger than its room.
        const QSize room = workspace->mdiArea()->viewport()->size();
        // At 96 dpi 9615 twips are 641 pixels. In a narrower workspace the width of the room is
        // the least accepted.
        QVERIFY(workspace->frameOf(tests)->width() >= std::min(Twips::toPixels(9615), room.width()));
        QVERIFY(workspace->frameOf(tests)->height() >= std::min(Twips::toPixels(5220), room.height()));
    }

    void resizeGivesTheRoomToTheText()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        Frm_NDLieu *window = openContent(workspace);
        QMdiSubWindow *frame = workspace->frameOf(window);
        frame->resize(Twips::toPixels(9000), Twips::toPixels(6000));
        // The text gets the frame's width less 200 twips and its height less 500. The expected
        // value goes through whole pixels like the real one: at 15 twips to the pixel, 8800 falls
        // between pixels and cannot come back as 8800.
        QCOMPARE(window->RTB_NoiDung->widthTwips(), Twips::fromPixels(Twips::toPixels(9000 - 200)));
        QCOMPARE(window->RTB_NoiDung->heightTwips(), Twips::fromPixels(Twips::toPixels(6000 - 500)));
        // Minimising and restoring change the window's size too; neither may bring up a message.
        frame->showMinimized();
        frame->showNormal();
        QCOMPARE(messages.count(), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestContentEditor)
#include "tst_contenteditor.moc"
