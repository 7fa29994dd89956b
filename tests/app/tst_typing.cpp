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
#include "Frm_TimHS.h"
#include "Frm_XemYC.h"
#include "Frm_YeuCau.h"
#include "RegisterFeedbackWindows.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Tcvn3.h"
#include "TestPanel.h"
#include "TestRun.h"
#include "TonePlacement.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QPointer>
#include <QScopeGuard>
#include <optional>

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

// The session's input method takes Telex or VNI (DAYHOC_TYPING_STYLE=vni).
bool vni()
{
    return qgetenv("DAYHOC_TYPING_STYLE") == "vni";
}

// The keys that type a text in the session's style.
QString keys(const char *telex, const char *vniKeys)
{
    return QString::fromLatin1(vni() ? vniKeys : telex);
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

// A click of the mouse through the X server, as a person makes it.
void clickAt(QWidget *target, QPoint at)
{
    QWidget *window = target->window();
    const QPoint p = target->mapTo(window, at);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                                  QString::number(window->winId()), QString::number(p.x()),
                                                  QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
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
// context: "aa " (VNI "a6 ") turns into "â " from then on. Types it until it does, then
// empties the box again.
bool inputMethodReady(QWidget *box, const std::function<QString()> &text, const std::function<void()> &clear)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        typeKeys(keys("aa ", "a6 "));
        const bool composed = QTest::qWaitFor([&] { return text().contains(QStringLiteral("â ")); }, 1500);
        clear();
        if (composed)
            return true;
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

QString textOf(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return {};
}

bool ready(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return ready(line);
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return ready(rich);
    auto *plain = qobject_cast<QPlainTextEdit *>(box);
    return plain && focusOn(plain) && inputMethodReady(plain, [plain] { return plain->toPlainText(); }, [plain] { plain->clear(); });
}

// Where the keyboard is in a box, as a position in its text.
int cursorIn(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->cursorPosition();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->textCursor().position();
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->textCursor().position();
    return -1;
}

// The point of a box between its first and second letters (in the widget the
// mouse lands on), and the middle of any other control.
std::pair<QWidget *, QPoint> pointInside(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        // The text starts after the frame, the margins and Qt's two pixels.
        const int start = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line)
                          + line->textMargins().left() + 2;
        return {line, QPoint(start + line->fontMetrics().horizontalAdvance(line->text().left(1)), line->height() / 2)};
    }
    if (auto *check = qobject_cast<QCheckBox *>(box))
        return {check, QPoint(8, check->height() / 2)}; // its box, not the blank after the caption
    if (textOf(box).size() < 2) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
            return {area->viewport(), area->viewport()->rect().center()};
        return {box, box->rect().center()};
    }
    if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        QTextCursor c(rich->document());
        c.setPosition(1);
        return {rich->viewport(), rich->cursorRect(c).center()};
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        QTextCursor c(plain->document());
        c.setPosition(1);
        return {plain->viewport(), plain->cursorRect(c).center()};
    }
    return {box, box->rect().center()};
}

// A point on the title bar of a window inside the workspace, left of its buttons.
std::pair<QWidget *, QPoint> titlePoint(QWidget *frame)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    return {frame, QPoint(frame->width() / 3, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame) / 2)};
}

// One window open on a box for typing, with the places a click may land while
// a word is still being composed.
struct Scene {
    QWidget *box = nullptr;
    QWidget *otherBox = nullptr; // another text box of the window, empty
    QWidget *button = nullptr;   // a button that leaves the window open
    QWidget *title = nullptr;    // the title bar of the box's window inside the workspace
    // Stores the window's values and reads back what the database holds for the
    // box and for the other box.
    std::function<QStringList()> stored;
    bool buttonStores = false; // the button is the window's own save command
    QString notice;            // what the window says once it has stored
};

const QString typedText = QStringLiteral("Tiếng Việt có dấu");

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

