/*
 * Builds the test editor's window and keeps its panels, buttons and mark boxes in step with the
 * chosen kind of test. The constructor makes the three panels and the command column and connects
 * their signals, then load sets the starting state from the node editor's mode. Open and
 * ChooseKind switch the visible panel and set m_kind together with AppState.TestKind, because the
 * commands work on the panel of m_kind. closeEvent passes the two marks to ChildMayClose and keeps
 * the window when that does not agree.
 */
#include "Frm_KiemTra.h"

#include "ChildClosing.h"

#include "ErrorTrap.h"
#include "FrameRow.h"
#include "HoverCaption.h"
#include "ImageView.h"
#include "Messages.h"
#include "Numbers.h"
#include "RichTextBox.h"
#include "Store.h"
#include "TestPanel.h"
#include "Twips.h"
#include "Windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The window's design size and the panels' within it.
constexpr int DesignWidth = 9615;
constexpr int DesignHeight = 5220;
constexpr int PanelWidth = 8160;
constexpr int PanelHeight = 5100;
// The command column, with the question bank's two buttons below the design's.
constexpr int ColumnHeight = 5760;

// Left edge, width and height are the same for the whole column, so a caller picks only the top,
// in twips within the parent. A button at 1380 ends at 1755, which leaves 60 twips before the next
// one at 1815.
QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    Twips::place(button, 90, top, 1155, 375);
    return button;
}

QLineEdit *markBox(QWidget *parent, const QString &name, const QString &accessible, int top)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    Twips::place(edit, 90, top, 1155, 315);
    return edit;
}

// A stored mark as its box shows it: empty for Null.
QString markText(const QVariant &stored)
{
    // Seven significant digits are kept: 6.5 shows as 6.5, and 0.123456789 as 0.1234568.
    return stored.isNull() ? QString() : QString::number(stored.toDouble(), 'g', 7);
}

QLabel *markTitle(QWidget *parent, const QString &name, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(Twips::toPixels(90), Twips::toPixels(top));
    label->adjustSize();
    return label;
}

} // namespace

Frm_KiemTra::Frm_KiemTra(const FrameCodes &codes, qint16 nodeEditMode, QWidget *parent)
    : QWidget(parent), m_codes(codes)
{
    setObjectName(QStringLiteral("Frm_KiemTra"));
    setWindowTitle(QStringLiteral("Soạn thảo bài kiểm tra"));
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter could
    // not hide the captions on a plain hover.
    setMouseTracking(true);
    installEventFilter(this);

    Frame_CD1n = new TestPanel(TestKind::Choose, this);
    Frame_GD34 = new TestPanel(TestKind::Match34, this);
    Frame_GD45 = new TestPanel(TestKind::Match45, this);
    for (TestPanel *p : {Frame_CD1n, Frame_GD34, Frame_GD45}) {
        p->move(0, Twips::toPixels(90));
        p->installEventFilter(this);
        // A panel takes input only after Cmd_Them_Click opens a new test or FindTest brings back a
        // stored one.
        p->setInputsEnabled(false);
        connect(p, &TestPanel::pictureBoxClicked, this,
                [this](int slot, bool ticked) { Trap([&] { PictureBox_Click(slot, ticked); }); });
        connect(p, &TestPanel::enlargeClicked, this, [this, p](QWidget *control) {
            Trap([&] {
                hideWorkspaceCaptions();
                p->toggleEnlarged(control);
            });
        });
        for (ImageView *view : std::as_const(p->views))
            connect(view, &ImageView::mouseMoved, this, [this] { hideWorkspaceCaptions(); });
    }
    connect(Frame_CD1n->richTexts[0], &RichTextBox::mouseDown, this, [this] { hideWorkspaceCaptions(); });

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setMouseTracking(true);
    Frame2->installEventFilter(this);
    // The column's last button starts at 5340 and ends at 5715, so it fits the 5760 twips of
    // ColumnHeight; a button added below it needs a larger value there.
    Twips::place(Frame2, 8190, 90, 1335, ColumnHeight);
    Label1 = markTitle(Frame2, QStringLiteral("Label1"), QStringLiteral("Điểm đạt"), 60);
    Text1 = markBox(Frame2, QStringLiteral("Text1"), QStringLiteral("Điểm đạt"), 300);
    Label33 = markTitle(Frame2, QStringLiteral("Label33"), QStringLiteral("Hệ số bài KT"), 690);
    Text11 = markBox(Frame2, QStringLiteral("Text11"), QStringLiteral("Hệ số bài KT"), 930);
    Cmd_Them = commandButton(Frame2, QStringLiteral("Cmd_Them"), QStringLiteral("Thêm"), 1380);
    Cmd_Dy = commandButton(Frame2, QStringLiteral("Cmd_Dy"), QStringLiteral("Đồng ý"), 1815);
    Cmd_VH = commandButton(Frame2, QStringLiteral("Cmd_VH"), QStringLiteral("Vhình"), 2250);
    Cmd_Huy = commandButton(Frame2, QStringLiteral("Cmd_Huy"), QStringLiteral("Huỷ bỏ"), 2685);
    Command1 = commandButton(Frame2, QStringLiteral("Command1"), QStringLiteral("Sửa"), 3120);
    Cmd_Xoa = commandButton(Frame2, QStringLiteral("Cmd_Xoa"), QStringLiteral("Xoá"), 3555);
    Command6 = commandButton(Frame2, QStringLiteral("Command6"), QStringLiteral("Tìm"), 3990);
    Command7 = commandButton(Frame2, QStringLiteral("Command7"), QStringLiteral("InFo"), 4425);
    Cmd_NhapDe = commandButton(Frame2, QStringLiteral("Cmd_NhapDe"), QStringLiteral("Nhập đề..."), 4905);
    Cmd_XuatDe = commandButton(Frame2, QStringLiteral("Cmd_XuatDe"), QStringLiteral("Xuất đề..."), 5340);

    // Binds a button to its command. Going through one helper gives each command the same
    // surroundings: it runs inside Trap, and the workspace's captions are hidden first.
    const auto on = [this](QPushButton *button, void (Frm_KiemTra::*command)()) {
        connect(button, &QPushButton::clicked, this, [this, command] {
            Trap([&] {
                hideWorkspaceCaptions();
                (this->*command)();
            });
        });
    };
    on(Cmd_Them, &Frm_KiemTra::Cmd_Them_Click);
    on(Cmd_Dy, &Frm_KiemTra::Cmd_Dy_Click);
    on(Cmd_VH, &Frm_KiemTra::Cmd_VH_Click);
    on(Cmd_Huy, &Frm_KiemTra::Cmd_Huy_Click);
    on(Command1, &Frm_KiemTra::Command1_Click);
    on(Cmd_Xoa, &Frm_KiemTra::Cmd_Xoa_Click);
    on(Command6, &Frm_KiemTra::Command6_Click);
    on(Command7, &Frm_KiemTra::Command7_Click);
    on(Cmd_NhapDe, &Frm_KiemTra::Cmd_NhapDe_Click);
    on(Cmd_XuatDe, &Frm_KiemTra::Cmd_XuatDe_Click);

    // The column needs more height than the design gives: 90 + 5760 + 90 is 5940 twips against
    // 5220, so 5940 is used. The panels and Frame2 must exist by now, as resizeEvent moves and
    // scales them.
    Twips::resize(this, DesignWidth, std::max(DesignHeight, 90 + ColumnHeight + 90));
    showPanel(TestKind::Choose);
    // Comes last because load disables buttons and fills mark boxes that are created above.
    Trap([&] { load(nodeEditMode); });
}

