/*
 * Computes rectangles for arranged child windows from sizes alone, without touching a window.
 */
#include "WindowArrangement.h"

#include <algorithm>

namespace WindowArrangement {

QList<QRect> Tile(QSize area, int count, Qt::Orientation stacking)
{
    QList<QRect> out;
    if (count <= 0)
        return out;
    const bool above = stacking == Qt::Vertical;
    const int length = above ? area.height() : area.width();
    // A height of 100 for 3 windows gives bands of 33 at 0, 33 and 66, the last 34 high. With more
    // windows than pixels, bands stay 1 pixel and the last ones share the final pixel.
    const int band = std::max(1, length / count);
    for (int i = 0; i < count; ++i) {
        const int start = std::min(i * band, std::max(0, length - 1));
        const int size = i == count - 1 ? std::max(1, length - start) : band;
        out << (above ? QRect(0, start, area.width(), size) : QRect(start, 0, size, area.height()));
    }
    return out;
}

QList<QRect> Icons(QSize area, QSize icon, int count)
{
    QList<QRect> out;
    // An empty icon size must stop here, as the width divides below.
    if (count <= 0 || icon.isEmpty())
        return out;
    const int perRow = std::max(1, area.width() / icon.width());
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow;
        const int row = i / perRow;
        out << QRect(QPoint(column * icon.width(), area.height() - (row + 1) * icon.height()), icon);
    }
    return out;
}

} // namespace WindowArrangement
