#pragma once

#include <QList>
#include <QRect>

class QWidget;
class ScaledLayout;

// The enlarge-to-read rule of the test windows, on design places (twips): a
// control at its normal width is enlarged to `enlarged`; at any other width it
// goes back to `home`. Whether the window shows its design larger does not
// change the rule: the widths compared are the design's.
struct EnlargeStep {
    QRect place;
    bool enlarged = false;
};
EnlargeStep NextEnlargeStep(const QRect &now, int normalWidth, const QRect &home, const QRect &enlarged);

// Enlarges or restores a control placed by the layout; an enlarged control
// lies above the others, which are hidden until it is restored.
void ToggleEnlarged(ScaledLayout &layout, QWidget *control, int normalWidth, const QRect &home,
                    const QRect &enlarged, const QList<QWidget *> &others);
