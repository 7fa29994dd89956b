/*
 * Builds the workspace window, its two toolbars and the area that holds the child windows, and
 * runs the commands of their buttons. Two design tables drive the buttons: connectCommands()
 * creates and places them from the tables, and buttonMouseMove() searches the same tables for the
 * caption to show. A click goes either to a method of this class or, through runHook(), to a
 * command registered in WorkspaceCommands under the control's name. showChild() wraps a window in
 * a frame, and closing works the other way: closeEvent() first closes the children and gives up
 * when one of the four named ones stays.
 */
#include "MDISoanBai.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "HomeWindow.h"
#include "HoverCaption.h"
#include "TestQueries.h"
#include "Twips.h"
#include "Windows.h"
#include "WorkspaceCommands.h"
#include "WorkspaceIcons.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using WorkspaceIcons::Picture;

// A picture button of a toolbar: design place in twips, its hover caption and
// the caption's offset from the button's left (the caption stands 400 twips
// below the button's top).
struct ButtonDesign {
    // A pointer to the member, not to a button: the table exists before any window does, and one
    // entry serves both to store the new button and to recognise it later.
    QToolButton *MDISoanBai::*member;
    const char *name;
    Picture picture;
    int left;
    int top;
    const char16_t *caption;
    // May be negative: the exit button at 8820 uses -1500, so its caption starts at 7320 and runs
    // to the left of the button's place instead of past the right edge.
    int captionLeft;
};

constexpr int buttonSide = 375;
constexpr int captionBelow = 400;
constexpr int authoringHeight = 1065;
constexpr int studyHeight = 870;

const ButtonDesign authoringButtons[] = {
    {&MDISoanBai::SSC_Open1, "SSC_Open1", Picture::Content, 180, 330, u" Mở soạn một nội dung liều ", 375},
    {&MDISoanBai::SSC_Open2, "SSC_Open2", Picture::FramePicture, 630, 330, u" Mở soạn một hình của liều ", 375},
    {&MDISoanBai::SSC_Open3, "SSC_Open3", Picture::Tests, 1080, 330, u" Mở soạn nội dung kiểm tra của liều ", 375},
    {&MDISoanBai::SSC_Open4, "SSC_Open4", Picture::Requests, 1530, 330, u" Xem các thông tin ngược của học sinh ",
     375},
    {&MDISoanBai::SSC_Open5, "SSC_Open5", Picture::Font, 2040, 330, u" Thay đổi Font và kích thước Font ", 375},
    {&MDISoanBai::SSCommand10, "SSCommand10", Picture::Save, 2460, 330, u" Ghi lại ", 375},
    {&MDISoanBai::SSC_Sap1, "SSC_Sap1", Picture::Cascade, 2880, 330, u" Kiểu ngói chuồi ", 375},
    {&MDISoanBai::SSC_Sap2, "SSC_Sap2", Picture::TileHorizontal, 3300, 330, u" lát gạch ngang ", 375},
    {&MDISoanBai::SSC_Sap3, "SSC_Sap3", Picture::TileVertical, 3720, 330, u" lát gạch đứng ", 375},
    {&MDISoanBai::SSC_Sap4, "SSC_Sap4", Picture::ArrangeIcons, 4140, 330, u" Sắp biểu tượng ", 0},
    {&MDISoanBai::SSC_ExitST, "SSC_ExitST", Picture::Exit, 8820, 270, u" Thoát soạn thảo một liều ", -1500},
};

const ButtonDesign studyButtons[] = {
    {&MDISoanBai::SSCommand1, "SSCommand1", Picture::Content, 180, 90, u" Mở cửa sổ học nội dung liều ", 375},
    {&MDISoanBai::SSCommand2, "SSCommand2", Picture::FramePicture, 630, 90, u" Mở cửa sổ hình của liều ", 375},
    {&MDISoanBai::SSCommand3, "SSCommand3", Picture::Tests, 1080, 90, u" Bài kiểm tra của liều ", 375},
    {&MDISoanBai::SSCommand4, "SSCommand4", Picture::WriteRequest, 1530, 90, u" Thông tin ngược với thầy giáo ",
     375},
    {&MDISoanBai::SSCommand5, "SSCommand5", Picture::Cascade, 3570, 60, u" Kiểu ngói chuồi ", 375},
    {&MDISoanBai::SSCommand7, "SSCommand7", Picture::TileHorizontal, 4020, 60, u" Kiểu lát gạch ngang ", 375},
    {&MDISoanBai::SSCommand8, "SSCommand8", Picture::TileVertical, 4470, 60, u" Kiểu lát gạch đứng ", 375},
    {&MDISoanBai::SSCommand9, "SSCommand9", Picture::ArrangeIcons, 4920, 60, u" Sắp xếp các biểu tượng ", 375},
    {&MDISoanBai::SSCommand6, "SSCommand6", Picture::Exit, 8820, 150, u" Thoát học tập một liều ", -1500},
};

