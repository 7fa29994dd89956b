#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the child windows of the workspace go when they are arranged: plain
// geometry over the client area's size, so the rules can be checked by tables.
namespace WindowArrangement {

// `count` windows sharing the whole area in equal bands: one above the other
// (Qt::Vertical, "tile horizontally") or side by side (Qt::Horizontal, "tile
// vertically"). The last band takes the pixels the division leaves over.
QList<QRect> Tile(QSize area, int count, Qt::Orientation stacking);

// Minimised windows of size `icon` lined up along the bottom edge from the
// left, a new row above when a row is full.
QList<QRect> Icons(QSize area, QSize icon, int count);

} // namespace WindowArrangement
