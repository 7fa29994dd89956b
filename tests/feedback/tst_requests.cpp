/*
 * Drives the student's request window and the teacher's review window on a temporary database, and
 * compares what they display with the rows in TT_Nguoc. The subject and student codes go into the
 * global AppState before a window opens, since they decide which requests it loads. Tests then
 * type and click on the real widgets and read the table back through RequestRows or plain SQL.
 * MessageScript counts and answers message boxes, and ModalScript handles dialogs that would
 * otherwise block the test. Windows, connections and AppState are shared by the whole process, so
 * they are reset after each test.
 */
#include "AppState.h"
#include "Database.h"
#include "Frm_XemYC.h"
#include "MDISoanBai.h"
#include "Frm_YeuCau.h"
#include "RegisterFeedbackWindows.h"
#include "RequestReview.h"
#include "RequestRows.h"
#include "RichTextBox.h"
#include "Store.h"
#include "Rtf.h"
#include "Settings.h"
#include "TestSupport.h"
#include "../core_ui/SpellingMarks.h"
#include "Twips.h"
#include "Windows.h"
#include "WorkspaceCommands.h"

#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QScrollBar>
#include <QtTest>

namespace {

// Requests are stored as RTF, so test texts are turned into it through a document before they are
// written or compared.
QByteArray rtfOf(const QString &text)
{
    QTextDocument d;
    d.setPlainText(text);
    return Rtf::write(d);
}

void storeRequest(TempDatabase &db, int subject, int code, const QString &text)
{
    // A null text is stored as SQL NULL, while an empty but non-null one is stored as an RTF
    // document without words. The values go in by position: subject, student code, text.
    db.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (?, ?, ?)"),
            {subject, code, text.isNull() ? QVariant() : QVariant(QString::fromLatin1(rtfOf(text)))});
}

QString storedText(int subject, int code)
{
    // A missing row gives a marker text, so it cannot be confused with a request that exists but
    // is empty.
    const auto request = RequestRows::read(AppState.DatabaseName, qint16(subject), code);
    return request ? Rtf::plainText(*request) : QStringLiteral("<no row>");
}

QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