// The buttons whose windows belong to other subsystems: they run the command
// registered for them (WorkspaceCommands).
const char *const hookedButtons[] = {"SSC_Open3", "SSC_Open4", "SSCommand1", "SSCommand2", "SSCommand3", "SSCommand4"};

QFrame *toolbar(QWidget *parent, const char *name, int height)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    bar->setPalette(pal);
    // Without tracking, moves are reported only while a mouse button is held, and eventFilter()
    // could not hide the caption when the pointer crosses the background.
    bar->setMouseTracking(true);
    bar->setFixedHeight(Twips::toPixels(height));
    return bar;
}

// A group's title stands over its buttons, up to the next group: a title too
// long for that room is set smaller rather than running into its neighbour.
QLabel *groupTitle(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    const int room = Twips::toPixels(width);
    // Goes down in half points and stops at 6.5, even if the text is still too wide: from 8 it
    // tries 7.5, 7 and 6.5. A font set in pixels reports a point size of -1, so the loop leaves it
    // alone.
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 6.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setGeometry(Twips::toPixels(left), Twips::toPixels(top), room, QFontMetrics(font).height());
    return label;
}

void separator(QWidget *parent, int left, int height)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // Inset by 30 twips at both ends: in the authoring toolbar, 1065 high, the line is 1005 long.
    Twips::place(line, left, 30, 30, height - 60);
}

} // namespace

MDISoanBai::MDISoanBai(QWidget *parent) : Workspace(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MDISoanBai"));
    setWindowTitle(QStringLiteral("Soạn thảo một liều"));
    setWindowState(Qt::WindowMaximized);
    // The window opens maximised; this is the size it takes when restored.
    Twips::resize(this, 9600, 7200);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbars come before the area because the filter set on its viewport hides Label6 and
    // Label7, which are made here. The buttons wait for connectCommands(), which needs both bars.
    buildAuthoringToolbar();
    buildStudyToolbar();
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("ClientArea"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    m_area->viewport()->setMouseTracking(true);
    // The area is a scroll area, so its mouse moves arrive at the viewport and not at the QMdiArea
    // itself.
    m_area->viewport()->installEventFilter(this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(Picture1);
    layout->addWidget(Picture2);
    layout->addWidget(m_area, 1);
    layout->addWidget(StatusBar1);

    connectCommands();
    Trap([this] { load(); });
}

void MDISoanBai::buildAuthoringToolbar()
{
    Picture1 = toolbar(this, "Picture1", authoringHeight);
    Picture1->installEventFilter(this);
    // Each width runs to the start of the next group less 30 twips: here 1980 - 60 - 30 = 1890.
    Label1 = groupTitle(Picture1, "Label1", QStringLiteral("Mở các cửa sổ soạn thảo"), 60, 60, 1980 - 60 - 30);
    Label2 = groupTitle(Picture1, "Label2", QStringLiteral("Font-Ghi"), 2010, 60, 2820 - 2010 - 30);
    Label3 = groupTitle(Picture1, "Label3", QStringLiteral("Sắp xếp các cửa sổ"), 2820, 60, 5490 - 2820 - 30);
    separator(Picture1, 1980, authoringHeight);

    Picture_KT = new QFrame(Picture1);
    Picture_KT->setObjectName(QStringLiteral("Picture_KT"));
    Picture_KT->setFrameShape(QFrame::Box);
    const std::pair<QRadioButton *MDISoanBai::*, const char16_t *> options[] = {
        {&MDISoanBai::Opt_KT1, u"Chọn đúng 1-n"}, {&MDISoanBai::Opt_KT3, u"Ghép đôi 3-4"},
        {&MDISoanBai::Opt_KT4, u"Ghép đôi 4-5"}};
    const char *optionNames[] = {"Opt_KT1", "Opt_KT3", "Opt_KT4"};
    // The kinds' captions are shown whole: the box grows to the widest, short
    // of the exit button.
    int optionWidth = 1500;
    // Two passes are needed: all the captions are measured first, then the options are placed with
    // the one width that suits the widest.
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QString::fromUtf16(options[i].second), Picture_KT);
        option->setObjectName(QLatin1String(optionNames[i]));
        optionWidth = std::max(optionWidth, Twips::fromPixels(option->sizeHint().width()) + 30);
        this->*options[i].first = option;
    }
    // The cap is 3090 twips. With the 180 added for the margins the box is at most 3270 wide and
    // ends at 8760, which is 60 short of the exit button.
    optionWidth = std::min(optionWidth, 8820 - 60 - 5490 - 180);
    // The rows start at 60, 360 and 660; the last ends at 930, inside the box height of 975.
    for (int i = 0; i < 3; ++i)
        Twips::place(this->*options[i].first, 90, 60 + 300 * i, optionWidth, 270);
    Twips::place(Picture_KT, 5490, 30, std::max(1665, optionWidth + 180), 975);
    Label7 = NewHoverCaption(Picture1, "Label7");
}

