/*
 * Shows one picture that follows the window's size, and hides the workspace captions when the
 * mouse moves over the window or the picture.
 */
#include "Frm_HienHinhHoc.h"

#include "ErrorTrap.h"
#include "ImageView.h"
#include "StudyCaptions.h"
#include "Twips.h"

#include <algorithm>

Frm_HienHinhHoc::Frm_HienHinhHoc(QWidget *parent) : QWidget(parent), IEd_Hinhhoc(new ImageView(this))
{
    setObjectName(QStringLiteral("Frm_HienHinhHoc"));
    IEd_Hinhhoc->setObjectName(QStringLiteral("IEd_Hinhhoc"));
    IEd_Hinhhoc->setAccessibleName(QStringLiteral("Hình của liều"));
    IEd_Hinhhoc->move(0, 0);
    setMouseTracking(true);
    connect(IEd_Hinhhoc, &ImageView::mouseMoved, this, [] { HideWorkspaceCaptions(false); });
    Twips::resize(this, 6690, 4140);
}

void Frm_HienHinhHoc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The view keeps 180 twips free across and 300 down. At the starting size of 6690 by 4140 it
    // becomes 6510 by 3840, subject to rounding to pixels.
    Trap([&] {
        // A window made very small keeps an empty view rather than a negative one.
        IEd_Hinhhoc->setWidthTwips(std::max(0, Twips::fromPixels(width()) - 180));
        IEd_Hinhhoc->setHeightTwips(std::max(0, Twips::fromPixels(height()) - 300));
    });
}

void Frm_HienHinhHoc::mouseMoveEvent(QMouseEvent *event)
{
    HideWorkspaceCaptions(false);
    QWidget::mouseMoveEvent(event);
}