template <class W>
W *open()
{
    // Windows are looked up by class name, which the template takes from the meta-object. Touching
    // one loads it without showing it, hence the separate show(). After Windows::closeAll() the
    // returned pointer is stale and the window has to be opened again.
    auto *w = qobject_cast<W *>(Windows::touch(QString::fromLatin1(W::staticMetaObject.className())));
    w->show();
    return w;
}

} // namespace

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, because the tests open these windows by name.
    void initTestCase() { RegisterFeedbackWindows(); }

    void cleanup()
    {
        // Windows go first, while the connections they work with are still there. AppState is
        // reset last, so no subject or student code reaches the next test.
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void studentWritesThenChangesTheRequest_data()
    {
        QTest::addColumn<QString>("before"); // null: no row yet
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("storedNull");
        QTest::newRow("first request") << QString() << QStringLiteral("Em chưa hiểu liều 2") << true
                                       << QStringLiteral("Em chưa hiểu liều 2") << false;
        QTest::newRow("changed") << QStringLiteral("Cũ") << QStringLiteral("Mới") << true << QStringLiteral("Mới") << false;
        // QString("") is empty but not null, so it means a request the student cleared, whereas
        // QString() in the first column means there was no row. Clearing must leave the row in
        // place with NULL in it.
        QTest::newRow("emptied") << QStringLiteral("Cũ") << QString("") << true << QString("") << true;
        QTest::newRow("cancelled") << QStringLiteral("Cũ") << QStringLiteral("Mới") << false << QStringLiteral("Cũ")
                                   << false;
        QTest::newRow("cancelled first") << QString() << QStringLiteral("Mới") << false << QStringLiteral("<no row>")
                                         << false;
    }

    void studentWritesThenChangesTheRequest()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, after);
        QFETCH(bool, storedNull);
        TempDatabase db;
        AppState.Ma_mon = 3;
        AppState.Ma_hoc_sinh = 1001;
        // A second student's request in the same subject. The last check of the test shows that
        // saving for 1001 left it alone.
        storeRequest(db, 3, 1002, QStringLiteral("của bạn khác"));
        if (!before.isNull())
            storeRequest(db, 3, 1001, before);
        MessageScript script;

        auto *w = open<Frm_YeuCau>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Các yêu cầu của bạn"));
        QCOMPARE(w->Text1->text(), QStringLiteral("1001"));
        QVERIFY(w->Text1->isReadOnly());
        QCOMPARE(w->RichTextBox1->text(), before.isNull() ? QString() : before);
        w->RichTextBox1->setText(typed);
        (confirm ? w->Command2 : w->Command1)->click();

        // Both buttons close the window, so w is not used beyond this point.
        QVERIFY(!Windows::find(QStringLiteral("Frm_YeuCau")));
        // Sending gives exactly one message, whose wording depends on whether the text was
        // emptied. Cancelling gives none.
        QCOMPARE(script.count(), confirm ? 1 : 0);
        if (confirm)
            QCOMPARE(script.last().text, typed.isEmpty() ? QStringLiteral("Yêu cầu của bạn đã được xoá.")
                                                         : QStringLiteral("Yêu cầu của bạn đã được gửi tới thầy giáo."));
        QCOMPARE(storedText(3, 1001), after);
        // storedText() gives an empty string for NULL and for an RTF without words alike, so the
        // column itself is queried.
        if (storedNull)
            QVERIFY(db.scalar(QStringLiteral("SELECT Yeu_cau IS NULL FROM TT_Nguoc WHERE Ma_hoc_sinh = 1001")).toBool());
        // Zero rows are expected just for "cancelled first". For "changed" the count of 1 shows
        // that the existing row was replaced and no second one added.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TT_Nguoc WHERE Ma_hoc_sinh = 1001")).toInt(),
                 before.isNull() && !confirm ? 0 : 1);
        QCOMPARE(storedText(3, 1002), QStringLiteral("của bạn khác"));
    }

    void reviewListsEveryRequestWithNameAndClass()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        // Student 1002 alone gets a name and class. 9999 is left out of Hoc_sinh to test an
        // unknown code, and the request in subject 4 must not appear in the list for subject 3.
        db.insert(QStringLiteral("Hoc_sinh"), {1002, QStringLiteral("Nguyễn Thị Ánh"), QStringLiteral("10A1"), QVariant(), QVariant(), QVariant()});
        storeRequest(db, 3, 1002, QStringLiteral("Yêu cầu của Ánh"));
        storeRequest(db, 4, 1003, QStringLiteral("môn khác"));
        storeRequest(db, 3, 9999, QStringLiteral("Mã lạ"));
        MessageScript script;

        auto *w = open<Frm_XemYC>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Xem các yêu cầu của học sinh"));
        QCOMPARE(w->Label1->text(), QStringLiteral("Nội dung các yêu cầu"));
        // Stored order; a request not yet read is marked, the first one too,
        // and keeps its mark while the teacher reads it.
        QCOMPARE(items(w->List1),
                 QStringList({QStringLiteral("(mới) 1002  Nguyễn Thị Ánh - 10A1"), QStringLiteral("(mới) 9999")}));
        QCOMPARE(w->List1->currentRow(), 0);
        QCOMPARE(w->RichTextBox1->text(), QStringLiteral("Yêu cầu của Ánh"));

        QVERIFY(w->Label3->isHidden());
        // The label starts hidden and appears when the pointer moves over the list.
        QTest::mouseMove(w->List1->viewport(), QPoint(5, 5));
        QVERIFY(w->Label3->isVisible());
        QCOMPARE(w->Label3->text(), QStringLiteral("Tên học sinh: Nguyễn Thị Ánh - Lớp: 10A1"));

        w->List1->setCurrentRow(1);
        QCOMPARE(w->RichTextBox1->text(), QStringLiteral("Mã lạ"));
        // The point differs from the earlier one so that the pointer really moves. It is still
        // near the top of the list, yet the label must now describe 9999: it follows the selected
        // line, not the one under the pointer.
        QTest::mouseMove(w->List1->viewport(), QPoint(6, 6));
        QCOMPARE(w->Label3->text(), QStringLiteral("Không có trong danh sách học sinh"));
        // Moving the selection away takes the mark off 1002. 9999 is now being read and keeps its
        // mark for as long as it is selected.
        QCOMPARE(items(w->List1), QStringList({QStringLiteral("1002  Nguyễn Thị Ánh - 10A1"), QStringLiteral("(mới) 9999")}));
        QCOMPARE(script.count(), 0);

        // Read once: the next opening marks only what changed since.
        Windows::closeAll();
        // Both requests have been shown by now. Changing just 9999 means that after reopening it
        // is marked again, although it was read, while 1002 stays unmarked.
        db.exec(QStringLiteral("UPDATE TT_Nguoc SET Yeu_cau = ? WHERE Ma_hoc_sinh = 9999"),
                {QString::fromLatin1(rtfOf(QStringLiteral("Mã lạ, sửa lại")))});
        w = open<Frm_XemYC>();
        QCOMPARE(items(w->List1), QStringList({QStringLiteral("1002  Nguyễn Thị Ánh - 10A1"), QStringLiteral("(mới) 9999")}));
    }

    // A window loaded but not yet shown has shown nothing: its first request
    // stays new; the only request of a subject is marked when it opens.
    void onlyWhatTheTeacherSawCountsAsRead()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        storeRequest(db, 3, 9999, QStringLiteral("Mã lạ"));
        MessageScript script;
        // Loaded through touch() without show(), unlike the two openings below. The mark therefore
        // survives into the second opening, which does show the request, and is gone in the third.
        auto *w = qobject_cast<Frm_XemYC *>(Windows::touch(QStringLiteral("Frm_XemYC")));
        QCOMPARE(items(w->List1), QStringList{QStringLiteral("(mới) 9999")});
        Windows::closeAll();
        w = open<Frm_XemYC>();
        QCOMPARE(items(w->List1), QStringList{QStringLiteral("(mới) 9999")});
        Windows::closeAll();
        w = open<Frm_XemYC>();
        // 1755 twips are 117 pixels at 96 dots per inch, since an inch has 1440 twips.
        QCOMPARE(items(w->List1), QStringList{QStringLiteral("9999")});
        // The list has more than its design width for codes, names and marks.
        QVERIFY(w->List1->width() > Twips::toPixels(1755));
    }

    // A request a student saves while the review window is open shows at once;
    // what the teacher is typing stays as typed.
    void reviewShowsRequestsSavedWhileOpen()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        storeRequest(db, 3, 1001, QStringLiteral("Một"));
        MessageScript script;
        auto *w = open<Frm_XemYC>();
        QCOMPARE(items(w->List1), QStringList{QStringLiteral("(mới) 1001")});
        // Written through the store while the window is open. The list catches up through the
        // event loop, so the check after it retries instead of comparing at once. In the same
        // refresh 1001 loses its mark, having been shown already.
        RequestRows::write(Store::of(AppState.DatabaseName), 3, 1002, rtfOf(QStringLiteral("Hai")));
        QTRY_COMPARE(items(w->List1), (QStringList{QStringLiteral("1001"), QStringLiteral("(mới) 1002")}));
        QCOMPARE(w->List1->currentRow(), 0);

        // Inserted into the editor without saving, so the box now differs from the stored request.
        // The copy taken next is what must survive the refresh.
        w->RichTextBox1->editor()->insertPlainText(QStringLiteral("Thầy trả lời: "));
        const QString typed = w->RichTextBox1->text();
        RequestRows::write(Store::of(AppState.DatabaseName), 3, 1001, rtfOf(QStringLiteral("Một, sửa")));
        // 1001 is still selected, but its stored text is newer than the one shown, so it is marked
        // again. The mark is the teacher's sign of the change, as the box keeps the typed answer.
        QTRY_COMPARE(items(w->List1).first(), QStringLiteral("(mới) 1001"));
        QCOMPARE(w->RichTextBox1->text(), typed);
        QCOMPARE(script.count(), 0);
    }

    void teacherChangesTheSelectedRequest()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        storeRequest(db, 3, 1001, QStringLiteral("Một"));
        storeRequest(db, 3, 1002, QStringLiteral("Hai"));
        MessageScript script;
        auto *w = open<Frm_XemYC>();
        // The second line is selected so that the save has to follow the selection. A save that
        // took the first line would change 1001, which is checked below.
        w->List1->setCurrentRow(1);
        w->RichTextBox1->setText(QStringLiteral("Hai, thầy đã trả lời"));
        w->Command1->click();
        QVERIFY(w->isVisible()); // the window stays open
        QCOMPARE(storedText(3, 1002), QStringLiteral("Hai, thầy đã trả lời"));
        QCOMPARE(storedText(3, 1001), QStringLiteral("Một"));
        // No question is asked here, because the stored request has not changed since the window
        // loaded it.
        QCOMPARE(script.count(), 0);

        // What the teacher saved is what the student finds next time.
        AppState.Ma_hoc_sinh = 1002;
        QCOMPARE(open<Frm_YeuCau>()->RichTextBox1->text(), QStringLiteral("Hai, thầy đã trả lời"));
    }

    void aSubjectWithoutRequestsShowsNothingAndSaveDoesNothing()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        // A request in another subject keeps the table from being empty. The count must still be 1
        // after the click, so the typed text has not created a row.
        storeRequest(db, 4, 1001, QStringLiteral("môn khác"));
        MessageScript script;
        auto *w = open<Frm_XemYC>();
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(w->RichTextBox1->text(), QString());
        w->RichTextBox1->setText(QStringLiteral("gõ thử"));
        w->Command1->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TT_Nguoc")).toInt(), 1);
        QCOMPARE(script.count(), 0);
    }

    void aNewerRequestOfTheStudentIsNotOverwrittenWithoutAsking_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("stored");
        QTest::newRow("No keeps the student's") << false << QStringLiteral("Em viết thêm");
        QTest::newRow("Yes overwrites") << true << QStringLiteral("Thầy trả lời");
    }

    void aNewerRequestOfTheStudentIsNotOverwrittenWithoutAsking()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, stored);
        TempDatabase db;
        AppState.Ma_mon = 3;
        storeRequest(db, 3, 1001, QStringLiteral("Em hỏi"));
        MessageScript script;
        // The answer is queued before the click, because the question comes up while the click is
        // being handled.
        script.answers << (overwrite ? Messages::Answer::Yes : Messages::Answer::No);
        auto *w = open<Frm_XemYC>();
        // Meanwhile the student saves a newer request.
        db.exec(QStringLiteral("UPDATE TT_Nguoc SET Yeu_cau = ?"), {QString::fromLatin1(rtfOf(QStringLiteral("Em viết thêm")))});
        // The window was opened on "Em hỏi" but the table now holds "Em viết thêm". Saving must
        // notice the difference and ask once before replacing it.
        w->RichTextBox1->setText(QStringLiteral("Thầy trả lời"));
        w->Command1->click();
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(script.last().text, QStringLiteral("Học sinh đã sửa yêu cầu này sau khi nó được mở ở đây.\n"
                                                    "Ghi đè lên yêu cầu mới của học sinh không ?"));
        // With No the student's newer text stays, and with Yes the teacher's answer takes its
        // place.
        QCOMPARE(storedText(3, 1001), stored);
    }

    void bothRichTextBoxesTakeTheFontCommand_data()
    {
        QTest::addColumn<bool>("review");
        QTest::newRow("request window") << false;
        QTest::newRow("review window") << true;
    }

    void bothRichTextBoxesTakeTheFontCommand()
    {
        QFETCH(bool, review);
        TempDatabase db;
        AppState.Ma_mon = 3;
        AppState.Ma_hoc_sinh = 1001;
        storeRequest(db, 3, 1001, QStringLiteral("Em hỏi"));
        // The cast gives both branches of the conditional the common type QWidget. From here on
        // the controls are found by object name, which is the same in both windows, so one body
        // serves both rows.
        QWidget *w = review ? static_cast<QWidget *>(open<Frm_XemYC>()) : open<Frm_YeuCau>();
        auto *box = w->findChild<RichTextBox *>(QStringLiteral("RichTextBox1"));
        // The font command acts on the selection, and SelFontSize() reads the size back from it.
        box->editor()->selectAll();
        QString dialog;
        // Has to exist before the click, since the font dialog blocks until it is closed. The
        // callback picks 20 points and accepts, which lets the click return.
        ModalScript modals([&](QWidget *d) {
            dialog = d->objectName();
            auto *fonts = qobject_cast<QFontDialog *>(d);
            QFont larger = fonts->currentFont();
            larger.setPointSize(20);
            fonts->setCurrentFont(larger);
            fonts->accept();
        });
        w->findChild<QPushButton *>(QStringLiteral("Cmd_Font"))->click();
        // The name is filled in by the callback, so an empty string here would mean that no dialog
        // was opened.
        QCOMPARE(dialog, QStringLiteral("CDLog"));
        QCOMPARE(box->SelFontSize(), 20.0);
    }

    // The teacher's answer and the student's request are checked as they are typed.
    void bothRichTextBoxesCheckSpelling_data() { bothRichTextBoxesTakeTheFontCommand_data(); }

    void bothRichTextBoxesCheckSpelling()
    {
        QFETCH(bool, review);
        // Without a dictionary no word could be underlined, so the test is reported as skipped,
        // not failed.
        if (!SpellingMarks::dictionaryInstalled())
            QSKIP("hunspell-vi is not installed: no Vietnamese dictionary in /usr/share/hunspell");
        TempDatabase db;
        SpellChecker::reset();
        AppState.Ma_mon = 3;
        AppState.Ma_hoc_sinh = 1001;
        storeRequest(db, 3, 1001, QStringLiteral("Em hỏi về tiéng Việt"));
        QWidget *w = review ? static_cast<QWidget *>(open<Frm_XemYC>()) : open<Frm_YeuCau>();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTextEdit *editor = w->findChild<RichTextBox *>(QStringLiteral("RichTextBox1"))->editor();
        QVERIFY(Spelling::isAttached(editor));
        // The marks have to be settled before they are read, or the list could still be empty.
        SpellingMarks::settle(editor);
        // The whole list is compared, so underlining one of the correctly spelled words fails the
        // test just as missing "tiéng" does.
        QCOMPARE(SpellingMarks::underlined(editor), QStringList{QStringLiteral("tiéng")});
        SpellChecker::reset();
    }

    void workspaceButtonsOpenTheWindowsModally_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("study toolbar") << QStringLiteral("SSCommand4") << QStringLiteral("Frm_YeuCau");
        QTest::newRow("authoring toolbar") << QStringLiteral("SSC_Open4") << QStringLiteral("Frm_XemYC");
    }

    void workspaceButtonsOpenTheWindowsModally()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        TempDatabase db;
        AppState.Ma_mon = 3;
        // Checked apart from run(), so a button without a handler is told from one whose handler
        // fails.
        QVERIFY(WorkspaceCommands::hasHandler(button));
        QString shown;
        bool modal = false;
        // The window is inspected inside the callback, while it is open. If none opened, the name
        // would stay empty and modal false, and both checks below would fail.
        ModalScript modals([&](QWidget *w) {
            shown = w->objectName();
            modal = w->isModal();
        });
        MessageScript script;
        QVERIFY(WorkspaceCommands::run(button, *Windows::get<MDISoanBai>()));
        QCOMPARE(shown, window);
        QVERIFY(modal);
        QCOMPARE(script.count(), 0);
    }

    // A code with its name, class and mark is shown whole, without scrolling
    // sideways, where the screen has room for it.
    void reviewListShowsItsLongestLine()
    {
        TempDatabase db;
        AppState.Ma_mon = 3;
        db.insert(QStringLiteral("Hoc_sinh"), {1001, QStringLiteral("Lê Văn An"), QStringLiteral("10A1"), QVariant(), QVariant(), QVariant()});
        storeRequest(db, 3, 1001, QStringLiteral("Yêu cầu"));
        auto *w = open<Frm_XemYC>();
        QTRY_VERIFY(w->isVisible());
        const QString line = QStringLiteral("(mới) 1001  Lê Văn An - 10A1");
        QCOMPARE(items(w->List1), QStringList{line});
        // The window may widen to fit the line, but not beyond the available screen.
        QVERIFY(w->width() <= w->screen()->availableGeometry().width());
        const QRect shown = w->List1->visualItemRect(w->List1->item(0));
        // The line is measured in the list's own font and must fit the viewport after the item's
        // left offset. On failure the message gives the list, text, window and screen widths.
        QVERIFY2(QFontMetrics(w->List1->font()).horizontalAdvance(line) <= w->List1->viewport()->width() - shown.left(),
                 qPrintable(QStringLiteral("list %1 px, text %2, window %3, screen %4").arg(w->List1->viewport()->width()).arg(QFontMetrics(w->List1->font()).horizontalAdvance(line)).arg(w->width()).arg(w->screen()->availableGeometry().width())));
        // A maximum of 0 means there is nothing to scroll to sideways.
        QCOMPARE(w->List1->horizontalScrollBar()->maximum(), 0);
        w->close();
    }
};

// These tests show widgets, so they need the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestRequests)
#include "tst_requests.moc"
