/*
 * Builds and runs the main window: a tool strip above four lists, one for each level from subject
 * down to frame. The constructor creates the controls, then load fills AppState with the database
 * and table names, listens to the Store and lets InitMainWindow set the starting state. Button
 * clicks run short handlers that hide the caption and pass the work to other modules or windows.
 * Mouse moves over the strip, buttons and lists arrive through eventFilter, which drives the
 * captions Label6 and Label7; it also keeps m_keyboardList, by which a row change made with a key
 * is told from one made by code.
 */
#include "FrmMain.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "DeleteNode.h"
#include "ElasticLayout.h"
#include "ErrorTrap.h"
#include "Frm_ChangePassWord.h"
#include "FrmLogo.h"
#include "Helpers.h"
#include "HoverCaption.h"
#include "Messages.h"
#include "ItemToolTips.h"
#include "NodeEditor.h"
#include "ReadableText.h"
#include "Settings.h"
#include "Store.h"
#include "Startup.h"
#include "ToolStripIcons.h"
#include "Twips.h"
#include "Windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

using ToolStripIcons::Picture;

// The picture buttons of the tool strip: design place in twips, caption and
// where the caption shows, relative to the button's left and top.
struct ButtonDesign {
    // A pointer to member, so that buildToolStrip can store the created button through the table
    // and buttonMouseMove can find a button's entry by comparing with it.
    QToolButton *FrmMain::*member;
    const char *name;
    Picture picture;
    int left;
    int top;
    const char16_t *caption;
    // Added to the button's own place: the caption of SSC_Delete starts at 6000 - 300 = 5700 and
    // 360 + 400 = 760 twips.
    int captionLeft;
    int captionTop;
};

constexpr int buttonTop = 360;
constexpr int buttonSide = 375;

const ButtonDesign buttonDesigns[] = {
    {&FrmMain::SSC_KeySystem, "SSC_KeySystem", Picture::Key, 240, buttonTop, u" Truy nhập hệ thống & tạo môn mới ",
     -70, 400},
    {&FrmMain::SSC_New, "SSC_New", Picture::New, 5100, buttonTop, u"Tạo mới: Môn-Chương-Mục-Liều ", 375, 400},
    {&FrmMain::SSC_Sua, "SSC_Sua", Picture::Edit, 5550, buttonTop, u"Sửa: Môn-Chương-Mục-Liều ", 375, 400},
    {&FrmMain::SSC_Delete, "SSC_Delete", Picture::Delete, 6000, buttonTop, u"Xoá: Môn-Chương-Mục-Liều ", -300, 400},
    {&FrmMain::SSC_MatKhau, "SSC_MatKhau", Picture::Lock, 6570, buttonTop, u"Thiết lập mật khẩu môn - Hệ thống",
     -1400, 400},
    {&FrmMain::SSC_NhapHS, "SSC_NhapHS", Picture::Students, 7020, buttonTop, u"Nhập học sinh ", -375, 400},
    {&FrmMain::Diem, "Diem", Picture::Grades, 7470, buttonTop, u"Bảng điểm - In bảng điểm ", -1475, 400},
    {&FrmMain::SSC_Exit, "SSC_Exit", Picture::Exit, 8040, buttonTop, u" Thoát hệ thống ", 400, 0},
    {&FrmMain::SSC_KiemTra, "SSC_KiemTra", Picture::Check, 8970, buttonTop, u"Kiểm tra môn học ", -1500, 400},
};

// The data-copy button, shown only with the system's rights.
constexpr const char16_t *dataCopyCaption = u" Chép dữ liệu giữa các cơ sở dữ liệu ";

// The window's design size; a larger window gives the extra room to the lists.
constexpr int designWidth = 9600;
constexpr int designHeight = 7200;

// The four lists, one level each, at the design size.
constexpr int listLefts[] = {210, 2550, 4860, 7200};
constexpr int listTop = 2160;
constexpr int listWidth = 2205;
constexpr int listHeight = 3765;

const char16_t *const listTitles[] = {u"Danh sách môn học", u"Danh sách Chương (bài)", u"Danh sách mục",
                                      u"Danh sách liều"};

