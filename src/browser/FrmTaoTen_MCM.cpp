/*
 * Builds one window for all kinds of course nodes, lets setMode adapt it to the task, and on
 * acceptance creates or rewrites the node. Picture choices do not stay in the controls: File_Click
 * and the preview put them into AppState, where values() collects them together with the texts of
 * the boxes. Accepting a subject, chapter or section runs in a fixed order of name test,
 * storability test, write, list update and close, so an exception in the write leaves the list
 * unchanged and the editor open. A frame goes through openFrame into the workspace instead.
 */
#include "FrmTaoTen_MCM.h"

#include "AppError.h"
#include "AccessibleNames.h"
#include "AppState.h"
#include "ElasticLayout.h"
#include "ErrorTrap.h"
#include "FolderBrowser.h"
#include "FrmMain.h"
#include "Frm_HienSodo.h"
#include "Helpers.h"
#include "ItemToolTips.h"
#include "ListSelection.h"
#include "MaskedEntry.h"
#include "Messages.h"
#include "NodeEditorRules.h"
#include "NodeWrites.h"
#include "PaintProgram.h"
#include "PlainText.h"
#include "PlainTextBox.h"
#include "ReadableText.h"
#include "Store.h"
#include "Twips.h"
#include "Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The design size; a larger editor gives the extra room to the file and folder
// lists and the purpose box, a third of the width each.
constexpr int designWidth = 9420;
// Sizes and positions are twips, 1440 to the inch. The file list, drive box and purpose box all
// end at 4110 (1560 + 2550, 3795 + 315 and 1170 + 2940) and the buttons start at 4260, so a change
// to one height has to be carried through its neighbours.
constexpr int designHeight = 4800;

// The label becomes a child of the layout's window and is deleted with it, so the caller keeps a
// pointer without owning anything. Labels in the top row pass no stretch; those above the three
// columns pass the stretch of their column, so that they stay over their boxes.
QLabel *MakeLabel(ElasticLayout *layout, const QString &name, const QString &text, int left, int top, int width,
                  Stretch stretch = {})
{
    auto *label = new QLabel(text, layout->window());
    label->setObjectName(name);
    layout->place(label, left, top, width, 255, stretch);
    return label;
}

// The buttons along the bottom stay below the boxes.
QPushButton *MakeButton(ElasticLayout *layout, const QString &name, const QString &text, int left)
{
    auto *button = new QPushButton(text, layout->window());
    button->setObjectName(name);
    button->setAutoDefault(false);
    // Callers give left edges 1440 apart, from 120 to 5880, which leaves a gap of 105 between
    // buttons 1335 wide.
    layout->place(button, left, 4260, 1335, 375, Stretch::move(0, 1));
    return button;
}

} // namespace

