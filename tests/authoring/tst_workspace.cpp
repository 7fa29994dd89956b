/*
 * Drives the workspace window MDISoanBai through its toolbars, child windows and closing, in
 * authoring and in study. A test builds a MainWindow, sets the current frame, and gets the
 * workspace from Windows::touch or a fixture helper; then it clicks buttons or sends events and
 * looks at the widgets, AppState and the captured messages. Scripts for messages and modal dialogs
 * have to be in place before the click that needs them. The window registry and the command
 * handlers outlive a single test, so cleanup closes the windows and a test that sets a handler
 * takes it away again.
 */
#include "WorkspaceFixture.h"

#include "AppError.h"
#include "FrmTaoTen_MCM.h"
#include "RichTextBox.h"
#include "WindowArrangement.h"
#include "WorkspaceCommands.h"

#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>

using namespace Fixture;

namespace {

// Compared character by character with the message shown, including the bare carriage returns
// between its lines.
const QString fontMessage = QStringLiteral("Ctrình chưa cho phép tuyển chọn đoạn văn bản\r"
                                           "có một định dạng nhiều hơn một kiểu hoặc chưa\r"
                                           "có một cửa sổ văn bản được mở");

// A child window that records when it is closed.
class Recorder : public QWidget {
public:
    // The object name is what goes into the log. The list is borrowed, so it must stay alive for
    // as long as the window can be closed.
    Recorder(const QString &name, QStringList *log) : m_log(log) { setObjectName(name); }

protected:
    // Logs first and then accepts, so a Recorder does not hold up the closing of its workspace.
    // One entry stands for one close event.
    void closeEvent(QCloseEvent *event) override
    {
        *m_log << objectName();
        event->accept();
    }

private:
    QStringList *m_log;
};

// A child window holding one rich-text box (or, with plain, a line box) with the focus.
QWidget *textChild(MDISoanBai *workspace, bool plain)
{
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("TextChild"));
    Twips::resize(child, 4000, 3000);
    // The cast gives both branches the common type QWidget *, since pointers to two unrelated
    // widget classes cannot be mixed in a conditional expression.
    QWidget *box = plain ? static_cast<QWidget *>(new QLineEdit(child)) : new RichTextBox(child);
    box->setObjectName(QStringLiteral("Box"));
    box->resize(300, 200);
    // The child is shown and its window activated before the focus is set, because a widget
    // receives keyboard focus only in a visible, active window.
    workspace->showChild(child);
    workspace->activateWindow();
    // In a rich-text box the inner editor takes the focus, not the frame around it.
    if (auto *rich = qobject_cast<RichTextBox *>(box))
        rich->editor()->setFocus();
    else
        box->setFocus();
    return child;
}

// Types text into a rich-text box and selects it all.
void typeAndSelect(RichTextBox *box, const QString &first, const QString &second, bool secondBold)
{
    // This cursor works on the document alone. The editor sees neither its position nor its
    // selection until setTextCursor hands it over at the end.
    QTextCursor c(box->document());
    c.insertText(first);
    QTextCharFormat bold;
    // With secondBold the selection holds two weights, which the font command must refuse; without
    // it both parts have normal weight.
    bold.setFontWeight(secondBold ? QFont::Bold : QFont::Normal);
    c.insertText(second, bold);
    c.select(QTextCursor::Document);
    box->editor()->setTextCursor(c);
}