// Sets the state that depends on the node editor's mode. The four commands that need an open or
// found test start disabled; in a mode other than 4 or 8 it stops there, leaving the search off
// and the marks unread. When the frame has no row yet, the mark boxes stay empty.
void Frm_KiemTra::load(qint16 nodeEditMode)
{
    BuildTestQueries();
    for (QPushButton *b : {Command1, Command6, Cmd_Huy, Cmd_Xoa})
        b->setEnabled(false);
    // Kept in a member because setIdle needs it again to decide whether the search comes back on
    // after an add or a cancel.
    m_frameSearchable = nodeEditMode == 4 || nodeEditMode == 8;
    if (!m_frameSearchable)
        return;
    Command6->setEnabled(true);
    RecordCursor cursor;
    if (const auto row = ReadFrameRow(cursor, AppState.DatabaseName, m_codes)) {
        Text1->setText(markText(row->passMark));
        Text11->setText(markText(row->coefficient));
    }
}

TestPanel *Frm_KiemTra::panel(TestKind kind) const
{
    switch (kind) {
    case TestKind::Match34:
        return Frame_GD34;
    case TestKind::Match45:
        return Frame_GD45;
    case TestKind::Choose:
        break;
    }
    // Choose leaves the switch by its break and is answered here, so the method never returns
    // null.
    return Frame_CD1n;
}

// Slot numbers run across the kinds, so each panel is asked in turn and the first that knows the
// slot answers. The result is null when none does.
QCheckBox *Frm_KiemTra::pictureBox(int slot) const
{
    for (TestKind kind : AllTestKinds) {
        if (QCheckBox *box = panel(kind)->pictureBox(slot))
            return box;
    }
    return nullptr;
}

ImageView *Frm_KiemTra::pictureView(int slot) const
{
    for (TestKind kind : AllTestKinds) {
        if (ImageView *view = panel(kind)->pictureView(slot))
            return view;
    }
    return nullptr;
}

void Frm_KiemTra::showPanel(TestKind kind)
{
    for (TestKind k : AllTestKinds)
        panel(k)->setVisible(k == kind);
}

// Resets the editor to the choose-correct kind. The mark boxes, the confirm, rewrite and delete
// buttons and that panel's inputs go off; Cmd_Them_Click or FindTest turns on what its own step
// needs.
void Frm_KiemTra::Open()
{
    AppState.TestEditorOpen = 1;
    AppState.TestKind = qint16(TestKind::Choose);
    m_kind = TestKind::Choose;
    emit kindSelected(int(TestKind::Choose));
    showPanel(TestKind::Choose);
    for (QWidget *w : {static_cast<QWidget *>(Cmd_Dy), static_cast<QWidget *>(Cmd_Xoa),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(Text1),
                       static_cast<QWidget *>(Text11)})
        w->setEnabled(false);
    SetChooseInputsEnabled(false);
    // Inside the workspace the parent is the MDI frame, and it is the frame that has to be
    // maximized; a window standing alone maximizes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->showMaximized();
    else
        showMaximized();
}

