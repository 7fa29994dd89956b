#pragma once

#include <QList>
#include <QRect>

class QWidget;

// The enlarge-to-read rule of the test windows: a control at its normal width
// is enlarged to `enlarged` and the others are hidden; at any other width it is
// put back at `home` and the others are shown again. Places are twips.
void ToggleEnlarged(QWidget *control, int normalWidth, const QRect &home, const QRect &enlarged,
                    const QList<QWidget *> &others);
