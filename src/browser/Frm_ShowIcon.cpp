#include "Frm_ShowIcon.h"

#include "ErrorTrap.h"
#include "Helpers.h"
#include "ImageView.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {

// The window's own background picture: a soft diagonal shading behind the icon.
QImage BackgroundPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, QColor(0xE8, 0xF1, 0xFA));
    shade.setColorAt(1, QColor(0xB7, 0xCE, 0xE8));
    painter.fillRect(picture.rect(), shade);
    return picture;
}

} // namespace

Frm_ShowIcon::Frm_ShowIcon(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ImgShow(new ImageView(this)),
      Command1(new QPushButton(QStringLiteral("Đóng"), this))
{
    setObjectName(QStringLiteral("Frm_ShowIcon"));
    ImgShow->setObjectName(QStringLiteral("ImgShow"));
    Command1->setObjectName(QStringLiteral("Command1"));
    setFixedSize(Twips::size(6060, 3720));
    // Needs the fixed size set just above: taken earlier, size() would still be the widget's
    // default and the shading would span the wrong area.
    m_background = BackgroundPicture(size());
    ImgShow->placeTwips(90, 120, 5880, 2775);
    Command1->setGeometry(Twips::rect(4710, 3150, 1215, 375));
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });
}

void Frm_ShowIcon::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_background);
}

void Frm_ShowIcon::setVisible(bool visible)
{
    // Placed before it shows: whoever asks where it is (a screen reader, a
    // click) from the first moment finds it where it is drawn.
    if (visible && !isVisible())
        Trap([&] { CenterForm(this); });
    QWidget::setVisible(visible);
}

void Frm_ShowIcon::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the viewer as its button does.
    if (event->key() == Qt::Key_Escape) {
        Trap([&] { Command1_Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_ShowIcon::Command1_Click()
{
    // close() only hides the window unless it is set to be deleted on closing, so the picture is
    // dropped first and cannot reappear at the next showing.
    ImgShow->clearDisplay();
    close();
}
