#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMimeData;
class QWidget;

// The automatic drag mode of the older controls: pressing the mouse on a control
// drags the control itself, and releasing the mouse is a drop on whatever control
// lies under the pointer, with the dragged control as the source (a plain click
// is a drop on the control itself).
namespace AutoDrag {

// Drags the control until the mouse is released (blocks like a modal loop).
void start(QWidget *source);

// Tests stand in for the user's hand: with a driver set, start() hands it the
// dragged control instead of dragging, and the driver drops it with drop().
using Driver = std::function<void(QWidget *source)>;
void setDriver(Driver driver);
// Drops the control being dragged on a target at a point in its pixels, as a
// release of the mouse there would.
void drop(QWidget *target, QPoint point);

// The control a drop carries, or nullptr for any other drop.
QWidget *sourceOf(const QMimeData *data);
// The drop data that names the control (what start() hands to the drag).
QMimeData *dataFor(QWidget *source);

// Makes a control a drop target: dropped() reports each drop of a dragged
// control, with the drop point in twips inside the target.
class DropTarget : public QObject {
    Q_OBJECT
public:
    explicit DropTarget(QWidget *target);

signals:
    void dropped(QWidget *source, QPoint pointTwips);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
};

} // namespace AutoDrag
