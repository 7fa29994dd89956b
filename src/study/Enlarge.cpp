/*
 * Flips a control between its home place and an enlarged one, judging by its present design width
 * alone. No flag is stored, so the enlarged width must differ from the normal one.
 */
#include "Enlarge.h"

#include "ScaledLayout.h"

#include <QWidget>

EnlargeStep NextEnlargeStep(const QRect &now, int normalWidth, const QRect &home, const QRect &enlarged)
{
    if (now.width() == normalWidth)
        return {enlarged, true};
    return {home, false};
}

void ToggleEnlarged(ScaledLayout &layout, QWidget *control, int normalWidth, const QRect &home,
                    const QRect &enlarged, const QList<QWidget *> &others)
{
    const EnlargeStep step = NextEnlargeStep(layout.designPlace(control), normalWidth, home, enlarged);
    layout.place(control, step.place);
    if (step.enlarged)
        control->raise();
    for (QWidget *other : others)
        other->setVisible(!step.enlarged);
}