constexpr int toolStripHeight = 1305;

// A sunken vertical line that leaves 60 twips free above and below: 1305 - 120 = 1185 high. The
// parent owns it.
QFrame *separator(QWidget *parent, int left)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    Twips::place(line, left, 60, 30, toolStripHeight - 120);
    return line;
}

} // namespace

// With CustomizeWindowHint the window gets only the hints named here: a title and a close button,
// but no minimise or maximise button.
FrmMain::FrmMain(QWidget *parent)
    : HomeWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Dạy học chương trình hoá"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    // Disabled captions must stay readable on the grey background.
    MakeDisabledTextReadable(this);
    setMouseTracking(true);
    Twips::resize(this, designWidth, designHeight);
    // Must exist before the two build methods, which place the strip, the titles and the lists
    // through it.
    m_layout = new ElasticLayout(this, designWidth, designHeight);

    buildToolStrip();
    buildLists();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    NameControls(this);
    // Comes last because it checks options, disables buttons and fills lists, all of which must
    // have been created.
    Trap([this] { load(); });
}

void FrmMain::buildToolStrip()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setAutoFillBackground(true);
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    m_layout->place(Picture1, 0, 0, designWidth, toolStripHeight, Stretch::grow(1, 0));

    // The table gives each button its name, picture, place and caption; a new entry also needs its
    // member and a connection below.
    for (const ButtonDesign &d : buttonDesigns) {
        auto *button = new QToolButton(Picture1);
        button->setObjectName(QLatin1String(d.name));
        button->setIcon(ToolStripIcons::icon(d.picture));
        button->setIconSize(Twips::size(buttonSide - 90, buttonSide - 90));
        button->setAutoRaise(false);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        Twips::place(button, d.left, d.top, buttonSide, buttonSide);
        // The hover caption is the button's only caption: it names the button.
        button->setAccessibleName(AccessibleCaption(QString::fromUtf16(d.caption)));
        this->*d.member = button;
    }
    // Kept out of buttonDesigns because it starts hidden, so buttonMouseMove treats it separately.
    // It fits between SSC_Exit, which ends at 8040 + 375 = 8415, and SSC_KiemTra at 8970.
    SSC_XemYC = new QToolButton(Picture1);
    SSC_XemYC->setObjectName(QStringLiteral("SSC_XemYC"));
    SSC_XemYC->setIcon(ToolStripIcons::icon(Picture::DataCopy));
    SSC_XemYC->setAccessibleName(AccessibleCaption(QString::fromUtf16(dataCopyCaption)));
    SSC_XemYC->setMouseTracking(true);
    SSC_XemYC->installEventFilter(this);
    Twips::place(SSC_XemYC, 8520, buttonTop, buttonSide, buttonSide);
    SSC_XemYC->hide();

    separator(Picture1, 780);
    auto *modeTitle = new QLabel(QStringLiteral("Cách làm việc"), Picture1);
    modeTitle->setObjectName(QStringLiteral("Label1"));
    Twips::place(modeTitle, 900, 120, 1500, 255);
    Opt_Soanbai = new QRadioButton(QStringLiteral("Soạn bài"), Picture1);
    Opt_Soanbai->setObjectName(QStringLiteral("Opt_Soanbai"));
    Twips::place(Opt_Soanbai, 900, 420, 1500, 285);
    Opt_HocTap = new QRadioButton(QStringLiteral("Học tập"), Picture1);
    Opt_HocTap->setObjectName(QStringLiteral("Opt_HocTap"));
    Twips::place(Opt_HocTap, 900, 780, 1500, 285);

    separator(Picture1, 2520);
    // Radio buttons with the same parent exclude one another. The level options get their own
    // parent and group, so that choosing a level does not untick the working mode beside them.
    auto *levelPanel = new QWidget(Picture1);
    levelPanel->setObjectName(QStringLiteral("Frame1"));
    Twips::place(levelPanel, 2640, 60, 2280, toolStripHeight - 120);
    m_levelOptions = new QButtonGroup(this);
    const std::pair<QRadioButton *FrmMain::*, const char16_t *> levels[] = {
        {&FrmMain::Opt_Mon, u"Môn"}, {&FrmMain::Opt_Chuong, u"Chương hoặc bài"}, {&FrmMain::Opt_Muc, u"Mục"},
        {&FrmMain::Opt_Lieu, u"Liều"}};
    const char *levelNames[] = {"Opt_Mon", "Opt_Chuong", "Opt_Muc", "Opt_Lieu"};
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(QString::fromUtf16(levels[i].second), levelPanel);
        option->setObjectName(QLatin1String(levelNames[i]));
        // Rows 270 twips apart start at 30, 300, 570 and 840; the last ends at 1095, inside the
        // panel's height of 1185.
        Twips::place(option, 60, 30 + 270 * i, 2160, 255);
        m_levelOptions->addButton(option);
        this->*levels[i].first = option;
    }

    separator(Picture1, 4980);
    separator(Picture1, 6465);
    separator(Picture1, 7935);

    Label7 = NewHoverCaption(Picture1, "Label7");

    // toggled is sent by the option that goes off as well as by the one that comes on; testing on
    // lets a change of mode run just the new mode's handler.
    connect(Opt_HocTap, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Trap([this] { Opt_HocTap_Click(); });
    });
    connect(Opt_Soanbai, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Trap([this] { Opt_Soanbai_Click(); });
    });
    connect(SSC_KeySystem, &QToolButton::clicked, this, [this] { Trap([this] { SSC_KeySystem_Click(); }); });
    connect(SSC_New, &QToolButton::clicked, this, [this] { Trap([this] { SSC_New_Click(); }); });
    connect(SSC_Sua, &QToolButton::clicked, this, [this] { Trap([this] { SSC_Sua_Click(); }); });
    connect(SSC_Delete, &QToolButton::clicked, this, [this] { Trap([this] { SSC_Delete_Click(); }); });
    connect(SSC_MatKhau, &QToolButton::clicked, this, [this] { Trap([this] { SSC_MatKhau_Click(); }); });
    connect(SSC_NhapHS, &QToolButton::clicked, this, [this] { Trap([this] { SSC_NhapHS_Click(); }); });
    connect(Diem, &QToolButton::clicked, this, [this] { Trap([this] { Diem_Click(); }); });
    connect(SSC_Exit, &QToolButton::clicked, this, [this] { Trap([this] { SSC_Exit_Click(); }); });
    connect(SSC_XemYC, &QToolButton::clicked, this, [this] { Trap([this] { SSC_XemYC_Click(); }); });
    connect(SSC_KiemTra, &QToolButton::clicked, this, [this] { Trap([this] { SSC_KiemTra_Click(); }); });
}

