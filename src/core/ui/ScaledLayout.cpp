/*
 * Keeps the design place of each control in a hash and turns it into pixels whenever the window
 * changes size. place() and move() record a place and apply it at once with the present scale. A
 * resize reaches apply() through the event filter, which works out the scale anew and replays
 * every recorded place.
 */
#include "ScaledLayout.h"

#include "Twips.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

ScaledLayout::ScaledLayout(QWidget *window, int designWidth, int designHeight)
    : QObject(window), m_window(window), m_design(Twips::size(designWidth, designHeight))
{
    m_scale = scaleFor(window->size(), m_design);
    window->installEventFilter(this);
}

double ScaledLayout::scaleFor(QSize room, QSize design)
{
    if (design.isEmpty())
        return 1;
    // A design of 600 by 400 in a window of 900 by 500 gives 1.5 across and 1.25 down, so the
    // scale is 1.25.
    const double across = double(room.width()) / design.width();
    const double down = double(room.height()) / design.height();
    return std::max(1.0, std::min(across, down));
}

QRect ScaledLayout::placed(const QRect &design, double scale, ScaledGrowth growth)
{
    const auto px = [scale](int twips) { return Twips::toPixels(int(std::lround(twips * scale))); };
    if (design.width() == 0 && design.height() == 0)
        return {px(design.left()), px(design.top()), 0, 0};
    const int height = growth == ScaledGrowth::Both ? px(design.height()) : Twips::toPixels(design.height());
    return {px(design.left()), px(design.top()), px(design.width()), height};
}

QPoint ScaledLayout::designPoint(QPoint scaledTwips, double scale)
{
    return {int(std::lround(scaledTwips.x() / scale)), int(std::lround(scaledTwips.y() / scale))};
}

void ScaledLayout::put(QWidget *control, const QRect &design, double scale, ScaledGrowth growth)
{
    const QRect p = placed(design, scale, growth);
    // isEmpty() also holds when only one side is zero, so such a control is moved and keeps its
    // size.
    if (p.isEmpty())
        control->move(p.topLeft());
    else
        control->setGeometry(p);
}

void ScaledLayout::place(QWidget *control, const QRect &design, ScaledGrowth growth)
{
    Item &item = m_items[control];
    item = {control, design, growth};
    apply(item);
}

void ScaledLayout::move(QWidget *control, QPoint design)
{
    auto it = m_items.find(control);
    // The zero size recorded for an unknown control is what makes put() move it without resizing
    // it.
    if (it == m_items.end())
        it = m_items.insert(control, {control, QRect(design, QSize(0, 0)), ScaledGrowth::Both});
    else
        it->design.moveTopLeft(design);
    apply(*it);
}

QRect ScaledLayout::designPlace(QWidget *control) const
{
    return m_items.value(control).design;
}

void ScaledLayout::apply(const Item &item) const
{
    // The QPointer turns null when the control is destroyed; its entry stays in the hash and is
    // passed over here.
    if (item.control)
        put(item.control, item.design, m_scale, item.growth);
}

void ScaledLayout::apply()
{
    m_scale = scaleFor(m_window->size(), m_design);
    for (const Item &item : std::as_const(m_items))
        apply(item);
}

bool ScaledLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