// Creates the controls in their design places, without a mode. The caption, the text of the name
// label and the choice of enabled controls come from setMode, which therefore has to run before
// the window is of use.
FrmTaoTen_MCM::FrmTaoTen_MCM(FrmMain &main)
    : QWidget(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint),
      m_main(&main)
{
    setObjectName(QStringLiteral("FrmTaoTen_MCM"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    // Disabled labels and boxes stay readable: a subject's kind shows in a disabled box.
    MakeDisabledTextReadable(this);
    Twips::resize(this, designWidth, designHeight);
    // The design size just set is also the smallest one, so this has to follow the resize. The
    // layout then has extra room to hand out, not a shortage.
    setMinimumSize(size());
    auto *layout = new ElasticLayout(this, designWidth, designHeight);

    Lbl_ten = MakeLabel(layout, QStringLiteral("Lbl_ten"), QString(), 120, 120, 3600);
    Text_name = new QLineEdit(this);
    Text_name->setObjectName(QStringLiteral("Text_name"));
    // Placed directly and not through the layout: the controls of the top row keep their size and
    // position when the window grows.
    Twips::place(Text_name, 120, 390, 3600, 345);

    Label_Matkhau = MakeLabel(layout, QStringLiteral("Label_Matkhau"), QStringLiteral("Mật khẩu"), 3840, 120, 1500);
    Text_Matkhau = new QLineEdit(this);
    Text_Matkhau->setObjectName(QStringLiteral("Text_Matkhau"));
    MaskEntryWithX(Text_Matkhau);
    PlainTextBox::keepStorable(Text_name);
    PlainTextBox::keepStorable(Text_Matkhau);
    Twips::place(Text_Matkhau, 3840, 390, 1500, 345);

    // The caption and the check mark have to start out matching, as Check_Click adjusts the text
    // only after a click.
    Check = new QCheckBox(TheoryCaption(true), this);
    Check->setObjectName(QStringLiteral("Check"));
    Check->setChecked(true);
    Twips::place(Check, 5460, 390, 1860, 345);

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::Box);
    Twips::place(Frame, 7440, 60, 1860, 735);
    Option1 = new QRadioButton(QStringLiteral("Lưu đồ"), Frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Twips::place(Option1, 120, 90, 1620, 285);
    Option2 = new QRadioButton(QStringLiteral("Biểu tượng"), Frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    Twips::place(Option2, 120, 390, 1620, 285);

    // Three columns share extra width. Widening the window by 300 makes each column 100 wider, and
    // shifts the second by 100 and the third by 200.
    Label_File = MakeLabel(layout, QStringLiteral("Label_File"), QStringLiteral("Các tệp tin sơ đồ"), 120, 900, 2220,
                           Stretch::column(0, 3));
    Label_Dir = MakeLabel(layout, QStringLiteral("Label_Dir"), QStringLiteral("Trong thư mục"), 2460, 900, 2640,
                          Stretch::column(1, 3));
    Browser = new FolderBrowser(this, FolderBrowserNames{}, AppState.AppPath);
    // These four pointers lead to widgets that the browser made. They are kept here so that the
    // layout can place them and setMode can enable or disable them.
    Text_FileName = Browser->fileNameBox();
    File = Browser->fileList();
    Dir = Browser->folderList();
    Drive = Browser->driveList();
    layout->place(Text_FileName, 120, 1170, 2220, 345, Stretch::column(0, 3));
    layout->place(File, 120, 1560, 2220, 2550, Stretch::column(0, 3, 0, 1));
    layout->place(Dir, 2460, 1170, 2640, 2550, Stretch::column(1, 3, 0, 1));
    // The last two numbers divide extra height: the folder list above grows with it (0, 1), while
    // the drive box moves down and keeps its own height (1, 0), so the two never overlap.
    layout->place(Drive, 2460, 3795, 2640, 315, Stretch::column(1, 3, 1, 0));
    ShowLongItemsInToolTips(File);
    ShowLongItemsInToolTips(Dir);

    Label_MucDich = MakeLabel(layout, QStringLiteral("Label_MucDich"), QStringLiteral("Mục đích môn - chương - mục"),
                              5220, 900, 4080, Stretch::column(2, 3));
    Text_MucDich = new QPlainTextEdit(this);
    PlainTextBox::keepStorable(Text_MucDich);
    Text_MucDich->setObjectName(QStringLiteral("Text_MucDich"));
    Text_MucDich->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in every other box of the window.
    Text_MucDich->setTabChangesFocus(true);
    Text_MucDich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text_MucDich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont purposeFont(QStringLiteral(".VnTime"));
    purposeFont.setPointSizeF(9.75);
    Text_MucDich->setFont(purposeFont);
    layout->place(Text_MucDich, 5220, 1170, 4080, 2940, Stretch::column(2, 3, 0, 1));

    Cmd_Dy = MakeButton(layout, QStringLiteral("Cmd_Dy"), QStringLiteral("Đồng ý"), 120);
    Cmd_Hb = MakeButton(layout, QStringLiteral("Cmd_Hb"), QStringLiteral("Huỷ bỏ"), 1560);
    Cmd_Sd = MakeButton(layout, QStringLiteral("Cmd_Sd"), QStringLiteral("Tạo sơ đồ"), 3000);
    Cmd_Xsd = MakeButton(layout, QStringLiteral("Cmd_Xsd"), QStringLiteral("Xem sơ đồ"), 4440);
    Command1 = MakeButton(layout, QStringLiteral("Command1"), QStringLiteral("Huỷ sơ đồ"), 5880);

    // Every handler runs inside Trap, so that an exception, such as the AppError thrown by
    // Cmd_Dy_Click, does not travel on into Qt's event loop.
    connect(Browser, &FolderBrowser::fileClicked, this, [this] { Trap([&] { File_Click(); }); });
    connect(Check, &QCheckBox::clicked, this, [this] { Trap([&] { Check_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });
    connect(Cmd_Sd, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Sd_Click(); }); });
    connect(Cmd_Xsd, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Xsd_Click(); }); });
    connect(Cmd_Dy, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Dy_Click(); }); });
    connect(Cmd_Hb, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Hb_Click(); }); });

    // Enter in a single-line box also moves the focus on.
    const auto controls = findChildren<QWidget *>();
    // The search is recursive but runs once, so a control has to exist by now to be filtered. The
    // test for a single-line box is made in eventFilter, not here.
    for (QWidget *control : controls)
        control->installEventFilter(this);

    Lbl_ten->setBuddy(Text_name);
    Label_Dir->setBuddy(Dir);
    Label_MucDich->setBuddy(Text_MucDich);
    NameControls(this);
    CenterForm(this);
}