void FrmMain::buildLists()
{
    Check1 = new QCheckBox(QStringLiteral("Hiện/ẩn biểu tượng môn"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Twips::place(Check1, 210, 1440, 2700, 285);
    Check2 = new QCheckBox(QStringLiteral("Hiện/ẩn mục đích "), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Twips::place(Check2, 3000, 1440, 2400, 285);
    Check = new QCheckBox(QStringLiteral("Hiện/ẩn các sơ đồ "), this);
    Check->setObjectName(QStringLiteral("Check"));
    Twips::place(Check, 5500, 1440, 2400, 285);

    // Addresses of the members, so that the loop can store each list it creates in its own field.
    QListWidget **lists[] = {&List_Mon, &List_Chuong, &List_Muc, &List_Lieu};
    const char *names[] = {"List_Mon", "List_Chuong", "List_Muc", "List_Lieu"};
    for (int i = 0; i < 4; ++i) {
        auto *title = new QLabel(QString::fromUtf16(listTitles[i]), this);
        // Label1 is the title of the working modes in the strip, so the list titles run from
        // Label2 to Label5.
        title->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        m_layout->place(title, listLefts[i], listTop - 300, listWidth, 255, Stretch::column(i, 4));

        auto *list = new QListWidget(this);
        list->setObjectName(QLatin1String(names[i]));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
        // Names read on the dark grey in black; white would not be readable there.
        pal.setColor(QPalette::Text, ReadableOn(Qt::black, QColor(0x80, 0x80, 0x80)));
        list->setPalette(pal);
        // Mouse events of a list go to its viewport, while key events go to the list itself. The
        // tracking is therefore set on the viewport, and the filter is installed on both.
        list->viewport()->setMouseTracking(true);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        m_layout->place(list, listLefts[i], listTop, listWidth, listHeight, Stretch::column(i, 4, 0, 1));
        title->setBuddy(list);
        // A name too long for its list shows whole in a tool tip.
        ShowLongItemsInToolTips(list);
        *lists[i] = list;

        // A copy made in each pass, so that the connections below keep their own level after the
        // loop has moved on.
        const int level = i + 1;
        connect(list, &QListWidget::clicked, this, [this, level] {
            // Cleared before the handler runs, so that row changes the handler causes in this list
            // are not taken for keyboard moves.
            m_keyboardList = nullptr;
            Trap([&] { listClick(level); });
        });
        // A selection moved with the keyboard acts as a click; a list that takes
        // the focus from a key pressed in another one and so gets a current row
        // has not been clicked.
        connect(list, &QListWidget::currentRowChanged, this, [this, list, level](int row) {
            // Row -1 means that the list no longer has a current row, as after clearing it, and
            // there is nothing to open. A row set by code fails the first test, since no key is
            // down in this list.
            if (m_keyboardList != list || row < 0)
                return;
            // One key press leads to one listClick at most; a key that repeats sets the field
            // again with its next press event.
            m_keyboardList = nullptr;
            Trap([&] { listClick(level); });
        });
        // Qt sends clicked for the first press of a double click, so listClick has already run for
        // this row when listDblClick starts.
        connect(list, &QListWidget::doubleClicked, this, [this, level] { Trap([&] { listDblClick(level); }); });
    }
    Label6 = NewHoverCaption(this, "Label6");
}

void FrmMain::load()
{
    CenterForm(this);
    // Set before Store::of and InitMainWindow below, which depend on it. The connection stays with
    // the store of the database named at this moment.
    AppState.DatabaseName = Settings::databaseName();
    AppState.TableNoiDung = QStringLiteral("Noi_dung");
    AppState.TableMon = QStringLiteral("Mon");
    AppState.TableChuongBai = QStringLiteral("Chuong_bai");
    AppState.TableMuc = QStringLiteral("Muc");
    AppState.TableChonDung135 = QStringLiteral("Chon_dung_135");
    AppState.TableGhepDoi34 = QStringLiteral("Ghep_doi_34");
    AppState.TableGhepDoi45 = QStringLiteral("Ghep_doi_45");
    AppState.TableHocSinh = QStringLiteral("Hoc_sinh");
    AppState.TableDiemMonHoc = QStringLiteral("Diem_mon_hoc");
    AppState.TableMatKhau = QStringLiteral("Mat_khau");
    // The copy window writes into any file, this one included: what it copied
    // in or deleted shows here at once.
    connect(&Store::of(AppState.DatabaseName), &Store::changed, this, [this](const Changes &changes) {
        // Only these two operations cause a refill. DeleteSelectedNode takes its node out of the
        // lists itself, and its "node.delete" operation is passed over here, which keeps the other
        // lists as they are.
        if (changes.operation == QLatin1String("node.copy") || changes.operation == QLatin1String("copy.delete"))
            RefillLists();
    });
    InitMainWindow();
}

void FrmMain::RefillLists()
{
    // All four levels are emptied first, since chapters, sections or frames left on show could
    // belong to a subject that is gone. Only the subjects are read again.
    Trap([this] {
        for (int level = 1; level <= 4; ++level)
            ClearHierarchyList(level);
        HideDel();
        FillHierarchyList(1);
    });
}

void FrmMain::InitMainWindow()
{
    Trap([this] {
        // The toggled connection is already in place, so checking the option also runs
        // Opt_HocTap_Click. The lines after it then set the starting state on top of what that
        // handler did.
        Opt_HocTap->setChecked(true);
        for (QRadioButton *option : {Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu})
            option->setEnabled(false);
        for (QListWidget *list : {List_Chuong, List_Muc, List_Lieu})
            list->setEnabled(false);
        // SSC_KeySystem, Diem and SSC_Exit are not in this list, so they can be used from the
        // start.
        for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC, SSC_NhapHS, SSC_KiemTra})
            button->setEnabled(false);
        for (QCheckBox *box : {Check, Check1, Check2})
            box->setChecked(true);
        m_subjectsReadAtStart = true;
        FillHierarchyList(1);
    });
}

QString FrmMain::statusText() const
{
    return StatusBar1->currentMessage();
}

void FrmMain::setStatusText(const QString &text)
{
    // A message shown without a time limit stays until it is replaced or cleared, so an empty text
    // has to clear it explicitly.
    if (text.isEmpty())
        StatusBar1->clearMessage();
    else
        StatusBar1->showMessage(text);
}

void FrmMain::SSC_New_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    NewNode(*this);
}