void MDISoanBai::buildStudyToolbar()
{
    Picture2 = toolbar(this, "Picture2", studyHeight);
    Picture2->installEventFilter(this);
    // One title in two lines: Label4 and Label5 stand one under the other, left of the arrangement
    // buttons that begin at 3570.
    Label4 = groupTitle(Picture2, "Label4", QStringLiteral("Sắp xếp"), 2550, 60, 3570 - 2550 - 30);
    Label5 = groupTitle(Picture2, "Label5", QStringLiteral("các cửa sổ"), 2550, 270, 3570 - 2550 - 30);
    separator(Picture2, 2460, studyHeight);
    Label6 = NewHoverCaption(Picture2, "Label6");
}

void MDISoanBai::connectCommands()
{
    // The table is taken by a generic reference because the two arrays differ in length and so in
    // type.
    const auto makeButtons = [this](QFrame *bar, const auto &designs) {
        for (const ButtonDesign &d : designs) {
            auto *button = new QToolButton(bar);
            button->setObjectName(QLatin1String(d.name));
            button->setIcon(WorkspaceIcons::icon(d.picture));
            button->setIconSize(Twips::size(buttonSide - 90, buttonSide - 90));
            // The captions carry a blank at each end as padding for the hover label; a screen
            // reader gets the text without it.
            button->setAccessibleName(QString::fromUtf16(d.caption).trimmed());
            button->setMouseTracking(true);
            // The workspace sees the button's moves before the button does, which is how the hover
            // captions are shown without a button class of their own.
            button->installEventFilter(this);
            Twips::place(button, d.left, d.top, buttonSide, buttonSide);
            this->*d.member = button;
        }
    };
    makeButtons(Picture1, authoringButtons);
    makeButtons(Picture2, studyButtons);
    // The captions were created before the buttons, and later siblings are stacked on top. Unless
    // raised, a caption would be covered by the buttons it extends over.
    Label7->raise();
    Label6->raise();

    // The command is captured by value because the connection outlives this call; the inner lambda
    // may use references, since it is run at once.
    const auto on = [this](QToolButton *button, void (MDISoanBai::*command)()) {
        connect(button, &QToolButton::clicked, this, [this, command] { Trap([&] { (this->*command)(); }); });
    };
    on(SSC_Open1, &MDISoanBai::SSC_Open1_Click);
    on(SSC_Open2, &MDISoanBai::SSC_Open2_Click);
    on(SSC_Open5, &MDISoanBai::SSC_Open5_Click);
    on(SSCommand10, &MDISoanBai::SSCommand10_Click);
    on(SSC_ExitST, &MDISoanBai::SSC_ExitST_Click);
    on(SSCommand6, &MDISoanBai::SSCommand6_Click);
    on(SSC_Sap1, &MDISoanBai::cascade);
    on(SSC_Sap2, &MDISoanBai::tileHorizontally);
    on(SSC_Sap3, &MDISoanBai::tileVertically);
    on(SSC_Sap4, &MDISoanBai::arrangeIcons);
    // The study arrangements hide the study caption first.
    const auto study = [this](QToolButton *button, void (MDISoanBai::*arrangement)()) {
        connect(button, &QToolButton::clicked, this, [this, arrangement] {
            Trap([&] {
                Label6->hide();
                (this->*arrangement)();
            });
        });
    };
    study(SSCommand5, &MDISoanBai::cascade);
    study(SSCommand7, &MDISoanBai::tileHorizontally);
    study(SSCommand8, &MDISoanBai::tileVertically);
    study(SSCommand9, &MDISoanBai::arrangeIcons);

    // The buttons are looked up by object name, so this must follow makeButtons(), and every name
    // in the list has to match one in the tables.
    for (const char *name : hookedButtons) {
        const QString control = QLatin1String(name);
        connect(findChild<QToolButton *>(control), &QToolButton::clicked, this,
                [this, control] { Trap([&] { runHook(control); }); });
    }
    for (QRadioButton *option : {Opt_KT1, Opt_KT3, Opt_KT4}) {
        const QString control = option->objectName();
        connect(option, &QRadioButton::toggled, this, [this, control](bool checked) {
            // toggled fires for the option that is switched off as well; only the newly chosen one
            // runs its command. The result of run() is not used here, so an option with no
            // registered command does nothing, unlike the buttons that go through runHook().
            if (checked)
                Trap([&] { WorkspaceCommands::run(control, *this); });
        });
    }
}