// Applies the rules LayoutOf gives for the mode. Texts in the boxes are left alone, so whoever
// opens the editor fills or clears them. The accept, cancel and clear buttons are not touched.
// Selecting the diagram option again decides where the next File_Click stores its path.
void FrmTaoTen_MCM::setMode(int mode)
{
    const NodeEditorLayout layout = LayoutOf(mode);
    setWindowTitle(layout.caption);
    Lbl_ten->setText(layout.nameLabel);
    Text_Matkhau->setEnabled(layout.password);
    Check->setEnabled(layout.theory);
    Frame->setEnabled(layout.optionFrame);
    Option1->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(Text_FileName), static_cast<QWidget *>(File),
                       static_cast<QWidget *>(Dir), static_cast<QWidget *>(Drive), static_cast<QWidget *>(Cmd_Sd),
                       static_cast<QWidget *>(Cmd_Xsd)})
        w->setEnabled(layout.pictures);
    Text_MucDich->setEnabled(layout.purpose);
}

bool FrmTaoTen_MCM::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a single-line box also moves the focus on; a multi-line box
    // keeps it as a line break, so that a purpose is never cut short by a
    // button taking the next key.
    if (event->type() == QEvent::KeyPress && !m_forwardingEnter && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The box gets the key first, then the focus goes on to the next control.
            const QPointer<FrmTaoTen_MCM> self(this);
            // sendEvent passes through this filter again. With the flag set, that second pass goes
            // straight to the base class and the box receives the key; without it the call would
            // repeat itself without end.
            m_forwardingEnter = true;
            QCoreApplication::sendEvent(watched, event);
            // Handling the key may have destroyed this window. In that case no member may be
            // touched any more, neither the flag nor the focus.
            if (!self)
                return true;
            m_forwardingEnter = false;
            focusNextChild();
            // The box has already had the key, so the original event is stopped here and not
            // delivered twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Collects the node as it stands now. The paths come from AppState and not from the file box, so
// they must be set there before this is called. Boxes are read whether or not the mode enables
// them.
NodeValues FrmTaoTen_MCM::values() const
{
    NodeValues v;
    v.name = PlainText::nameForm(Text_name->text());
    v.diagramPath = AppState.DiagramPath;
    v.iconPath = AppState.IconPath;
    v.purpose = Text_MucDich->toPlainText();
    v.password = Text_Matkhau->text();
    v.theory = Check->isChecked();
    return v;
}

// The option selected at the moment of the click decides which path is set. Switching the option
// afterwards moves nothing: a diagram and an icon are chosen by selecting one option, clicking a
// file, then doing the same for the other.
void FrmTaoTen_MCM::File_Click()
{
    const QString path = Browser->chosenPath();
    if (Option1->isChecked())
        AppState.DiagramPath = path;
    else if (Option2->isChecked())
        AppState.IconPath = path;
}

// Runs on user clicks only, as setChecked does not emit clicked. Code that sets the box itself has
// to set the caption too.
void FrmTaoTen_MCM::Check_Click()
{
    Check->setText(TheoryCaption(Check->isChecked()));
}

// Clears the path of the selected option and leaves the other one. The browser's file name is
// reset as well, because a new chapter or section takes its path from the browser on acceptance.
void FrmTaoTen_MCM::Command1_Click()
{
    if (Option1->isChecked())
        AppState.DiagramPath.clear();
    if (Option2->isChecked())
        AppState.IconPath.clear();
    Browser->resetFileName();
}

void FrmTaoTen_MCM::Cmd_Sd_Click()
{
    PaintProgram::StartPaintProgram();
}

void FrmTaoTen_MCM::Cmd_Xsd_Click()
{
    const int mode = AppState.NodeEditMode;
    if (mode == NodeEditMode::NewFrame || mode == NodeEditMode::EditFrame)
        return;
    // A new subject has nothing stored yet, so its preview is worked out from the browser's folder
    // and the typed names. The other modes show the path already held in AppState for the selected
    // option.
    const PreviewRule rule = mode == NodeEditMode::NewSubject
                                 ? NewSubjectPreview(Browser->folder(), Text_FileName->text(), Text_name->text())
                                 : PreviewOf(mode, Option1->isChecked(), AppState.DiagramPath, AppState.IconPath);
    // An empty path means there is nothing to show, and the rule brings the message that says why.
    if (rule.path.isEmpty()) {
        Messages::notice(rule.none.text, rule.none.title);
        return;
    }
    if (mode == NodeEditMode::NewSubject) {
        // The file in the box is the picture of the selected choice, diagram or icon.
        if (Option1->isChecked())
            AppState.DiagramPath = rule.path;
        else
            AppState.IconPath = rule.path;
    }
    Frm_HienSodo *viewer = Windows::get<Frm_HienSodo>();
    if (rule.setsCaption)
        viewer->setWindowTitle(rule.caption);
    const QString fileName = FileNameOf(rule.path);
    const int error = TrapPicture(fileName.trimmed(), [&] { viewer->loadPicture(fileName); });
    // A missing file is the one result that closes the viewer unseen; after any other result it is
    // still shown.
    if (error == ErrorNumber::FileNotFound) {
        viewer->close();
        return;
    }
    Modal::show(viewer);
}

// Callers return right after this, so the editor stays open with the cursor in the name box.
void FrmTaoTen_MCM::refuseName(int mode)
{
    const NodeMessage message = EmptyNameMessage(mode);
    Messages::notice(message.text, message.title);
    Text_name->setFocus();
}

bool FrmTaoTen_MCM::confirmStorable()
{
    // Nothing is written while one of the node's texts holds a character that
    // the database cannot keep; the editor stays open on it.
    if (!PlainTextBox::confirmStorable(Text_name))
        return false;
    // A password box disabled by the mode is skipped, since the user could not correct its text.
    if (Text_Matkhau->isEnabled() && !PlainTextBox::confirmStorable(Text_Matkhau))
        return false;
    if (!PlainTextBox::confirmStorable(Text_MucDich))
        return false;
    // The paths are tested as they would be written, which is why new chapters and sections put
    // theirs into AppState before calling this.
    const NodeValues v = values();
    return PlainTextBox::confirmStorable(v.diagramPath) && PlainTextBox::confirmStorable(v.iconPath);
}

// Renames the selected row in place, without reloading the list. With no selection nothing
// happens.
void FrmTaoTen_MCM::replaceSelected(QListWidget *list, const QString &name)
{
    if (QListWidgetItem *item = SelectedItem(list))
        item->setText(name);
}

void FrmTaoTen_MCM::editNode(int level, const std::function<void()> &write)
{
    // The last code is 0 because frames are not edited by this route; levels 1 to 3 use the first
    // three codes.
    EditNode(Store::of(AppState.DatabaseName), level, {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, 0},
             write);
}

// Each case handles one mode and leaves early, with the editor still open, when the name is blank
// or a text cannot be stored.
void FrmTaoTen_MCM::Cmd_Dy_Click()
{
    // The pointer turns null when the main window is destroyed, so this test has to come before
    // the reference is taken.
    if (!m_main)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ chính đã đóng"));
    FrmMain &main = *m_main;
    const int mode = AppState.NodeEditMode;
    // The same form of the name that values() delivers, so the list row and the written record
    // agree.
    const QString name = PlainText::nameForm(Text_name->text());
    switch (mode) {
    case NodeEditMode::NewSubject: {
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        if (!confirmStorable())
            return;
        CreateSubject(Store::of(AppState.DatabaseName), values());
        main.AddListItem(1, name);
        close();
        break;
    }
    case NodeEditMode::NewChapter: {
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        // Chapters and sections take the path straight from the browser, replacing what AppState
        // held. A new subject instead keeps what File_Click or the preview stored.
        AppState.DiagramPath = Browser->chosenPath();
        if (!confirmStorable())
            return;
        CreateChapter(Store::of(AppState.DatabaseName), AppState.Ma_mon, values());
        main.AddListItem(2, name);
        close();
        break;
    }
    case NodeEditMode::NewSection: {
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        AppState.DiagramPath = Browser->chosenPath();
        if (!confirmStorable())
            return;
        CreateSection(Store::of(AppState.DatabaseName), AppState.Ma_mon, AppState.Ma_chuong_bai, values());
        main.AddListItem(3, name);
        close();
        break;
    }
    case NodeEditMode::NewFrame:
        // The source depends on the place of the new frame and on whether the subject is a theory
        // one, which is the case for exactly -1. It must be bound before NextCode reads its first
        // column.
        BindRecordSource(Data_CSDL, NewFrameSource(AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc,
                                                   AppState.TheorySubject == -1));
        AppState.Ma_lieu = NextCode(Data_CSDL, 0);
        openFrame();
        break;
    case NodeEditMode::EditFrame:
        // Ma_lieu is left as it is, so the workspace opens on the existing frame and not on a new
        // code.
        openFrame();
        break;
    case NodeEditMode::EditSubject:
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        if (!confirmStorable())
            return;
        // The write uses the main window's cursor, so that cursor is closed only afterwards.
        // values() is read when the write runs, inside editNode.
        editNode(1, [&] { WriteSubjectEdit(main.Data_MaMon, values()); });
        replaceSelected(main.List_Mon, name);
        main.Data_MaMon.close();
        close();
        break;
    case NodeEditMode::EditChapter:
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        if (!confirmStorable())
            return;
        editNode(2, [&] { WriteChapterEdit(main.Data_Chuong, values()); });
        main.Data_Chuong.close();
        replaceSelected(main.List_Chuong, name);
        close();
        break;
    case NodeEditMode::EditSection:
        if (IsBlankName(name)) {
            refuseName(mode);
            return;
        }
        if (!confirmStorable())
            return;
        editNode(3, [&] { WriteSectionEdit(main.Data_Muc, values()); });
        main.Data_Muc.close();
        replaceSelected(main.List_Muc, name);
        close();
        break;
    // An unknown mode writes nothing and leaves the editor open.
    default:
        break;
    }
}

// Hands a frame over to the workspace: the name goes into AppState.FrameName, and nothing is
// written to the database here. Cmd_Dy_Click has settled Ma_lieu by then.
void FrmTaoTen_MCM::openFrame()
{
    AppState.FrameName = PlainText::nameForm(Text_name->text());
    if (IsBlankName(AppState.FrameName)) {
        refuseName(AppState.NodeEditMode);
        return;
    }
    if (!PlainTextBox::confirmStorable(Text_name))
        return;
    // The workspace is reached first, so that the main window stays as it is
    // when it cannot be opened.
    QWidget *workspace = Windows::touch(QStringLiteral("MDISoanBai"));
    Data_CSDL.close();
    // Taken into a local before close(), so that the remaining steps need no member of this
    // window.
    FrmMain *main = m_main;
    close();
    if (main)
        main->showMinimized();
    if (QWidget *studyToolbar = workspace->findChild<QWidget *>(QStringLiteral("Picture2")))
        studyToolbar->hide();
    workspace->show();
}

void FrmTaoTen_MCM::Cmd_Hb_Click()
{
    // Closing takes nothing back in AppState: paths chosen so far stay there until something sets
    // them again.
    close();
}