void FrmMain::SSC_Sua_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    EditNode(*this);
}

void FrmMain::SSC_Delete_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    DeleteSelectedNode(*this);
}

void FrmMain::SSC_MatKhau_Click()
{
    // The caption is hidden before the modal window opens, because this window gets no mouse moves
    // while it is blocked and could not hide it then.
    HideHoverCaption(this, QStringLiteral("Label7"));
    Modal::show(Windows::get<Frm_ChangePassWord>());
}

void FrmMain::SSC_NhapHS_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    // Asked for by its registered name, so this code needs no header of that window, unlike
    // Frm_ChangePassWord, which is fetched by type.
    Modal::show(Windows::touch(QStringLiteral("FrmNhap_HS")));
}

void FrmMain::Diem_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    Modal::show(Windows::touch(QStringLiteral("BangDiem")));
}

void FrmMain::SSC_XemYC_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    Modal::show(Windows::touch(QStringLiteral("Frm_CopyData")));
}

void FrmMain::SSC_KiemTra_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    // Beside the lists, not over them: a line of the check opens its node here.
    QWidget *check = Windows::touch(QStringLiteral("Frm_KiemTraMon"));
    check->show();
    // show alone does not bring forward a window that is already open behind this one; raising and
    // activating it does.
    check->raise();
    check->activateWindow();
}

