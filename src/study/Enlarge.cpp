#include "Enlarge.h"

#include "Twips.h"

#include <QWidget>

void ToggleEnlarged(QWidget *control, int normalWidth, const QRect &home, const QRect &enlarged,
                    const QList<QWidget *> &others)
{
    const bool normal = control->width() == Twips::toPixels(normalWidth);
    const QRect place = normal ? enlarged : home;
    Twips::place(control, place.x(), place.y(), place.width(), place.height());
    if (normal)
        control->raise();
    for (QWidget *other : others)
        other->setVisible(!normal);
}
