/*
 * Arranges the visible sub-windows. Tiling and icon placement take their windows from shown(), get
 * one rectangle per window from WindowArrangement and apply them by index; cascading is left to
 * QMdiArea.
 */
#include "MDISoanBai.h"

#include "WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The four arrangements of the workspace's child windows.

namespace {

QList<QMdiSubWindow *> shown(const QMdiArea *area, bool minimised)
{
    QList<QMdiSubWindow *> out;
    for (QMdiSubWindow *w : area->subWindowList())
        if (w->isVisible() && w->isMinimized() == minimised)
            out << w;
    return out;
}

void tile(QMdiArea *area, Qt::Orientation stacking)
{
    const QList<QMdiSubWindow *> windows = shown(area, false);
    // A maximised window is restored first, so that it can take the geometry of its tile.
    for (QMdiSubWindow *w : windows)
        if (w->isMaximized())
            w->showNormal();
    const QList<QRect> places = WindowArrangement::Tile(area->viewport()->size(), int(windows.size()), stacking);
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(places[i]);
}

} // namespace

void MDISoanBai::cascade()
{
    m_area->cascadeSubWindows();
}

void MDISoanBai::tileHorizontally()
{
    // The argument is the direction of stacking: windows one above the other are stacked
    // vertically, hence Qt::Vertical here.
    tile(m_area, Qt::Vertical);
}

void MDISoanBai::tileVertically()
{
    tile(m_area, Qt::Horizontal);
}

void MDISoanBai::arrangeIcons()
{
    const QList<QMdiSubWindow *> icons = shown(m_area, true);
    if (icons.isEmpty())
        return;
    // The first icon's size stands for all of them; icons are moved, not resized.
    const QList<QRect> places =
        WindowArrangement::Icons(m_area->viewport()->size(), icons.first()->size(), int(icons.size()));
    for (qsizetype i = 0; i < icons.size(); ++i)
        icons[i]->move(places[i].topLeft());
}