void FrmMain::SSC_Exit_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    // closeEvent refuses to close the window, so leaving the program goes through EndProgram and
    // not through close().
    EndProgram();
}

void FrmMain::hideCaptions()
{
    Label6->hide();
    Label7->hide();
}

// The margins come from the design size: 2205 - 1955 = 250 twips at the right and 3765 - 3705 = 60
// at the bottom. A list 3205 twips wide thus shows the caption up to x = 2955. The size of
// List_Mon is used for all four lists.
void FrmMain::MoveTextList(const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse, int YMouse)
{
    // The caption shows while the mouse is well inside the list, whatever its size.
    const int maxX = Twips::fromPixels(List_Mon->width()) - (listWidth - 1955);
    const int maxY = Twips::fromPixels(List_Mon->height()) - (listHeight - 3705);
    ShowHoverCaption(this, QStringLiteral("Label6"), TextName, LeftBoottom, TopBoottom, XMouse, YMouse, maxX, maxY);
}

void FrmMain::buttonMouseMove(QToolButton *button, const QPoint &pos)
{
    // A button that cannot be pressed offers nothing to read about.
    if (!button->isEnabled()) {
        Label7->hide();
        return;
    }
    // Finds the button's design entry by its member. The caption's place is counted from the
    // strip's corner, while the mouse position stays relative to the button; both are in twips.
    for (const ButtonDesign &d : buttonDesigns) {
        if (this->*d.member != button)
            continue;
        MouseMove2(this, QString::fromUtf16(d.caption), d.left + d.captionLeft, d.top + d.captionTop,
                   Twips::fromPixels(pos.x()), Twips::fromPixels(pos.y()));
        return;
    }
    // Not in the table, so its place is worked out here: the caption starts at 8520 - 2100 = 6420.
    // The 8520 must agree with the place given in buildToolStrip.
    if (button == SSC_XemYC)
        MouseMove2(this, QString::fromUtf16(dataCopyCaption), 8520 - 2100, buttonTop + 400, Twips::fromPixels(pos.x()),
                   Twips::fromPixels(pos.y()));
}

