/*
 * Remembers each control's design rectangle in pixels and computes its geometry afresh from that,
 * so rounding does not add up over many resizes. A filter on the window calls apply(), which hands
 * the present extra room to placed() for each control.
 */
#include "ElasticLayout.h"

#include "Twips.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

ElasticLayout::ElasticLayout(QWidget *window, int designWidth, int designHeight)
    : QObject(window), m_window(window), m_design(Twips::size(designWidth, designHeight))
{
    window->installEventFilter(this);
}

void ElasticLayout::place(QWidget *control, int left, int top, int width, int height, Stretch stretch)
{
    m_items.append({control, Twips::rect(left, top, width, height), stretch});
    control->setGeometry(placed(m_items.last().design, stretch, extraRoom()));
}

QSize ElasticLayout::extraRoom() const
{
    return {std::max(0, m_window->width() - m_design.width()), std::max(0, m_window->height() - m_design.height())};
}

QRect ElasticLayout::placed(const QRect &design, const Stretch &stretch, const QSize &extra)
{
    // Both edges are rounded from the same fractions, so that controls side by
    // side keep their designed gaps exactly.
    const auto share = [](int room, double fraction) { return int(std::lround(room * fraction)); };
    // With 101 extra pixels and two equal columns, the right edge of the first and the left edge
    // of the second both move by lround(50.5) = 51, so the gap holds.
    const int left = design.left() + share(extra.width(), stretch.moveX);
    const int right = design.left() + design.width() + share(extra.width(), stretch.moveX + stretch.growX);
    const int top = design.top() + share(extra.height(), stretch.moveY);
    const int bottom = design.top() + design.height() + share(extra.height(), stretch.moveY + stretch.growY);
    return {left, top, right - left, bottom - top};
}

void ElasticLayout::apply()
{
    const QSize extra = extraRoom();
    for (const Item &item : std::as_const(m_items)) {
        // Null once the control has been deleted; its item is then passed over.
        if (item.control)
            item.control->setGeometry(placed(item.design, item.stretch, extra));
    }
}

bool ElasticLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
