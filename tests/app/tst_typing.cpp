// Typing Vietnamese through a real input method (fcitx5 or IBus, with Unikey in
// Telex) into each kind of box, on an X server of the test's own. The program
// starts the session and runs itself again inside it; without the packages the
// tests are skipped, saying which are missing.
#include "../authoring/WorkspaceFixture.h"
#include "../study/StudyFixture.h"
#include "DesktopSession.h"

#include "FrmNhap_HS.h"
#include "FrmTaoTen_MCM.h"
#include "Frm_Ghep34.h"
#include "Frm_KiemTra.h"
#include "Frm_NDLieu.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Tcvn3.h"
#include "TestPanel.h"
#include "TestRun.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

using namespace Fixture;

namespace {

// Set in the environment of the second run; its presence alone tells main() that it is already
// inside the session.
constexpr const char *sessionMark = "DAYHOC_TYPING_SESSION";
// Carries the reason for skipping from the first run to the second, where the tests report it.
constexpr const char *skipMark = "DAYHOC_TYPING_SKIP";

// Only the exact value "ibus" selects IBus; an unset variable or another value gives fcitx5.
DesktopSession::Kind kindOfRun()
{
    return qgetenv("DAYHOC_INPUT_METHOD") == "ibus" ? DesktopSession::Kind::IBus : DesktopSession::Kind::Fcitx;
}

// Keys as a person types them, through the X server to the focused window.
void typeKeys(const QString &keys)
{
    // Blocks until xdotool has sent all the keys, 25 ms apart. The program handles them only when
    // its event loop next runs, so callers have to wait for the result and not read the box at
    // once.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("25"), keys});
}

// Takes a key by its xdotool name, such as "space" or "ctrl+b", where typeKeys takes the text
// itself.
void pressKey(const QString &key)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// Gives the box the keyboard, as a click on it would.
bool focusOn(QWidget *box)
{
    QWidget *window = box->window();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (!window->isActiveWindow()) {
        // Sets the X input focus on the window directly, and --sync waits until that has taken
        // effect. Without it the keys would go to whichever window had the focus.
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())});
        window->activateWindow();
    }
    box->setFocus(Qt::MouseFocusReason);
    // The active window and the focused box are both needed: keys go to the window first and then
    // to its focus widget. Gives false after ten seconds.
    return QTest::qWaitFor([&] { return window->isActiveWindow() && QApplication::focusWidget() == box; }, 10000);
}

// The input method takes a window's keys once it has made that window's input
// context: "aa " turns into "â " from then on. Types it until it does, then
// empties the box again.
bool inputMethodReady(QWidget *box, const std::function<QString()> &text, const std::function<void()> &clear)
{
    // At most 20 tries of 1.5 seconds each, so about 30 seconds of waiting for a slow input method
    // before the test fails.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // In Telex "aa" makes "â", and the space commits it. Until the input method takes part,
        // the box receives a plain "aa ".
        typeKeys(QStringLiteral("aa "));
        const bool composed = QTest::qWaitFor([&] { return text().contains(QStringLiteral("â ")); }, 1500);
        // Empties the box after a failed try too, so the letters of one round do not mix with the
        // next.
        clear();
        if (composed)
            return true;
        // Focuses the box again before the next try, in case the focus moved meanwhile.
        if (!focusOn(box))
            return false;
    }
    return false;
}

// A test calls this before its real typing, so that the first word is not lost to an input method
// still starting up.
bool ready(QLineEdit *box)
{
    return focusOn(box) && inputMethodReady(box, [box] { return box->text(); }, [box] { box->clear(); });
}

// The same for a rich text box, whose content is read as plain text.
bool ready(QTextEdit *box)
{
    return focusOn(box) && inputMethodReady(box, [box] { return box->toPlainText(); }, [box] { box->clear(); });
}

// What the input method is composing in a box, as its events tell.
class Composing : public QObject {
public:
    // The filter works as long as this object lives; Qt drops it when the object is destroyed, so
    // a local variable in a test is enough.
    explicit Composing(QWidget *box) { box->installEventFilter(this); }
    // The latest word being composed; empty again once it is committed.
    QString preedit;

    // Gives false for every event, so the box still handles what is only being watched here.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod)
            preedit = static_cast<QInputMethodEvent *>(event)->preeditString();
        return false;
    }
};

