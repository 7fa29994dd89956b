#include "FrmSoanHinh.h"

#include "ChildClosing.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FolderBrowser.h"
#include "FrameRow.h"
#include "Helpers.h"
#include "ImageView.h"
#include "MDISoanBai.h"
#include "Messages.h"
#include "PaintProgram.h"
#include "ProgramFolderPicture.h"
#include "Store.h"
#include "Twips.h"
#include "Windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int designWidth = 9600;
constexpr int designHeight = 5400;

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The file name of a held path; a path without a folder is a file name already.
QString bareName(const QString &path)
{
    const QString name = FileNameOf(path);
    return name.isEmpty() ? path : name;
}

} // namespace

FrmSoanHinh::FrmSoanHinh(QWidget *parent) : QWidget(parent), m_codes(CurrentFrameCodes())
{
    setObjectName(QStringLiteral("FrmSoanHinh"));
    setWindowTitle(QStringLiteral("Soạn thảo hình một liều"));
    Twips::resize(this, designWidth, designHeight);
    setWindowState(Qt::WindowMaximized);

    Label1 = new QLabel(QStringLiteral("Hình của liều"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::place(Label1, 150, 120, 2400, 255);
    ImgEdit = new ImageView(this);
    ImgEdit->setObjectName(QStringLiteral("ImgEdit"));
    ImgEdit->setAccessibleName(QStringLiteral("Hình của liều"));

    // The file list starts in the program's folder (the current directory when unnamed).
    browser = new FolderBrowser(this, FolderBrowser::Names{}, AppState.AppPath);
    browser->fileNameBox()->setAccessibleName(QStringLiteral("Tên tệp hình"));
    browser->fileList()->setAccessibleName(QStringLiteral("Các tệp hình"));
    browser->folderList()->setAccessibleName(QStringLiteral("Thư mục"));
    browser->driveList()->setAccessibleName(QStringLiteral("Ổ đĩa"));

    SSC_ChonH = button(this, "SSC_ChonH", QStringLiteral("Chọn hình"));
    SSC_HChon = button(this, "SSC_HChon", QStringLiteral("Huỷ bỏ"));
    SSC_HP = button(this, "SSC_HP", QStringLiteral("Paint"));
    connect(SSC_ChonH, &QPushButton::clicked, this, [this] { Trap([this] { SSC_ChonH_Click(); }); });
    connect(SSC_HChon, &QPushButton::clicked, this, [this] { Trap([this] { SSC_HChon_Click(); }); });
    connect(SSC_HP, &QPushButton::clicked, this, [this] { Trap([this] { SSC_HP_Click(); }); });
    placeControls();
}

void FrmSoanHinh::displayPicture(const QString &path)
{
    TrapPicture(bareName(path), [&] {
        ImgEdit->setImage(path);
        ImgEdit->display();
    });
}

void FrmSoanHinh::showHeldPicture()
{
    if (AppState.FramePicturePath.isEmpty()) {
        ImgEdit->clearDisplay();
        return;
    }
    // Rows name pictures by a full path from the computer they were made on;
    // the picture itself is read from the program's folder by its file name.
    displayPicture(bareName(AppState.FramePicturePath));
}

void FrmSoanHinh::SSC_ChonH_Click()
{
    AppState.FramePicturePath = browser->chosenPath();
    if (AppState.FramePicturePath.isEmpty()) {
        ImgEdit->clearDisplay();
        return;
    }
    // The picture chosen is shown from where it is, so that a different file
    // of the same name in the program's folder is not shown in its place; it is
    // copied there when the frame is saved.
    displayPicture(AppState.FramePicturePath);
}

void FrmSoanHinh::SSC_HChon_Click()
{
    ImgEdit->clearDisplay();
    AppState.FramePicturePath.clear();
}

void FrmSoanHinh::SSC_HP_Click()
{
    PaintProgram::StartPaintProgram();
}

void FrmSoanHinh::closeEvent(QCloseEvent *event)
{
    if (AppState.WorkspaceClosing == 0
        && !ChildMayClose(QStringLiteral(" Bạn có cất (với liều tạo mới) hoặc sửa (với liều sửa) về hình không ?"),
                          m_codes, [] {
                              FrameWrite values;
                              values.picture = BringPictureIntoProgramFolder(AppState.FramePicturePath);
                              return values;
                          })) {
        event->ignore();
        return;
    }
    AppState.PictureEditorOpen = 0;
    event->setAccepted(AppState.ChildCloseCancel == 0);
}

void FrmSoanHinh::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void FrmSoanHinh::placeControls()
{
    // A window larger than its design gives the extra room to the picture; the
    // browser and the buttons keep to its right.
    const int extraWidth = std::max(0, Twips::fromPixels(width()) - designWidth);
    const int extraHeight = std::max(0, Twips::fromPixels(height()) - designHeight);
    ImgEdit->placeTwips(150, 420, 5475 + extraWidth, 4725 + extraHeight);
    Twips::place(browser->fileNameBox(), 5760 + extraWidth, 390, 1515, 345);
    Twips::place(browser->fileList(), 5760 + extraWidth, 780, 1515, 2400);
    Twips::place(browser->folderList(), 7380 + extraWidth, 360, 2085, 2505);
    Twips::place(browser->driveList(), 7380 + extraWidth, 2880, 2085, 315);
    Twips::place(SSC_ChonH, 6030 + extraWidth, 4110, 1005, 375);
    Twips::place(SSC_HChon, 7140 + extraWidth, 4110, 1005, 375);
    Twips::place(SSC_HP, 8250 + extraWidth, 4110, 1005, 375);
}