// Shows the text of the selected item, not of the one under the mouse, 50 twips below the list's
// lower edge. Without a selection nothing is shown.
void FrmMain::listMouseMove(QListWidget *list, const QPoint &pos)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    for (int level = 1; level <= 4; ++level) {
        if (listOf(level) != list)
            continue;
        MoveTextList(selected.first()->text(), Twips::fromPixels(list->x()),
                     Twips::fromPixels(list->y() + list->height()) + 50,
                     Twips::fromPixels(pos.x()), Twips::fromPixels(pos.y()));
        return;
    }
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (auto *button = qobject_cast<QToolButton *>(watched)) {
            Trap([&] { buttonMouseMove(button, pos); });
        } else if (watched == Picture1) {
            // Moves over a button reach the strip too; only the strip itself hides the caption.
            if (!qobject_cast<QToolButton *>(Picture1->childAt(pos)))
                Label7->hide();
        } else if (auto *viewport = qobject_cast<QWidget *>(watched)) {
            // The second test makes sure that the widget is the list's viewport and not another
            // child of it. The position is then mapped from the viewport to the list, because the
            // limits in MoveTextList are measured on the whole list.
            if (auto *list = qobject_cast<QListWidget *>(viewport->parentWidget()); list && list->viewport() == viewport)
                Trap([&] { listMouseMove(list, viewport->mapTo(list, pos)); });
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A press means that the next row change comes from the mouse, which the clicked signal
        // handles; without this both signals could run listClick.
        m_keyboardList = nullptr;
        break;
    case QEvent::KeyPress:
        // Remembers which list got the key. When Tab moves the focus from List_Mon to List_Chuong,
        // the field still names List_Mon, so a row that becomes current in List_Chuong is not
        // treated as chosen.
        if (auto *list = qobject_cast<QListWidget *>(watched))
            m_keyboardList = list;
        break;
    case QEvent::KeyRelease:
        // With the key up, later row changes come from code or the mouse and must not open
        // anything.
        if (qobject_cast<QListWidget *>(watched))
            m_keyboardList = nullptr;
        break;
    default:
        break;
    }
    // The filter only observes: the event goes on to the control, so buttons and lists keep their
    // normal behaviour.
    return QWidget::eventFilter(watched, event);
}

void FrmMain::mouseMoveEvent(QMouseEvent *event)
{
    // childAt gives null over the bare background. Over a list it gives the viewport or a scroll
    // bar, not the list itself, which is why the ancestors are tested too.
    QWidget *over = childAt(event->position().toPoint());
    const bool overList = over && (over == List_Mon || over == List_Chuong || over == List_Muc || over == List_Lieu
                                   || List_Mon->isAncestorOf(over) || List_Chuong->isAncestorOf(over)
                                   || List_Muc->isAncestorOf(over) || List_Lieu->isAncestorOf(over));
    const bool overStrip = over && (over == Picture1 || Picture1->isAncestorOf(over));
    if (!overList && !overStrip)
        hideCaptions();
    QWidget::mouseMoveEvent(event);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The status bar is not placed through m_layout, so it is put along the bottom edge here at
    // its preferred height. Qt holds back the resize event of a hidden window until it is shown,
    // so StatusBar1 exists by then although the constructor resizes first.
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
}

void FrmMain::changeEvent(QEvent *event)
{
    // This event comes both when the window becomes active and when it stops being so; only the
    // first closes the logo window, if there is one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Trap([] {
            if (FrmLogo *logo = Windows::find<FrmLogo>())
                logo->close();
        });
    }
    QWidget::changeEvent(event);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The program ends only through the exit button.
    event->ignore();
}