// Leaves the chosen panel's inputs off and no row current. A caller that wants to edit, such as
// FindTest by way of loadPanel, must therefore enable both after this call.
void Frm_KiemTra::ChooseKind(TestKind kind)
{
    showPanel(kind);
    panel(kind)->setInputsEnabled(false);
    AppState.TestKind = qint16(kind);
    m_kind = kind;
    // The test a search brought back belongs to the panel it was shown in.
    setCurrentRow(false);
}

double Frm_KiemTra::PassMarkValue() const
{
    return Numbers::BoxNumber(Text1->text(), Label1->text());
}

double Frm_KiemTra::CoefficientValue() const
{
    return Numbers::BoxNumber(Text11->text(), Label33->text());
}

// Rewrite and delete go on and off together, since both act on the row Data_KT stands on. Turn
// them off before that cursor is used for anything else.
void Frm_KiemTra::setCurrentRow(bool current)
{
    Command1->setEnabled(current);
    Cmd_Xoa->setEnabled(current);
}

void Frm_KiemTra::SetChooseInputsEnabled(bool enabled)
{
    Frame_CD1n->setInputsEnabled(enabled);
}

void Frm_KiemTra::SetMatch34InputsEnabled(bool enabled)
{
    Frame_GD34->setInputsEnabled(enabled);
}

void Frm_KiemTra::SetMatch45InputsEnabled(bool enabled)
{
    Frame_GD45->setInputsEnabled(enabled);
}

void Frm_KiemTra::ShowGD34()
{
    Frame_GD34->showAll();
}

void Frm_KiemTra::ShowGD45()
{
    Frame_GD45->showAll();
}

void Frm_KiemTra::HideGD34(int Stt)
{
    Frame_GD34->hideAllBut(Stt);
}

void Frm_KiemTra::HideGD45(int Stt)
{
    Frame_GD45->hideAllBut(Stt);
}

void Frm_KiemTra::KhoiTaoControl1n()
{
    Frame_CD1n->empty();
}

void Frm_KiemTra::KhoiTaoControl34()
{
    Frame_GD34->empty();
}

void Frm_KiemTra::KhoiTaoControl45()
{
    Frame_GD45->empty();
}

void Frm_KiemTra::hideWorkspaceCaptions()
{
    // The workspace is looked up by name at each call, so the editor also works when no such
    // window is found.
    if (QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"))) {
        HideHoverCaption(workspace, QStringLiteral("Label7"));
        HideHoverCaption(workspace, QStringLiteral("Label6"));
    }
}

void Frm_KiemTra::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panels take the room the command column leaves, keeping their shape.
    const double across = double(Twips::fromPixels(width()) - DesignWidth + PanelWidth) / PanelWidth;
    // At the design size both ratios are 1. A window of 17775 by 7770 twips gives 2 across and 1.5
    // down, and the smaller, 1.5, is used so that the panels fit both ways; below the design size
    // the scale stays at 1.
    const double down = double(Twips::fromPixels(height()) - DesignHeight + PanelHeight) / PanelHeight;
    const double scale = std::max(1.0, std::min(across, down));
    for (TestKind kind : AllTestKinds)
        panel(kind)->setScale(scale);
    // The panels are scaled first because their new right edge is read here. QRect::right() is the
    // last pixel inside, hence the 1; the gap of 30 twips matches the design, where the panels end
    // at 8160 and the column starts at 8190.
    Frame2->move(Frame_CD1n->geometry().right() + 1 + Twips::toPixels(30), Frame2->y());
}

bool Frm_KiemTra::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only looks on: the event goes to the base class and then to its widget as usual.
    if (event->type() == QEvent::MouseMove)
        hideWorkspaceCaptions();
    return QWidget::eventFilter(watched, event);
}

void Frm_KiemTra::closeEvent(QCloseEvent *event)
{
    // Once closing has been accepted, a further close event passes without asking the question
    // again.
    if (m_closed) {
        event->accept();
        return;
    }
    // The window stays for "Huỷ" and when its marks cannot be read or written.
    if (AppState.WorkspaceClosing == 0
        && !ChildMayClose(
            QStringLiteral(" Bạn có cất (với liều tạo mới) sửa (với liều đang sửa) hệ số + điểm đạt không ?"), m_codes,
            [this] {
                // The boxes are read only when ChildMayClose calls this function, and only the two
                // marks of the frame's row are set.
                FrameWrite marks;
                marks.passMark = PassMarkValue();
                marks.coefficient = CoefficientValue();
                return marks;
            })) {
        event->ignore();
        return;
    }
    // Reached only when the close is agreed or the workspace is closing, so a refused close leaves
    // the editor marked as open.
    m_closed = true;
    AppState.TestEditorOpen = 0;
    event->accept();
}
