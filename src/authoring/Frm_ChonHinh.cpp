/*
 * A fixed-size dialog over the test editor that sets or removes the picture of one slot. The slot
 * number is read from AppState.PictureSlot at each button click, not when the dialog is built, so
 * it has to be right by then. Agreeing stores the chosen path as the slot's held path and shows it
 * in the editor's view; cancelling unticks the slot's box and empties both view and path. Both
 * buttons finish with close(), which closeEvent lets through.
 */
#include "Frm_ChonHinh.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FolderBrowser.h"
#include "Frm_KiemTra.h"
#include "Helpers.h"
#include "ImageView.h"
#include "Messages.h"
#include "TestPictureSlots.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Customising the window hints and asking only for a title leaves the title bar without a close
// button, in keeping with closeEvent. The editor is the Qt parent and so deletes the dialog with
// itself.
Frm_ChonHinh::Frm_ChonHinh(Frm_KiemTra &editor)
    : QWidget(&editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_editor(&editor)
{
    setObjectName(QStringLiteral("Frm_ChonHinh"));
    setWindowTitle(QStringLiteral("Chọn hình"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    Twips::resize(this, 6495, 4140);
    // Has to follow the resize, as it freezes whatever size the window has at this moment.
    setFixedSize(size());

    Label1 = new QLabel(QStringLiteral("Tên File"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Twips::toPixels(210), Twips::toPixels(150));
    Label2 = new QLabel(QStringLiteral("Thư mục"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(Twips::toPixels(2070), Twips::toPixels(150));
    Browser = new FolderBrowser(this, FolderBrowserNames{}, AppState.AppPath);
    // These members are shortcuts to the browser's own controls. The two labels are made earlier
    // because their texts serve as accessible names below.
    Text_FileName = Browser->fileNameBox();
    File = Browser->fileList();
    Dir = Browser->folderList();
    Drive = Browser->driveList();
    Text_FileName->setAccessibleName(Label1->text());
    File->setAccessibleName(QStringLiteral("Các tệp hình"));
    Dir->setAccessibleName(Label2->text());
    Drive->setAccessibleName(QStringLiteral("Ổ đĩa"));
    Twips::place(Text_FileName, 210, 390, 1755, 315);
    Twips::place(File, 210, 780, 1755, 2790);
    Twips::place(Dir, 2070, 420, 2715, 2730);
    Twips::place(Drive, 2070, 3210, 2715, 315);

    Command1 = new QPushButton(QStringLiteral("Đồng ý"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Twips::place(Command1, 5100, 420, 1005, 375);
    Command2 = new QPushButton(QStringLiteral("Huỷ bỏ"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Twips::place(Command2, 5100, 870, 1005, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Trap([&] { Command2_Click(); }); });

    CenterForm(this);
}

void Frm_ChonHinh::Command1_Click()
{
    const int slot = AppState.PictureSlot;
    // A reference to the slot's own path, so the assignment below stores the choice at once. An
    // empty choice therefore empties the slot too, and the dialog stays open after the notice.
    QString &held = HeldPicturePath(slot);
    held = Browser->chosenPath();
    if (held.isEmpty()) {
        Messages::notice(QStringLiteral("Bạn chưa chọn hình cho baì kiểm tra !"));
        return;
    }
    // With the editor gone or no view for this slot, the path stays stored and the dialog simply
    // closes.
    if (ImageView *view = m_editor ? m_editor->pictureView(slot) : nullptr) {
        // Shown at once from where it was chosen; it is copied into the
        // program's folder when the test is stored.
        view->setImage(held);
        try {
            view->display();
        } catch (const AppError &e) {
            // Only a missing file lets the dialog close; any other failure (an
            // unreadable picture) is the error box, and the dialog stays.
            if (e.number() != ErrorNumber::FileNotFound)
                throw;
            ShowMissingFile(e.description(), FileNameOf(held).trimmed());
        }
    }
    close();
}

void Frm_ChonHinh::Command2_Click()
{
    const int slot = AppState.PictureSlot;
    if (m_editor) {
        if (QCheckBox *box = m_editor->pictureBox(slot))
            box->setChecked(false);
        if (ImageView *view = m_editor->pictureView(slot))
            view->clearDisplay();
    }
    // Outside the editor check, so the held path is dropped even when the editor no longer exists.
    HeldPicturePath(slot).clear();
    close();
}

void Frm_ChonHinh::closeEvent(QCloseEvent *event)
{
    // Qt marks a close as spontaneous when it comes from the window system, such as Alt+F4. The
    // buttons' own close() call is not, and passes.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}