// Sends the event straight to the widget instead of moving the real pointer. sendEvent returns
// after the handlers have run, so a caller can check the caption at once.
void moveOver(QWidget *w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

class TestWorkspace : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, because Windows::touch is asked for windows by name from
    // then on.
    void initTestCase() { RegisterAuthoringWindows(); }

    // QtTest calls this after each data row, also when a failed comparison has left the test
    // early, so no window is carried into the next one.
    void cleanup()
    {
        Windows::closeAll();
        settle();
    }

    void controls_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // label or option text, or the button's accessible name
        QTest::newRow("Label1") << "Picture1" << "Label1" << "Mở các cửa sổ soạn thảo";
        QTest::newRow("Label2") << "Picture1" << "Label2" << "Font-Ghi";
        QTest::newRow("Label3") << "Picture1" << "Label3" << "Sắp xếp các cửa sổ";
        QTest::newRow("Opt_KT1") << "Picture1" << "Opt_KT1" << "Chọn đúng 1-n";
        QTest::newRow("Opt_KT3") << "Picture1" << "Opt_KT3" << "Ghép đôi 3-4";
        QTest::newRow("Opt_KT4") << "Picture1" << "Opt_KT4" << "Ghép đôi 4-5";
        QTest::newRow("SSC_Open1") << "Picture1" << "SSC_Open1" << "Mở soạn một nội dung liều";
        QTest::newRow("SSC_Open4") << "Picture1" << "SSC_Open4" << "Xem các thông tin ngược của học sinh";
        QTest::newRow("SSCommand10") << "Picture1" << "SSCommand10" << "Ghi lại";
        QTest::newRow("SSC_Sap4") << "Picture1" << "SSC_Sap4" << "Sắp biểu tượng";
        QTest::newRow("SSC_ExitST") << "Picture1" << "SSC_ExitST" << "Thoát soạn thảo một liều";
        QTest::newRow("Label4") << "Picture2" << "Label4" << "Sắp xếp";
        QTest::newRow("Label5") << "Picture2" << "Label5" << "các cửa sổ";
        QTest::newRow("SSCommand1") << "Picture2" << "SSCommand1" << "Mở cửa sổ học nội dung liều";
        QTest::newRow("SSCommand4") << "Picture2" << "SSCommand4" << "Thông tin ngược với thầy giáo";
        QTest::newRow("SSCommand9") << "Picture2" << "SSCommand9" << "Sắp xếp các biểu tượng";
        QTest::newRow("SSCommand6") << "Picture2" << "SSCommand6" << "Thoát học tập một liều";
    }

    // Looks for the control inside the named toolbar and not in the whole window, so one that sits
    // in the wrong toolbar is reported as missing.
    void controls()
    {
        QFETCH(QString, toolbar);
        QFETCH(QString, name);
        QFETCH(QString, text);
        MainWindow main;
        makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều 2"));
        QWidget *workspace = Windows::touch(QStringLiteral("MDISoanBai"));
        QCOMPARE(workspace->windowTitle(), QStringLiteral("Soạn thảo một liều"));
        QWidget *bar = workspace->findChild<QWidget *>(toolbar);
        QVERIFY(bar);
        QWidget *control = bar->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // A button with a picture and no text falls through to the last branch, where its
        // accessible name is compared. The option buttons have a text and stop at the second.
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
        else if (auto *option = qobject_cast<QAbstractButton *>(control); option && !option->text().isEmpty())
            QCOMPARE(option->text(), text);
        else
            QCOMPARE(control->accessibleName(), text);
    }

    // Group titles and kind captions are shown whole, none running into the next.
    void toolbarCaptionsFitTheirRoom()
    {
        MainWindow main;
        makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều 2"));
        auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        const QList<QLabel *> titles{workspace->Label1, workspace->Label2, workspace->Label3};
        // Measures each title with its own font, so a wider font or a longer text shows up here
        // before it is cut off on screen.
        for (QLabel *title : titles)
            QVERIFY2(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width(),
                     qPrintable(title->text()));
        // QRect::right() is the last column inside the rectangle. The strict comparison therefore
        // means that two neighbours do not share a single pixel column.
        for (int i = 0; i + 1 < titles.size(); ++i)
            QVERIFY(titles[i]->geometry().right() < titles[i + 1]->geometry().left());
        QVERIFY(workspace->Label3->geometry().right() < workspace->Picture_KT->geometry().left());
        for (QRadioButton *option : {workspace->Opt_KT1, workspace->Opt_KT3, workspace->Opt_KT4}) {
            // The size hint also counts the round indicator and the spacing beside it, which the
            // width of the text alone would miss.
            QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
            QVERIFY(option->geometry().right() <= workspace->Picture_KT->contentsRect().right());
        }
        QVERIFY(workspace->Picture_KT->geometry().right() < workspace->SSC_ExitST->geometry().left());
    }

    void loadStep_data()
    {
        QTest::addColumn<int>("theory");
        QTest::addColumn<int>("section");
        // TheorySubject is -1 for yes and 0 for no. A practice subject has its section code set to
        // 0 while the workspace loads.
        QTest::newRow("theory subject keeps the section") << -1 << 1;
        QTest::newRow("practice subject: section 0") << 0 << 0;
    }

    void loadStep()
    {
        QFETCH(int, theory);
        QFETCH(int, section);
        MainWindow main;
        makeCurrent(2, 4, 7, 1, 8, QStringLiteral("Liều thực hành"));
        AppState.TheorySubject = qint16(theory);
        // Only the theory row sets a section after makeCurrent, and it must find that 1 unchanged.
        // The practice row relies on loading to bring the code to 0.
        if (theory)
            AppState.Ma_muc = 1;
        // The flags start at 1 so that the zeros found later can only come from loading the
        // window.
        AppState.ContentEditorOpen = AppState.PictureEditorOpen = AppState.TestEditorOpen = 1;
        AppState.WorkspaceClosing = 1;
        Windows::touch(QStringLiteral("MDISoanBai"));
        QCOMPARE(int(AppState.Ma_muc), section);
        QCOMPARE(AppState.ContentEditorOpen + AppState.PictureEditorOpen + AppState.TestEditorOpen, 0);
        QCOMPARE(AppState.WorkspaceClosing, qint16(0));
        // Each kind of test has its own query and table, but the three share the same codes: 2, 4,
        // section, 1. For the theory row that is 2, 4, 1, 1 and for practice 2, 4, 0, 1.
        const QList<std::pair<Query *, QString>> queries = {{&AppState.ChooseTestQuery, "Chon_dung_135"},
                                                             {&AppState.Match34TestQuery, "Ghep_doi_34"},
                                                             {&AppState.Match45TestQuery, "Ghep_doi_45"}};
        for (const auto &[query, table] : queries) {
            QCOMPARE(query->table, table);
            QCOMPARE(query->values, (QVariantList{2, 4, section, 1}));
        }
    }

    // The node editor opens the workspace for authoring, the frame list for study;
    // each time only that mode's toolbar is seen.
    void oneToolbarPerMode()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(theory, theoryPassword);
        click(main.w->List_Chuong, QStringLiteral("Chương 1"));
        click(main.w->List_Muc, QStringLiteral("Mục 1.1"));
        click(main.w->List_Lieu, QStringLiteral("Liều 2"));
        {
            // The click on SSC_Sua opens a modal dialog and does not return until it closes, so
            // the script that answers it has to exist beforehand. The inner block ends the script
            // before the workspace is examined.
            ModalScript editor([](QWidget *w) {
                // Other windows handed to the script are ignored; only the node editor gets its
                // button pressed.
                if (auto *e = qobject_cast<FrmTaoTen_MCM *>(w))
                    e->Cmd_Dy->click();
            });
            main.w->SSC_Sua->click();
        }
        settle();
        auto *workspace = Windows::find<MDISoanBai>();
        QVERIFY(workspace);
        QVERIFY(workspace->isVisible());
        QVERIFY(workspace->Picture1->isVisible());
        // The toolbar's own hidden flag is read here, which does not depend on whether the window
        // around it is shown.
        QVERIFY(workspace->Picture2->isHidden());
        QVERIFY(main.w->isMinimized());
        QCOMPARE(workspace->windowTitle(), QStringLiteral("Soạn thảo một liều"));

        AppState.WorkspaceClosing = 1; // the exit command's closing: no child asks
        workspace->close();
        settle();
        QVERIFY(!Windows::find<MDISoanBai>());
        QVERIFY(main.w->isMaximized());

        // Goes through the study opening by hand: load, set the title, hide the authoring toolbar,
        // then show. Showing the window with Picture1 hidden has to bring up Picture2 and must
        // leave the title alone.
        main.w->setStatusText(QStringLiteral("Bạn đang chọn: Toán học - Chương 1 - Mục 1.1 - Liều 2"));
        workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        workspace->setWindowTitle(main.w->statusText());
        workspace->Picture1->hide();
        workspace->show();
        QVERIFY(workspace->Picture1->isHidden());
        QVERIFY(workspace->Picture2->isVisible());
        QCOMPARE(workspace->windowTitle(), main.w->statusText());
        // Covers both openings and the closing between them: none of these steps may put up a
        // message.
        QCOMPARE(messages.count(), 0);
    }

    void closingRestoresMainWindowAndAuthoringToolbar()
    {
        MainWindow main;
        makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều 2"));
        auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        // Minimized on purpose, so that the maximized state at the end can be put down to closing
        // the workspace.
        main.w->showMinimized();
        // Leaves the window in its study form, from which closing has to bring the authoring
        // toolbar back.
        workspace->Picture1->hide();
        workspace->show();
        QStringList closed;
        // This child is not adopted by Windows, yet closing the workspace must close it too, and
        // exactly once.
        workspace->showChild(new Recorder(QStringLiteral("Frm_KTChonDung"), &closed));
        workspace->close();
        QCOMPARE(closed, QStringList{"Frm_KTChonDung"});
        QVERIFY(main.w->isMaximized());
        // After the close nothing inside the workspace is visible, so isVisible would be false in
        // any case. isHidden reads the flag of the toolbar itself.
        QVERIFY(!workspace->Picture1->isHidden());
    }

    void unloadWindowClosesTheChildrenInOrder_data()
    {
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("closed");
        // The windows are opened in this order, and the expected log is the reverse of it, both
        // for the full set and for a part of it. Names that are not open leave no gap or entry in
        // the log.
        const QStringList all = {"Frm_NDLieu", "Frm_KiemTra", "Frm_HienHinhHoc", "FrmSoanHinh"};
        QTest::newRow("all four") << all << QStringList{"FrmSoanHinh", "Frm_HienHinhHoc", "Frm_KiemTra", "Frm_NDLieu"};
        QTest::newRow("two of them") << QStringList{"Frm_NDLieu", "Frm_HienHinhHoc"}
                                     << QStringList{"Frm_HienHinhHoc", "Frm_NDLieu"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void unloadWindowClosesTheChildrenInOrder()
    {
        QFETCH(QStringList, open);
        QFETCH(QStringList, closed);
        MainWindow main;
        makeCurrent(1, 1, 1, 2, 8, QStringLiteral("Liều 2"));
        auto *workspace = openForAuthoring(main);
        QStringList log;
        for (const QString &name : open) {
            // Each Recorder carries the name of a child window that UnloadWindow is expected to
            // close, is adopted by Windows under that name, and only then goes into the workspace.
            auto *child = new Recorder(name, &log);
            Windows::adopt(child);
            workspace->showChild(child);
        }
        workspace->UnloadWindow();
        settle();
        QCOMPARE(log, closed);
        // UnloadWindow takes away the children but leaves the workspace, which is why its pointer
        // can still be used here.
        QVERIFY(childNames(workspace).isEmpty());
    }

    void leavingStudyClosesEverything()
    {
        MainWindow main;
        makeCurrent(1, 1, 1, 2, 0, QString());
        // Switches to study before the workspace is loaded; the authoring toolbar is hidden before
        // it is shown, as in the other study tests.
        AppState.AuthoringMode = 0;
        auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        main.w->showMinimized();
        workspace->Picture1->hide();
        workspace->show();
        QStringList log;
        for (const QString &name : {QStringLiteral("Frm_NDLieu"), QStringLiteral("Frm_HienHinhHoc")}) {
            auto *child = new Recorder(name, &log);
            Windows::adopt(child);
            workspace->showChild(child);
        }
        // Puts a hover caption on screen first, the state a user's click on this button would
        // normally meet.
        workspace->Label6->show();
        workspace->SSCommand6->click();
        // The events still waiting after the click are given time before the registry is asked
        // whether the workspace has gone.
        settle();
        QCOMPARE(log, (QStringList{"Frm_HienHinhHoc", "Frm_NDLieu"}));
        QVERIFY(!Windows::find<MDISoanBai>());
        QVERIFY(main.w->isMaximized());
    }

    void hookedCommands_data()
    {
        QTest::addColumn<QString>("control");
        // These commands have no handler at first. The table holds names only, since the expected
        // behaviour is the same for each of them.
        for (const char *name : {"SSC_Open4", "SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void hookedCommands()
    {
        QFETCH(QString, control);
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        auto *button = workspace->findChild<QAbstractButton *>(control);
        // Without a handler a click must give one error message that names the control, rather
        // than do nothing.
        button->click();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(messages.last().text.contains(control));

        Workspace *ran = nullptr;
        // The handler captures a local variable by reference and is kept outside the workspace, so
        // it has to be removed again before this function ends.
        WorkspaceCommands::setHandler(control, [&](Workspace &w) { ran = &w; });
        button->click();
        WorkspaceCommands::setHandler(control, {});
        // The handler must get the very workspace whose button was clicked, and the message count
        // must stay at 1: a handled command shows no error.
        QCOMPARE(ran, workspace);
        QCOMPARE(messages.count(), 1);
    }

    void kindOptionsRunTheirHook()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        QStringList chosen;
        // The name is captured by value because the loop variable changes, while the list is
        // shared by reference so that the three handlers write into one log.
        for (const char *name : {"Opt_KT1", "Opt_KT3", "Opt_KT4"})
            WorkspaceCommands::setHandler(QLatin1String(name), [&, name](Workspace &) { chosen << name; });
        // Opt_KT1 is clicked twice but logged once: clicking an option that is already chosen does
        // not run its hook again.
        workspace->Opt_KT3->click();
        workspace->Opt_KT1->click();
        workspace->Opt_KT1->click();
        for (const char *name : {"Opt_KT1", "Opt_KT3", "Opt_KT4"})
            WorkspaceCommands::setHandler(QLatin1String(name), {});
        QCOMPARE(chosen, (QStringList{"Opt_KT3", "Opt_KT1"}));
        QCOMPARE(messages.count(), 0);
    }

    void hoverCaptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("left"); // twips, in the toolbar
        QTest::addColumn<int>("top");
        // The left position is given as a base with a shift to the right or left: 630 + 375 is
        // 1005, and 8820 - 1500 is 7320. The test converts to pixels later.
        QTest::newRow("SSC_Open2") << "SSC_Open2" << "Label7" << " Mở soạn một hình của liều " << 630 + 375 << 730;
        QTest::newRow("SSC_Sap4") << "SSC_Sap4" << "Label7" << " Sắp biểu tượng " << 4140 << 730;
        QTest::newRow("SSC_ExitST") << "SSC_ExitST" << "Label7" << " Thoát soạn thảo một liều " << 8820 - 1500 << 670;
        QTest::newRow("SSCommand7") << "SSCommand7" << "Label6" << " Kiểu lát gạch ngang " << 4020 + 375 << 460;
        QTest::newRow("SSCommand6") << "SSCommand6" << "Label6" << " Thoát học tập một liều " << 8820 - 1500 << 550;
    }

    void hoverCaptions()
    {
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(int, left);
        QFETCH(int, top);
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        // The workspace is opened for authoring, so the study toolbar has to be shown by hand; a
        // caption inside a hidden parent would never count as visible.
        workspace->Picture2->show();
        auto *b = workspace->findChild<QToolButton *>(button);
        auto *caption = workspace->findChild<QLabel *>(label);
        moveOver(b, b->rect().center());
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->text(), text);
        // A caption that would run off the toolbar's edge stands inside it.
        const int rightmost = caption->parentWidget()->width() - caption->width();
        // The caption's left edge is the smaller of the wanted position and the last one that
        // still fits. In a toolbar 500 pixels wide, a caption of 120 could start at 380 at most.
        // The top is not limited in this way.
        QCOMPARE(caption->pos(), QPoint(std::min(Twips::toPixels(left), rightmost), Twips::toPixels(top)));
        // This point is still inside the button, but so near its corner that it already counts as
        // leaving.
        moveOver(b, QPoint(1, 1));
        QVERIFY(caption->isHidden());
        moveOver(b, b->rect().center());
        // The caption is brought back before each way of leaving, first to the toolbar and then to
        // the area of the child windows. Otherwise the later checks would pass on a caption that
        // was already hidden.
        moveOver(caption->parentWidget(), QPoint(2, 2));
        QVERIFY(caption->isHidden());
        moveOver(b, b->rect().center());
        moveOver(workspace->mdiArea()->viewport(), QPoint(5, 5));
        QVERIFY(caption->isHidden());
    }

    void tileRules_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stacking");
        QTest::addColumn<QList<QRect>>("rects");
        // Vertical puts the windows above each other: each keeps the full width of 100, and the
        // height is shared, 60 / 2 = 30.
        QTest::newRow("two above each other") << QSize(100, 60) << 2 << int(Qt::Vertical)
                                              << QList<QRect>{{0, 0, 100, 30}, {0, 30, 100, 30}};
        // 100 / 3 gives 33 for each window and leaves 1 over. The last one starts at 66 and takes
        // 34, so no strip of the area stays bare.
        QTest::newRow("three side by side, rest to the last")
            << QSize(100, 60) << 3 << int(Qt::Horizontal)
            << QList<QRect>{{0, 0, 33, 60}, {33, 0, 33, 60}, {66, 0, 34, 60}};
        QTest::newRow("none") << QSize(100, 60) << 0 << int(Qt::Vertical) << QList<QRect>{};
    }

    void tileRules()
    {
        QFETCH(QSize, area);
        QFETCH(int, count);
        QFETCH(int, stacking);
        QFETCH(QList<QRect>, rects);
        // The orientation travels through the table as an int and is turned back into the enum
        // here.
        QCOMPARE(WindowArrangement::Tile(area, count, Qt::Orientation(stacking)), rects);
    }

    void iconRules()
    {
        // Icons fill from the bottom left. Two of width 100 fit into 250, so the third begins a
        // new row above: the first row is at 300 - 20 = 280, the next at 260.
        const QList<QRect> icons = WindowArrangement::Icons(QSize(250, 300), QSize(100, 20), 3);
        QCOMPARE(icons, (QList<QRect>{{0, 280, 100, 20}, {100, 280, 100, 20}, {0, 260, 100, 20}}));
    }

    void arrangementButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("stacked"); // true: one above the other
        // Both toolbars have a pair of these buttons, and each pair must arrange the windows by
        // the same rule.
        QTest::newRow("SSC_Sap2") << "SSC_Sap2" << true;
        QTest::newRow("SSC_Sap3") << "SSC_Sap3" << false;
        QTest::newRow("SSCommand7") << "SSCommand7" << true;
        QTest::newRow("SSCommand8") << "SSCommand8" << false;
    }

    void arrangementButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, stacked);
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        workspace->Picture2->show();
        QStringList log;
        QMdiSubWindow *a = workspace->showChild(new Recorder(QStringLiteral("A"), &log));
        QMdiSubWindow *b = workspace->showChild(new Recorder(QStringLiteral("B"), &log));
        // A maximized child would cover the rest, so the arrangement has to bring it back to
        // normal size before placing it.
        b->showMaximized();
        workspace->Label6->show();
        workspace->findChild<QToolButton *>(button)->click();
        QVERIFY(!b->isMaximized());
        // Sizes are compared only across the stacking direction, where the windows must match
        // exactly. Along it the last one may be larger by the remainder. The child opened first
        // comes first.
        if (stacked) {
            QCOMPARE(a->width(), b->width());
            QVERIFY(a->geometry().bottom() < b->geometry().top());
        } else {
            QCOMPARE(a->height(), b->height());
            QVERIFY(a->geometry().right() < b->geometry().left());
        }
        // The study buttons hide Label6, the caption of their own toolbar. The authoring buttons
        // leave it as it was.
        QCOMPARE(workspace->Label6->isHidden(), button.startsWith(QLatin1String("SSCommand")));
    }

    void fontCommandRefuses_data()
    {
        QTest::addColumn<QString>("focus"); // "none", "plain", "mixed"
        QTest::newRow("no child window") << "none";
        QTest::newRow("focus in a box without rich text") << "plain";
        QTest::newRow("selection of two formats") << "mixed";
    }

    void fontCommandRefuses()
    {
        QFETCH(QString, focus);
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        // Stays null in two of the three cases: with no child window at all, and with a line box,
        // in which no RichTextBox is found. Only the mixed case compares the text afterwards.
        RichTextBox *box = nullptr;
        if (focus != QLatin1String("none")) {
            QWidget *child = textChild(workspace, focus == QLatin1String("plain"));
            box = child->findChild<RichTextBox *>();
            if (box)
                typeAndSelect(box, QStringLiteral("thường "), QStringLiteral("đậm"), true);
        }
        // Taken after the typing and before the click, so it shows whether a refused command has
        // touched the text or its formats.
        const QString before = box ? box->textRTF() : QString();
        int dialogs = 0;
        // Counts dialogs instead of answering them: a refusal must come before the font dialog is
        // opened.
        ModalScript dialog([&](QWidget *) { ++dialogs; });
        workspace->SSC_Open5->click();
        QCOMPARE(dialogs, 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(messages.last().text, fontMessage);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        if (box)
            QCOMPARE(box->textRTF(), before);
    }

    void fontCommandChangesOrKeepsTheFormat_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void fontCommandChangesOrKeepsTheFormat()
    {
        QFETCH(bool, accept);
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        auto *box = textChild(workspace, false)->findChild<RichTextBox *>();
        // Both parts have normal weight and then get size 12, which leaves a selection of one
        // format that the command accepts.
        typeAndSelect(box, QStringLiteral("một "), QStringLiteral("hai"), false);
        box->setSelFontSize(12);
        QFont offered;
        // Runs while the click below is waiting in the dialog. It notes the font on offer, sets
        // another one and then accepts or rejects it.
        ModalScript dialog([&](QWidget *w) {
            auto *d = qobject_cast<QFontDialog *>(w);
            QVERIFY(d);
            QCOMPARE(d->objectName(), QStringLiteral("CDLog"));
            // Kept for a check after the click: the dialog has to start from the format of the
            // selection, here 12 points.
            offered = d->currentFont();
            QFont f = offered;
            // Starts from the offered font and changes only size and slant, so a bold selection
            // afterwards would be the command's own doing.
            f.setPointSize(20);
            f.setItalic(true);
            d->setCurrentFont(f);
            accept ? d->accept() : d->reject();
        });
        workspace->SSC_Open5->click();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(offered.pointSizeF(), 12.0);
        // The chosen font is set in the dialog in both rows. After Cancel the selection must still
        // have 12 points and no italics, so a change applied before OK would fail here.
        QCOMPARE(box->SelFontSize(), accept ? 20.0 : 12.0);
        QCOMPARE(box->SelItalic(), accept);
        QVERIFY(!box->SelBold());
    }
};

// QTEST_MAIN creates the application object that the widgets need before the first test runs.
QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
