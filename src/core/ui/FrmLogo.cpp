/*
 * Paints a splash picture in code, a vertical gradient with two lines of text, and shows it in one
 * label that fills a frameless window kept on top. The window gets its size first, because the
 * label and the picture both take theirs from it. Centring comes last, once the size it measures
 * is fixed.
 */
#include "FrmLogo.h"

#include "ErrorTrap.h"
#include "Helpers.h"
#include "Twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap splashPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x8f, 0xb8, 0xe8));
    p.fillRect(picture.rect(), g);
    p.setPen(Qt::white);
    QFont title(QStringLiteral(".VnTimeH"));
    title.setPixelSize(size.height() / 9);
    title.setBold(true);
    p.setFont(title);
    // Cutting a quarter off the bottom lifts the centred title: at height 240 it centres on 90,
    // and the second text, whose area starts at 80, on 160.
    p.drawText(picture.rect().adjusted(0, 0, 0, -size.height() / 4), Qt::AlignCenter,
               QStringLiteral("DẠY HỌC CHƯƠNG TRÌNH HOÁ"));
    QFont sub(QStringLiteral(".VnTime"));
    sub.setPixelSize(size.height() / 16);
    p.setFont(sub);
    p.drawText(picture.rect().adjusted(0, size.height() / 3, 0, 0), Qt::AlignCenter,
               QStringLiteral("Soạn bài - Học tập - Kiểm tra - Bảng điểm"));
    return picture;
}

} // namespace

FrmLogo::FrmLogo(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmLogo"));
    Twips::resize(this, 6315, 3795);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(rect());
    picture->setPixmap(splashPicture(size()));
    Trap([this] { CenterForm(this); });
}