// "Soạn bài" with the system password, as a new subject needs it.
void enterSystemAuthoring(MainWindow &main)
{
    main.authoring();
    PasswordAnswers answers({systemPassword});
    main.w->SSC_KeySystem->click();
}

// The register on its database, a new student being entered.
FrmNhap_HS *openRegisterForANewStudent()
{
    Database::closeAll();
    auto *w = qobject_cast<FrmNhap_HS *>(Windows::touch(QStringLiteral("FrmNhap_HS")));
    w->show();
    w->Cmd5_Nhap_HS->click();
    return w;
}

// The test editor of a frame, a new choose-correct test started.
Frm_KiemTra *openTestEditor()
{
    const FrameCodes codes{1, 2, 3, 4};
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
    return w;
}

// Opens the window of a box named in the click table, lets the test act on it
// and closes everything again.
void withScene(const QString &name, const std::function<void(Scene &)> &act)
{
    MessageScript messages;
    Scene scene;
    if (name.startsWith(QLatin1String("node"))) {
        MainWindow main;
        enterSystemAuthoring(main);
        ModalScript script([&](QWidget *w) {
            auto *e = qobject_cast<FrmTaoTen_MCM *>(w);
            if (!e)
                return;
            const bool inName = !name.endsWith(QLatin1String("purpose"));
            scene.box = inName ? static_cast<QWidget *>(e->Text_name) : e->Text_MucDich;
            scene.otherBox = inName ? static_cast<QWidget *>(e->Text_MucDich) : e->Text_name;
            if (!inName)
                e->Text_name->setText(QStringLiteral("Môn"));
            scene.button = e->Check;
            scene.stored = [&main, e, inName] {
                e->Cmd_Dy->click();
                const QString last = QStringLiteral(" FROM Mon ORDER BY rowid DESC LIMIT 1");
                QStringList values{Tcvn3::fromStored(main.db.scalar(QStringLiteral("SELECT Ten_mon") + last).toString()),
                                   Tcvn3::fromStored(main.db.scalar(QStringLiteral("SELECT Muc_dich") + last).toString())};
                if (!inName)
                    values.swapItemsAt(0, 1);
                return values;
            };
            act(scene);
        });
        main.w->SSC_New->click();
    } else if (name.startsWith(QLatin1String("student")) || name == QLatin1String("search box")) {
        TempDatabase db;
        db.insert(QStringLiteral("Hoc_sinh"), {1001, typedText, QVariant(), QVariant(), 0, QVariant()});
        Database::closeAll();
        auto *w = qobject_cast<FrmNhap_HS *>(Windows::touch(QStringLiteral("FrmNhap_HS")));
        w->show();
        if (name == QLatin1String("search box")) {
            ModalScript script([&](QWidget *window) {
                auto *s = qobject_cast<Frm_TimHS *>(window);
                scene.box = s->Text1;
                scene.button = s->Command1;
                scene.buttonStores = true;
                scene.stored = [s, &scene] {
                    if (!scene.buttonStores)
                        s->Command1->click();
                    return QStringList{s->Grid1->model()->index(0, 2).data().toString()};
                };
                act(scene);
            });
            w->Cmd8_Nhap_HS->click();
        } else {
            w->Cmd5_Nhap_HS->click();
            w->MEB_Nhap_HS->setText(QStringLiteral("1002"));
            const bool course = name.endsWith(QLatin1String("course"));
            scene.box = course ? w->Text3_nhap_HS : w->Text1_Nhap_HS;
            scene.otherBox = course ? w->Text1_Nhap_HS : w->Text3_nhap_HS;
            if (course)
                w->Text1_Nhap_HS->setText(QStringLiteral("An"));
            scene.button = w->Check1_Nhap_HS;
            scene.stored = [&db, w, course] {
                w->Cmd6_Nhap_HS->click();
                const QString row = QStringLiteral(" FROM Hoc_sinh WHERE Ma_hoc_sinh = 1002");
                QStringList values{Tcvn3::fromStored(db.scalar(QStringLiteral("SELECT Ten_hoc_sinh") + row).toString()),
                                   Tcvn3::fromStored(db.scalar(QStringLiteral("SELECT Khoa_hoc") + row).toString())};
                if (course)
                    values.swapItemsAt(0, 1);
                return values;
            };
            act(scene);
        }
    } else if (name == QLatin1String("content")) {
        MainWindow main;
        MDISoanBai *workspace = openExistingFrame(main);
        workspace->SSC_Open1->click();
        Frm_NDLieu *content = Windows::find<Frm_NDLieu>();
        scene.box = content->RTB_NoiDung->editor();
        scene.button = workspace->SSCommand10;
        scene.buttonStores = true;
        auto *frame = qobject_cast<QMdiSubWindow *>(content->parentWidget());
        frame->showNormal(); // a maximised window inside the workspace shows no title bar
        scene.title = frame;
        scene.stored = [&] {
            if (!scene.buttonStores)
                workspace->SSCommand10->click();
            return QStringList{Rtf::plainText(main.db.scalar(QStringLiteral("SELECT Van_ban FROM Noi_dung WHERE Ma_mon = 1 AND "
                                                                           "Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 2"))
                                                  .toString()
                                                  .toLatin1())
                                   .trimmed()};
        };
        act(scene);
        AppState.WorkspaceClosing = 1;
    } else if (name == QLatin1String("test question")) {
        TempDatabase db;
        Frm_KiemTra *w = openTestEditor();
        w->Frame_CD1n->numberBox->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[0]->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[1]->setText(QStringLiteral("10"));
        scene.box = w->Frame_CD1n->richTexts[0]->editor();
        scene.otherBox = w->Frame_CD1n->richTexts[1]->editor();
        scene.button = w->Cmd_Dy;
        scene.buttonStores = true;
        scene.stored = [&] {
            if (!scene.buttonStores)
                w->Cmd_Dy->click();
            const auto column = [&](const char *c) {
                return Rtf::plainText(storedBytes(db, QStringLiteral("SELECT %1 FROM Chon_dung_135").arg(QLatin1String(c)))).trimmed();
            };
            return QStringList{column("Cau_hoi"), column("Dap_an")};
        };
        act(scene);
        AppState.WorkspaceClosing = 1;
    } else if (name == QLatin1String("request")) {
        TempDatabase db;
        AppState.Ma_mon = 3;
        AppState.Ma_hoc_sinh = 1001;
        Database::closeAll();
        auto *w = qobject_cast<Frm_YeuCau *>(Windows::touch(QStringLiteral("Frm_YeuCau")));
        w->show();
        scene.box = w->RichTextBox1->editor();
        scene.button = w->Command2;
        scene.buttonStores = true;
        scene.notice = QStringLiteral("Yêu cầu của bạn đã được gửi tới thầy giáo.");
        scene.stored = [&] {
            if (!scene.buttonStores)
                w->Command2->click();
            return QStringList{Rtf::plainText(storedBytes(db, QStringLiteral("SELECT Yeu_cau FROM TT_Nguoc"))).trimmed()};
        };
        act(scene);
    } else if (name == QLatin1String("review")) {
        TempDatabase db;
        AppState.Ma_mon = 3;
        db.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (3, 1001, ?)"), {QString::fromLatin1(Rtf::write(QTextDocument(QStringLiteral("Em hỏi"))))});
        Database::closeAll();
        auto *w = qobject_cast<Frm_XemYC *>(Windows::touch(QStringLiteral("Frm_XemYC")));
        w->show();
        scene.box = w->RichTextBox1->editor();
        scene.button = w->Command1;
        scene.buttonStores = true;
        scene.stored = [&] {
            if (!scene.buttonStores)
                w->Command1->click();
            return QStringList{Rtf::plainText(storedBytes(db, QStringLiteral("SELECT Yeu_cau FROM TT_Nguoc"))).trimmed()};
        };
        act(scene);
    }
    QVERIFY2(scene.box, qPrintable(QStringLiteral("no window for ") + name));
    QCOMPARE(messages.count(), scene.notice.isEmpty() ? 0 : 1);
    if (!scene.notice.isEmpty())
        QCOMPARE(messages.last().text, scene.notice);
    Windows::closeAll();
    Database::closeAll();
    AppState = AppStateRecord();
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray skip = qgetenv(skipMark);
        if (!skip.isEmpty())
            QSKIP(skip.constData());
        RegisterAuthoringWindows();
        RegisterGradesWindows();
        RegisterStudyWindows();
        RegisterFeedbackWindows();
    }

    // A click while a word is being composed: the word goes in once, where it
    // was typed, then the click acts; the database holds the whole word.
    void clickWhileComposing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("click");
        // "another window": the keyboard goes to another window, as a window
        // manager gives it on a click on that window or its title.
        // "Tab": the keyboard moves on without a click.
        const QStringList everywhere{"other box", "button", "same box", "another window", "Tab"};
        const std::pair<const char *, QStringList> table[] = {
            {"node name", everywhere},
            {"node purpose", everywhere},
            {"student name", everywhere},
            {"student course", {"other box", "same box", "Tab"}},
            {"content", {"button", "same box", "title", "another window"}},
            {"test question", {"other box", "button", "same box", "another window"}},
            {"request", {"button", "same box", "another window"}},
            {"review", {"button", "same box", "another window"}},
            {"search box", {"button", "same box", "another window", "Tab"}},
        };
        for (const auto &[box, clicks] : table)
            for (const QString &click : clicks)
                QTest::addRow("%s, %s", box, qPrintable(click)) << QString::fromLatin1(box) << click;
    }

    void clickWhileComposing()
    {
        QFETCH(QString, box);
        QFETCH(QString, click);
        withScene(box, [&](Scene &scene) {
            const QString otherText = scene.otherBox ? textOf(scene.otherBox) : QString();
            // A window of its own over the box's, so that a modal window does not keep the keyboard from it.
            QPointer<QWidget> anotherWindow;
            const auto closeAnother = qScopeGuard([&] { delete anotherWindow.data(); });
            if (click == QLatin1String("another window")) {
                anotherWindow = new QWidget(scene.box->window(), Qt::Window);
                anotherWindow->setWindowTitle(QStringLiteral("Cửa sổ khác"));
                anotherWindow->setAttribute(Qt::WA_ShowWithoutActivating);
                anotherWindow->setGeometry(1000, 800, 200, 120);
                auto *box = new QLineEdit(anotherWindow);
                box->setObjectName(QStringLiteral("anotherBox"));
                box->setFocus();
                anotherWindow->show();
                QVERIFY(QTest::qWaitForWindowExposed(anotherWindow));
            }
            QVERIFY(ready(scene.box));
            Composing composing(scene.box);
            typeKeys(keys("Tieesng Vieejt cos daaus", "Tie61ng Vie65t co1 da61u"));
            QTRY_COMPARE(composing.preedit, QStringLiteral("dấu"));
            const bool tab = click == QLatin1String("Tab");
            QWidget *target = click == QLatin1String("other box")        ? scene.otherBox
                              : click == QLatin1String("button")         ? scene.button
                              : click == QLatin1String("title")          ? scene.title
                              : click == QLatin1String("another window") ? anotherWindow.data()
                              : tab                                      ? nullptr
                                                                         : scene.box;
            QVERIFY(target || tab);
            QStringList expected{typedText};
            if (scene.otherBox)
                expected << otherText;
            auto *button = qobject_cast<QAbstractButton *>(target);
            std::optional<QSignalSpy> clicked;
            if (button)
                clicked.emplace(button, &QAbstractButton::clicked);
            if (tab) {
                pressKey(QStringLiteral("Tab"));
            } else if (target == anotherWindow.data()) {
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                                              QString::number(anotherWindow->winId())});
            } else {
                const auto [widget, at] = target == scene.title ? titlePoint(target) : pointInside(target);
                clickAt(widget, at);
            }
            // The click acts once the word is in.
            if (button)
                QTRY_COMPARE(clicked->count(), 1);
            scene.buttonStores = scene.buttonStores && button;
            if (scene.buttonStores) {
                QCOMPARE(scene.stored(), expected);
                return;
            }
            if (tab)
                QTRY_VERIFY(!scene.box->hasFocus());
            else if (target == scene.otherBox)
                QTRY_VERIFY(scene.otherBox->hasFocus());
            else if (target == scene.box)
                QTRY_COMPARE(cursorIn(scene.box), 1);
            QTRY_COMPARE(textOf(scene.box), typedText);
            // A second copy of the word from the input method lands nowhere.
            QTest::qWait(500);
            QCOMPARE(textOf(scene.box), typedText);
            if (scene.otherBox)
                QCOMPARE(textOf(scene.otherBox), otherText);
            if (anotherWindow)
                QCOMPARE(anotherWindow->findChild<QLineEdit *>()->text(), QString());
            QCOMPARE(scene.stored(), expected);
        });
    }

    // Telex and VNI users end a word with a blank: the name is stored without
    // it and every spelling of it finds the student.
    void aNameTypedWithItsBlankIsFoundEveryWay()
    {
        MessageScript messages;
        TempDatabase db;
        FrmNhap_HS *w = openRegisterForANewStudent();
        w->MEB_Nhap_HS->setText(QStringLiteral("1001"));
        QVERIFY(ready(w->Text1_Nhap_HS));
        typeKeys(keys("Traanf Thuys Hoaf ", "Tra62n Thuy1 Hoa2 "));
        // Unikey places the marks by its own style: "Thúy Hòa" or "Thuý Hoà".
        QTRY_COMPARE(NameKey(w->Text1_Nhap_HS->text()), NameKey(QStringLiteral("Trần Thúy Hòa")));
        const QString typed = w->Text1_Nhap_HS->text();
        QVERIFY(typed.endsWith(QLatin1Char(' ')));
        w->Cmd6_Nhap_HS->click();
        QCOMPARE(Tcvn3::fromStored(db.scalar(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh")).toString()), typed.trimmed());
        QStringList found;
        ModalScript script([&](QWidget *window) {
            auto *s = qobject_cast<Frm_TimHS *>(window);
            const std::pair<QRadioButton *, QString> searches[] = {
                {s->Option1, QStringLiteral("Trần Thuý Hoà")}, {s->Option1, QStringLiteral("Trần Thúy Hòa ")},
                {s->Option1, QStringLiteral("trần  thuý hoà")}, {s->Option3, QStringLiteral("THUY HOA ")}};
            for (const auto &[option, text] : searches) {
                option->click();
                s->Text1->setText(text);
                s->Command1->click();
                found << s->Grid1->model()->index(0, 1).data().toString();
            }
            s->Command3->click();
        });
        w->Cmd8_Nhap_HS->click();
        QCOMPARE(found, QStringList(4, QStringLiteral("1001")));
        QCOMPARE(messages.count(), 0);
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void nodeName()
    {
        MessageScript messages;
        MainWindow main;
        enterSystemAuthoring(main);
        bool typed = false;
        ModalScript script([&](QWidget *w) {
            auto *e = qobject_cast<FrmTaoTen_MCM *>(w);
            if (!e)
                return;
            QVERIFY(ready(e->Text_name));
            Composing composing(e->Text_name);
            typeKeys(keys("Tieengs Vieejt", "Tie61ng Vie65t"));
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
        QCOMPARE(storedBytes(main.db, QStringLiteral("SELECT Ten_mon FROM Mon ORDER BY rowid DESC LIMIT 1")),
                 tcvn3(QStringLiteral("Tiếng Việt")));
    }

    void studentCodeAndName()
    {
        MessageScript messages;
        TempDatabase db;
        FrmNhap_HS *w = openRegisterForANewStudent();
        QVERIFY(ready(w->Text1_Nhap_HS));
        // The code box takes its keys itself: each letter is refused as it is typed, the digits stay.
        QVERIFY(focusOn(w->MEB_Nhap_HS));
        typeKeys(QStringLiteral("10ab01"));
        QTRY_COMPARE(w->MEB_Nhap_HS->text(), QStringLiteral("1001"));
        QVERIFY(focusOn(w->Text1_Nhap_HS));
        Composing composing(w->Text1_Nhap_HS);
        typeKeys(keys("Nguyeenx Thij Asnh", "Nguye64n Thi5 A1nh"));
        QTRY_COMPARE(composing.preedit, QStringLiteral("Ánh"));
        QCOMPARE(w->Text1_Nhap_HS->text(), QStringLiteral("Nguyễn Thị "));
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
        typeKeys(keys("Tieengs ", "Tie61ng "));
        pressKey(QStringLiteral("ctrl+b"));
        typeKeys(keys("Vieejt", "Vie65t"));
        // Composing: shown underlined in the text, not yet part of it.
        QTRY_COMPARE(editor->textCursor().block().layout()->preeditAreaText(), QStringLiteral("Việt"));
        bool underlined = false;
        for (const QTextLayout::FormatRange &r : editor->textCursor().block().layout()->formats())
            underlined = underlined || r.format.fontUnderline() || r.format.underlineStyle() != QTextCharFormat::NoUnderline;
        QVERIFY(underlined);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Tiếng "));
        // "Ghi lại" on the toolbar takes the word being composed along.
        workspace->SSCommand10->click();
        QCOMPARE(messages.count(), 0);
        QTextDocument stored;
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
        Frm_KiemTra *w = openTestEditor();
        QTextEdit *question = w->Frame_CD1n->richTexts[0]->editor();
        QVERIFY(ready(question));
        Composing composing(question);
        typeKeys(keys("Tieengs Vieejt", "Tie61ng Vie65t"));
        QTRY_COMPARE(composing.preedit, QStringLiteral("Việt"));
        QCOMPARE(question->toPlainText(), QStringLiteral("Tiếng "));
        w->Frame_CD1n->numberBox->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[0]->setText(QStringLiteral("1"));
        w->Frame_CD1n->numberBoxes[1]->setText(QStringLiteral("10"));
        w->Frame_CD1n->richTexts[1]->setText(QStringLiteral("Đáp án"));
        w->Cmd_Dy->setFocus(Qt::MouseFocusReason);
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

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(sessionMark)) {
        QApplication app(argc, argv);
        TestTyping test;
        return QTest::qExec(&test, argc, argv);
    }
    QCoreApplication app(argc, argv);
    DesktopSession session(kindOfRun(), vni() ? DesktopSession::Style::Vni : DesktopSession::Style::Telex);
    const char *name = kindOfRun() == DesktopSession::Kind::IBus ? "IBus" : "fcitx5";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString missing = session.missing();
    QString why;
    if (!missing.isEmpty()) {
        why = QStringLiteral("typing through %1 needs the packages %2 (scripts/setup.sh installs them)")
                  .arg(QLatin1String(name), missing);
    } else {
        const QProcessEnvironment inside = session.start(&why);
        if (why.isEmpty())
            env = inside;
        else
            why = QStringLiteral("%1 session did not start: %2").arg(QLatin1String(name), why);
    }
    env.insert(QLatin1String(sessionMark), QStringLiteral("1"));
    if (!why.isEmpty()) {
        env.insert(QLatin1String(skipMark), why);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
    run.waitForFinished(-1);
    session.stop();
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : 1;
}

#include "tst_typing.moc"