QByteArray tcvn3(const QString &text)
{
    return Tcvn3::encode(text);
}

// The database holds TCVN3 text with one character for each byte, so toLatin1() gives the stored
// bytes back, ready to compare with tcvn3().
QByteArray storedBytes(TempDatabase &db, const QString &sql)
{
    return db.scalar(sql).toString().toLatin1();
}

// False also for a word that is not there, so a check for "not bold" needs the text compared
// beforehand.
bool isBold(const QTextDocument &doc, const QString &word)
{
    QTextCursor c = doc.find(word);
    if (c.isNull())
        return false;
    // A cursor reports the format of the character before it, so it is placed one past the start
    // to read the word's first letter.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

// Where the window shows stored phrase k.
int boxShowing(const MatchTestWindow *w, int k)
{
    // The state's order gives the phrase for each box, and this searches it the other way round:
    // with order 2, 0, 1, phrase 0 is in box 1. The loop includes the index equal to pictures,
    // which is thus the last index and not a count.
    for (int i = 0; i <= w->state().pictures; ++i)
        if (w->state().order[i] == k)
            return i;
    return -1;
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray skip = qgetenv(skipMark);
        // A skip in initTestCase() skips all the tests of the class, so none of them looks for a
        // session that is not there.
        if (!skip.isEmpty())
            QSKIP(skip.constData());
        RegisterAuthoringWindows();
        RegisterGradesWindows();
        RegisterStudyWindows();
    }

    void nodeName()
    {
        MessageScript messages;
        MainWindow main;
        main.authoring();
        {
            // Lives only for the click below, which asks for the password.
            PasswordAnswers answers({systemPassword});
            main.w->SSC_KeySystem->click();
        }
        // A failed check inside the callback leaves only the callback. This flag, set on its last
        // line, makes the test itself fail then, and also when the dialog never appeared.
        bool typed = false;
        ModalScript script([&](QWidget *w) {
            auto *e = qobject_cast<FrmTaoTen_MCM *>(w);
            if (!e)
                return;
            QVERIFY(ready(e->Text_name));
            Composing composing(e->Text_name);
            // In Telex "ee" gives "ê", "s" the acute and "j" the dot below. The space commits
            // "Tiếng ", while "Vieejt" has nothing after it and stays in composition as "Việt".
            typeKeys(QStringLiteral("Tieengs Vieejt"));
            // The last word is still being composed: the box's value holds only what was committed.
            QTRY_COMPARE(composing.preedit, QStringLiteral("Việt"));
            QCOMPARE(e->Text_name->text(), QStringLiteral("Tiếng "));
            e->Cmd_Dy->setFocus(Qt::MouseFocusReason); // the click on the button commits it
            QTRY_COMPARE(e->Text_name->text(), QStringLiteral("Tiếng Việt"));
            e->Cmd_Dy->click();
            typed = true;
        });
        main.w->SSC_New->click();
        QVERIFY(typed);
        QCOMPARE(messages.count(), 0);
        // The highest rowid is the row just added, and its bytes must be the TCVN3 form of the
        // name.
        QCOMPARE(storedBytes(main.db, QStringLiteral("SELECT Ten_mon FROM Mon ORDER BY rowid DESC LIMIT 1")),
                 tcvn3(QStringLiteral("Tiếng Việt")));
    }

    void studentCodeAndName()
    {
        MessageScript messages;
        TempDatabase db;
        Database::closeAll();
        auto *w = qobject_cast<FrmNhap_HS *>(Windows::touch(QStringLiteral("FrmNhap_HS")));
        w->show();
        w->Cmd5_Nhap_HS->click();
        // Wakes the input method in this window before the code box is tried, so the digits are
        // typed with it running.
        QVERIFY(ready(w->Text1_Nhap_HS));
        // The code box takes its keys itself: each letter is refused as it is typed, the digits stay.
        QVERIFY(focusOn(w->MEB_Nhap_HS));
        typeKeys(QStringLiteral("10ab01"));
        QTRY_COMPARE(w->MEB_Nhap_HS->text(), QStringLiteral("1001"));
        QVERIFY(focusOn(w->Text1_Nhap_HS));
        Composing composing(w->Text1_Nhap_HS);
        // "x" gives the tilde, "j" the dot below and "As" an "Á"; the last word again stays
        // uncommitted.
        typeKeys(QStringLiteral("Nguyeenx Thij Asnh"));
        QTRY_COMPARE(composing.preedit, QStringLiteral("Ánh"));
        QCOMPARE(w->Text1_Nhap_HS->text(), QStringLiteral("Nguyễn Thị "));
        // Moving the focus away commits the word, so the button below saves the full name.
        w->Cmd6_Nhap_HS->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(w->Text1_Nhap_HS->text(), QStringLiteral("Nguyễn Thị Ánh"));
        w->Cmd6_Nhap_HS->click();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ma_hoc_sinh FROM Hoc_sinh")).toInt(), 1001);
        QCOMPARE(storedBytes(db, QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh")), tcvn3(QStringLiteral("Nguyễn Thị Ánh")));
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void contentWithABoldRun()
    {
        MessageScript messages;
        MainWindow main;
        MDISoanBai *workspace = openExistingFrame(main);
        workspace->SSC_Open1->click();
        Frm_NDLieu *content = Windows::find<Frm_NDLieu>();
        QVERIFY(content);
        QTextEdit *editor = content->RTB_NoiDung->editor();
        QVERIFY(ready(editor));
        typeKeys(QStringLiteral("Tieengs "));
        // Bold is switched on between the two words, so the word composed next has to carry the
        // format into the stored text.
        pressKey(QStringLiteral("ctrl+b"));
        typeKeys(QStringLiteral("Vieejt"));
        // Composing: shown underlined in the text, not yet part of it.
        QTRY_COMPARE(editor->textCursor().block().layout()->preeditAreaText(), QStringLiteral("Việt"));
        bool underlined = false;
        // The underline of a composed word lies in the layout's extra formats, not in the
        // document. It can be set as a flag or as a style, so both are looked at.
        for (const QTextLayout::FormatRange &r : editor->textCursor().block().layout()->formats())
            underlined = underlined || r.format.fontUnderline() || r.format.underlineStyle() != QTextCharFormat::NoUnderline;
        QVERIFY(underlined);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Tiếng "));
        // "Ghi lại" on the toolbar takes the word being composed along.
        workspace->SSCommand10->click();
        QCOMPARE(messages.count(), 0);
        QTextDocument stored;
        // The stored RTF is read back into a document of its own, so that text and bold are
        // checked as saved and not as the editor shows them.
        Rtf::read(main.db.scalar(QStringLiteral("SELECT Van_ban FROM Noi_dung WHERE Ma_mon = 1 AND Ma_chuong_bai = 1 "
                                                "AND Ma_muc = 1 AND Ma_lieu = 2"))
                      .toString()
                      .toLatin1(),
                  &stored);
        QCOMPARE(stored.toPlainText().trimmed(), QStringLiteral("Tiếng Việt"));
        QVERIFY(isBold(stored, QStringLiteral("Việt")));
        QVERIFY(!isBold(stored, QStringLiteral("Tiếng")));
        // The input method does not hand the word over a second time.
        typeKeys(QStringLiteral(" xong "));
        QTRY_COMPARE(editor->toPlainText(), QStringLiteral("Tiếng Việt xong "));
        AppState.WorkspaceClosing = 1;
    }

    void testQuestion()
    {
        MessageScript messages;
        TempDatabase db;
        const FrameCodes codes{1, 2, 3, 4};
        // The same four codes go into AppState and into the window's constructor, so both name one
        // frame.
        AppState.Ma_mon = codes.Ma_mon;
        AppState.Ma_chuong_bai = codes.Ma_chuong_bai;
        AppState.Ma_muc = codes.Ma_muc;
        AppState.Ma_lieu = codes.Ma_lieu;
        AppState.NodeEditMode = 8;
        auto *w = new Frm_KiemTra(codes, 8);
        Windows::adopt(w);
        w->Open();
        w->show();
        w->Cmd_Them->click();
        QTextEdit *question = w->Frame_CD1n->richTexts[0]->editor();
        QVERIFY(ready(question));
        Composing composing(question);
        typeKeys(QStringLiteral("Tieengs Vieejt"));
        QTRY_COMPARE(composing.preedit, QStringLiteral("Việt"));
        QCOMPARE(question->toPlainText(), QStringLiteral("Tiếng "));
        // The other fields are filled directly, which leaves the focus, and with it the word being
        // composed, in the question box.
        w->Frame_CD1n->numberBox->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[0]->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[1]->setText(QStringLiteral("10"));
        w->Frame_CD1n->richTexts[1]->setText(QStringLiteral("Đáp án"));
        w->Cmd_Dy->setFocus(Qt::MouseFocusReason);
        // The commit has to arrive before the click below, or the question would be saved without
        // its last word.
        QTRY_COMPARE(question->toPlainText(), QStringLiteral("Tiếng Việt"));
        w->Cmd_Dy->click();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(Rtf::plainText(storedBytes(db, QStringLiteral("SELECT Cau_hoi FROM Chon_dung_135"))).trimmed(),
                 QStringLiteral("Tiếng Việt"));
        AppState.WorkspaceClosing = 1;
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }


    // The matching test's keys (Space on a phrase, then on a slot) reach it with an input method running.
    void matchingByKeyboard()
    {
        MessageScript messages;
        TempDatabase db;
        StudyFixture::makeFrame(db);
        // The three values show which matches counted: all right gives 1 + 10 + 100 = 111, while
        // losing the second would give 101.
        StudyFixture::add34(db, {1, 10, 100});
        TestRun run;
        run.Start();
        auto *w = Windows::find<Frm_Ghep34>();
        QVERIFY(w);
        w->show();
        for (int j = 0; j < 3; ++j) {
            // The phrases may be shown in another order than stored, so the box with phrase j is
            // looked up first and then matched with slot j.
            const int shown = boxShowing(w, j);
            QTextEdit *phrase = w->phraseBoxes[shown]->editor();
            QVERIFY(focusOn(phrase));
            pressKey(QStringLiteral("space"));
            // Waits for the selection before moving on, since Space on a slot places the phrase
            // selected at that moment. The value is the box's index, not the phrase's.
            QTRY_COMPARE(int(*w->state().selected), shown);
            QVERIFY(focusOn(w->slotFrames[j]));
            pressKey(QStringLiteral("space"));
            QTRY_COMPARE(int(w->state().placed[shown]), 1);
        }
        QVERIFY(focusOn(w->Command1));
        // Space presses the focused button, so the test ends by keyboard as well.
        pressKey(QStringLiteral("space"));
        QTRY_COMPARE(messages.count(), 2); // "are you sure", then the score
        QCOMPARE(messages.last().text, QStringLiteral("Điểm thi của bạn là:   111"));
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }
};

// Plays two parts: the first run prepares the session and starts this same program again, and the
// second, marked in its environment, runs the tests.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(sessionMark)) {
        // Created only in the second run, because Qt chooses its platform and input method from
        // the environment when the application object is built.
        QApplication app(argc, argv);
        TestTyping test;
        return QTest::qExec(&test, argc, argv);
    }
    // The first run shows no windows, so it needs no display and does with a QCoreApplication.
    QCoreApplication app(argc, argv);
    DesktopSession session(kindOfRun());
    const char *name = kindOfRun() == DesktopSession::Kind::IBus ? "IBus" : "fcitx5";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString missing = session.missing();
    QString why;
    if (!missing.isEmpty()) {
        why = QStringLiteral("typing through %1 needs the packages %2 (scripts/setup.sh installs them)")
                  .arg(QLatin1String(name), missing);
    } else {
        // An empty reason means success, and only then is the returned environment used. After a
        // failure the second run gets the ordinary one.
        const QProcessEnvironment inside = session.start(&why);
        if (why.isEmpty())
            env = inside;
        else
            why = QStringLiteral("%1 session did not start: %2").arg(QLatin1String(name), why);
    }
    // Set in every case, also when the tests will be skipped; without it the second run would take
    // this path again and start a third.
    env.insert(QLatin1String(sessionMark), QStringLiteral("1"));
    if (!why.isEmpty()) {
        env.insert(QLatin1String(skipMark), why);
        // With no session there may be no X server either; the offscreen platform still lets the
        // second run build its QApplication and report the skip.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess run;
    run.setProcessEnvironment(env);
    // The second run writes straight to this one's output, so test results appear as if there were
    // a single process.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // The arguments are passed on without the program's own path, so a test named on the command
    // line still gets selected.
    run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    // Waits without a limit, as the session has to stay up until the last test has ended.
    run.waitForFinished(-1);
    session.stop();
    // After a crash the exit code means nothing, so 1 is returned to report a failure.
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
}

#include "tst_typing.moc"
