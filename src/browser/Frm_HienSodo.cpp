/*
 * Shows one picture in a maximised window, scaled down when it does not fit. loadPicture() keeps
 * the full-size image in m_picture, and showPicture() makes the displayed pixmap from it, both
 * after loading and on each resize. Scaling always starts from that original, so repeated resizing
 * does not blur the picture further.
 */
#include "Frm_HienSodo.h"

#include "AccessibleNames.h"
#include "ElasticLayout.h"
#include "ErrorTrap.h"
#include "ImageView.h"
#include "Twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

Frm_HienSodo::Frm_HienSodo(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Image_Sodo(new QLabel(this)), Cmd_Exit_Image(new QPushButton(QStringLiteral("Thoát"), this))
{
    setObjectName(QStringLiteral("Frm_HienSodo"));
    Image_Sodo->setObjectName(QStringLiteral("Image_Sodo"));
    Cmd_Exit_Image->setObjectName(QStringLiteral("Cmd_Exit_Image"));
    setWindowTitle(QStringLiteral("Sơ đồ"));
    setBackgroundRole(QPalette::Window);
    // Opened maximised: the picture gets the room, the button stays at its corner.
    Twips::resize(this, 9900, 7200);
    auto *layout = new ElasticLayout(this, 9900, 7200);
    layout->place(Image_Sodo, 480, 60, 6015, 6525, Stretch::grow(1, 1));
    Image_Sodo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->place(Cmd_Exit_Image, 8430, 6330, 1215, 375, Stretch::move(1, 1));
    NameControls(this);
    connect(Cmd_Exit_Image, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Exit_Image_Click(); }); });
    setWindowState(Qt::WindowMaximized);
}

void Frm_HienSodo::loadPicture(const QString &fileName)
{
    m_picture = ImageView::loadPicture(fileName);
    showPicture();
}

void Frm_HienSodo::showPicture()
{
    if (m_picture.isNull()) {
        Image_Sodo->clear();
        return;
    }
    // The whole picture is shown: one larger than the view is scaled down,
    // keeping its proportions.
    QSize size = m_picture.size();
    // Never enlarges: in a 400 x 400 view an 800 x 600 picture becomes 400 x 300, while a 200 x
    // 100 one keeps its size.
    if (size.width() > Image_Sodo->width() || size.height() > Image_Sodo->height())
        size = size.scaled(Image_Sodo->size(), Qt::KeepAspectRatio);
    Image_Sodo->setPixmap(QPixmap::fromImage(
        size == m_picture.size() ? m_picture : m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Also fits a picture loaded before the window got its final size.
void Frm_HienSodo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Trap([&] { showPicture(); });
}

void Frm_HienSodo::Cmd_Exit_Image_Click()
{
    m_picture = QImage();
    Image_Sodo->clear();
    close();
}
