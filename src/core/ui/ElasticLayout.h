#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// How a control shares in the room that a window has beyond its design size:
// the fractions of the extra width and height by which it moves right and down,
// and by which it grows wider and taller. At the design size every control
// stands where its design puts it.
struct Stretch {
    double moveX = 0;
    double growX = 0;
    double moveY = 0;
    double growY = 0;

    // Column `index` of `count` side by side, each getting an equal share of the
    // extra width (the gaps between them stay as designed).
    static Stretch column(int index, int count, double moveY = 0, double growY = 0)
    {
        return {double(index) / count, 1.0 / count, moveY, growY};
    }
    // Grows with the whole extra width and/or height.
    static Stretch grow(double growX, double growY) { return {0, growX, 0, growY}; }
    // Moves with the whole extra width and/or height, keeping its size.
    static Stretch move(double moveX, double moveY) { return {moveX, 0, moveY, 0}; }
};

// Places a window's controls from their design rectangles in twips, and again
// whenever the window is resized: a window larger than its design size gives
// the extra room to the controls by their shares (lists, grids and text boxes
// grow; what stands beside or below them moves). A window smaller than its
// design size keeps the design places. The layout belongs to the window.
class ElasticLayout : public QObject {
    Q_OBJECT
public:
    // `designWidth` and `designHeight`: the window's design size in twips.
    ElasticLayout(QWidget *window, int designWidth, int designHeight);

    // Places a control at its design rectangle (twips) now and on every resize.
    void place(QWidget *control, int left, int top, int width, int height, Stretch stretch = {});

    QWidget *window() const { return m_window; }

    // Places every control for the window's present size.
    void apply();

    // A design rectangle (pixels) placed for the extra room (pixels) of a window.
    static QRect placed(const QRect &design, const Stretch &stretch, const QSize &extra);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's room beyond its design size, never less than none.
    QSize extraRoom() const;

    struct Item {
        QPointer<QWidget> control;
        QRect design;
        Stretch stretch;
    };
    QWidget *m_window;
    QSize m_design;
    QList<Item> m_items;
};
