/*
 * Shows a picture view that follows the size of its window. Each resize converts the window's
 * pixels to twips and passes them through ImageViewSize(); the view's position stays fixed. The
 * close button is a child of the view, so it lies over the picture.
 */
#include "Frm_MCML.h"

#include "ErrorTrap.h"
#include "ImageView.h"
#include "Twips.h"

#include <QPushButton>
#include <algorithm>

Frm_MCML::Frm_MCML(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      IEd_MCML(new ImageView(this)), Cmd_Dong(new QPushButton(QStringLiteral("Đóng lại"), IEd_MCML))
{
    setObjectName(QStringLiteral("Frm_MCML"));
    IEd_MCML->setObjectName(QStringLiteral("IEd_MCML"));
    Cmd_Dong->setObjectName(QStringLiteral("Cmd_Dong"));
    IEd_MCML->placeTwips(30, 60, 6510, 3650);
    Cmd_Dong->move(Twips::point(90, 120));
    Cmd_Dong->adjustSize();
    connect(Cmd_Dong, &QPushButton::clicked, this, [this] { Trap([&] { Cmd_Dong_Click(); }); });
    Twips::resize(this, 6690, 4140);
}

// Takes off the margins of the initial layout: a window of 6690 x 4140 gives 6510 x 3650, the size
// set in the constructor.
QSize Frm_MCML::ImageViewSize(QSize windowTwips)
{
    // A window made very small keeps an empty view rather than a negative one.
    return {std::max(0, windowTwips.width() - 180), std::max(0, windowTwips.height() - 490)};
}

void Frm_MCML::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Trap([&] {
        const QSize view = ImageViewSize({Twips::fromPixels(width()), Twips::fromPixels(height())});
        IEd_MCML->setWidthTwips(view.width());
        IEd_MCML->setHeightTwips(view.height());
    });
}

void Frm_MCML::Cmd_Dong_Click()
{
    IEd_MCML->clearDisplay();
    close();
}