void MDISoanBai::load()
{
    // These flags live in the shared AppState and outlast a workspace, so a new one starts by
    // clearing what the previous one left.
    AppState.ContentEditorOpen = 0;
    AppState.PictureEditorOpen = 0;
    AppState.TestEditorOpen = 0;
    if (AppState.TheorySubject == 0)
        AppState.Ma_muc = 0;
    BuildTestQueries();
    AppState.WorkspaceClosing = 0;
}

// Called inside Trap by the click handlers; a name that has no registered command becomes an
// AppError instead of a click without effect.
void MDISoanBai::runHook(const QString &controlName)
{
    if (!WorkspaceCommands::run(controlName, *this))
        throw AppError(ErrorNumber::WindowUnavailable,
                       QStringLiteral("Lệnh %1 chưa có trong chương trình này").arg(controlName));
}

QMdiSubWindow *MDISoanBai::frameOf(QWidget *child) const
{
    for (QMdiSubWindow *frame : m_area->subWindowList())
        if (frame->widget() == child)
            return frame;
    return nullptr;
}

// Only the first call for a child builds a frame, sizes it and applies the state; later calls find
// that frame and just bring it forward.
QMdiSubWindow *MDISoanBai::showChild(QWidget *child)
{
    QMdiSubWindow *frame = frameOf(child);
    if (!frame) {
        // Read before the child is put into the area and given to the frame last, after the size
        // and the place, so that a maximised child still has its design size to return to.
        const Qt::WindowStates state = child->windowState();
        // The child's design size: its frame must hold it whole. A child placed
        // by twips has no size hint of its own, and a frame sized by hints alone
        // would open (and restore) as a bare title bar.
        const QSize design = child->size();
        frame = m_area->addSubWindow(child);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        const QMargins decoration = frame->contentsMargins();
        // The frame must be larger than the child by its borders: a child of 400 x 300 with
        // margins of 4 at the sides and bottom and 30 on top needs 408 x 334.
        QSize size = design.grownBy(decoration);
        // Before the area is shown its viewport has no settled size, so limiting to it would
        // shrink the frame for nothing. The minimum is applied last and wins over the limit.
        if (m_area->isVisible())
            size = size.boundedTo(m_area->viewport()->size()).expandedTo(frame->minimumSizeHint());
        frame->resize(size);
        if (m_area->isVisible()) {
            // The area puts a new frame beside those open, where it may hang
            // past the edge; a maximised one is restored there, mostly out of sight.
            const QSize room = m_area->viewport()->size();
            // In a viewport 800 wide, a frame 600 wide standing at x = 300 moves to 200. The inner
            // max keeps the upper bound from falling below 0, which std::clamp does not allow,
            // when the frame is wider than the room.
            frame->move(std::clamp(frame->x(), 0, std::max(0, room.width() - size.width())),
                        std::clamp(frame->y(), 0, std::max(0, room.height() - size.height())));
        }
        frame->setWindowState(state);
        // A child that closes by itself takes its frame with it.
        connect(child, &QObject::destroyed, frame, &QObject::deleteLater);
    }
    // Showing the frame would not bring back a child that was hidden by itself, so both are shown.
    child->show();
    frame->show();
    frame->raise();
    m_area->setActiveSubWindow(frame);
    return frame;
}

