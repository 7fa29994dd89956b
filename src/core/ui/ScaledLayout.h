#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// How a control of a scaled design takes the scale: content (pictures, rich
// texts, frames) grows both ways; a one-line control (a button, a line box)
// grows only wider, so its text keeps the line it was designed for.
enum class ScaledGrowth { Both, Across };

// Places a window's controls from their design places in twips, all multiplied
// by one scale: a window larger than its design size shows its design larger,
// keeping its shape (the scale is the smaller of the two ways the window is
// larger, never less than 1). Every place the window's rules use (where a
// control is moved to, what it is enlarged to) stays a design place in twips;
// the layout turns it into pixels for the present scale, now and on every
// resize. The layout belongs to the window.
class ScaledLayout : public QObject {
    Q_OBJECT
public:
    // `designWidth` and `designHeight`: the window's design size in twips.
    ScaledLayout(QWidget *window, int designWidth, int designHeight);

    // Places a control at a design rectangle (twips), for the present scale and
    // on every resize.
    void place(QWidget *control, const QRect &design, ScaledGrowth growth = ScaledGrowth::Both);
    // Puts a control's top-left corner at a design point (twips). A placed
    // control keeps its design size; any other (a label sized to its text)
    // keeps its own size.
    void move(QWidget *control, QPoint design);
    // The control's design place (twips); a control moved only has an empty size.
    QRect designPlace(QWidget *control) const;

    double scale() const { return m_scale; }
    // A point in twips measured on the scaled window, read back as a design point.
    QPoint designPoint(QPoint scaledTwips) const { return designPoint(scaledTwips, m_scale); }

    // Places every control for the window's present size.
    void apply();

    // The scale of a design (pixels) shown in a window of `room` (pixels).
    static double scaleFor(QSize room, QSize design);
    // A design rectangle (twips) in pixels at a scale. An empty design size
    // gives an empty size: the control is only moved.
    static QRect placed(const QRect &design, double scale, ScaledGrowth growth);
    static QPoint designPoint(QPoint scaledTwips, double scale);
    // Sets a control's geometry (or, for an empty design size, its position)
    // from its design place at a scale.
    static void put(QWidget *control, const QRect &design, double scale, ScaledGrowth growth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QPointer<QWidget> control;
        QRect design;
        ScaledGrowth growth = ScaledGrowth::Both;
    };
    void apply(const Item &item) const;

    QWidget *m_window;
    QSize m_design;
    double m_scale = 1;
    QHash<QWidget *, Item> m_items;
};