void MDISoanBai::closeChild(const QString &name)
{
    QWidget *child = Windows::find(name);
    if (!child)
        return;
    // Closing goes through the frame when there is one, since closing the child alone would bypass
    // it; the frame passes the close on to the child, which may refuse.
    if (QMdiSubWindow *frame = frameOf(child))
        frame->close();
    else
        child->close();
}

// Reports nothing about refusals: a caller that must know looks the names up afterwards, as
// closeEvent() does.
void MDISoanBai::UnloadWindow()
{
    for (const char *name : {"FrmSoanHinh", "Frm_HienHinhHoc", "Frm_KiemTra", "Frm_NDLieu"})
        closeChild(QLatin1String(name));
}

void MDISoanBai::SSCommand6_Click()
{
    Label6->hide();
    if (HomeWindow *main = HomeWindow::find())
        main->showMaximized();
    // Cleared before the children are closed, so that an earlier cancelled close is not taken for
    // an answer to this one.
    AppState.ChildCloseCancel = 0;
    UnloadWindow();
    // Leads to closeEvent(), which goes through the children again and decides whether the
    // workspace itself may go.
    close();
}

void MDISoanBai::closeEvent(QCloseEvent *event)
{
    bool childStays = false;
    Trap([&] {
        // Each child runs its own closing rule; any other child (a test window of
        // a run in progress) closes with the workspace.
        UnloadWindow();
        // Looks at what is left instead of trusting the close calls; one remaining window is
        // enough to keep the workspace open.
        for (const char *name : {"FrmSoanHinh", "Frm_HienHinhHoc", "Frm_KiemTra", "Frm_NDLieu"})
            childStays = childStays || Windows::find(QLatin1String(name));
        if (!childStays)
            m_area->closeAllSubWindows();
    });
    if (childStays) {
        // A child kept its window ("Huỷ", or its content could not be written):
        // the frame stays open with it, and the next exit asks again.
        AppState.WorkspaceClosing = 0;
        event->ignore();
        return;
    }
    // Reached only when none of the four stays; the home window, if there is one, is brought up
    // before this window disappears.
    Trap([this] {
        if (HomeWindow *main = HomeWindow::find())
            main->showMaximized();
        Picture1->show();
    });
    event->accept();
}

void MDISoanBai::buttonMouseMove(QToolButton *button, const QPoint &pos)
{
    // The position is relative to the button, so it is converted without adding the button's own
    // place.
    const int x = Twips::fromPixels(pos.x());
    const int y = Twips::fromPixels(pos.y());
    for (const ButtonDesign &d : authoringButtons)
        if (this->*d.member == button) {
            // The caption's place is worked out in toolbar twips: for SSC_Open2 it is 630 + 375 =
            // 1005 from the left and 330 + 400 = 730 from the top.
            MouseMove1(Picture1, QString::fromUtf16(d.caption), d.left + d.captionLeft, d.top + captionBelow, x, y);
            return;
        }
    for (const ButtonDesign &d : studyButtons)
        if (this->*d.member == button) {
            MoveMouse(Picture2, QString::fromUtf16(d.caption), d.left + d.captionLeft, d.top + captionBelow, x, y);
            return;
        }
}

// Only watches: the result is the base class's, so the buttons, bars and area still receive their
// events.
bool MDISoanBai::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (auto *button = qobject_cast<QToolButton *>(watched)) {
            Trap([&] { buttonMouseMove(button, pos); });
        } else if (watched == Picture1 || watched == Picture2) {
            // Moves over a button reach the toolbar too; only its background hides the caption.
            auto *bar = static_cast<QWidget *>(watched);
            // childAt() gives null over the bare background, and the cast turns null as well as a
            // title label into "not a button", so both hide the caption.
            if (!qobject_cast<QToolButton *>(bar->childAt(pos)))
                (watched == Picture1 ? Label7 : Label6)->hide();
        } else if (watched == m_area->viewport()) {
            // Both captions are hidden without asking which toolbar is in use; hiding a hidden
            // label has no effect.
            Label6->hide();
            Label7->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}
