/*
 * Carries one control at a time from start() to a drop target: the control stays in a guarded
 * pointer, and the drop data holds only its address as hex text. start() either runs a real drag
 * or hands the control to the driver, whose drop() sends enter and drop events straight to a
 * widget. Either way DropTarget's filter checks the data against the remembered control before it
 * reports a drop.
 */
#include "AutoDrag.h"

#include "Twips.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {

const QString kMimeType = QStringLiteral("application/x-dayhoc-control");

// The control being dragged. Drops carry a token, not a pointer, so that a drop
// from another program never names a control of ours.
QPointer<QWidget> &dragged()
{
    // Turns null if the control is deleted in mid-drag; sourceOf() then answers nullptr.
    static QPointer<QWidget> source;
    return source;
}

AutoDrag::Driver &driver()
{
    static AutoDrag::Driver d;
    return d;
}

} // namespace

namespace AutoDrag {

QMimeData *dataFor(QWidget *source)
{
    dragged() = source;
    auto *data = new QMimeData;
    data->setData(kMimeType, QByteArray::number(quintptr(source), 16));
    return data;
}

QWidget *sourceOf(const QMimeData *data)
{
    if (!data || !data->hasFormat(kMimeType) || !dragged())
        return nullptr;
    // Compared as text and never turned back into a pointer.
    if (data->data(kMimeType) != QByteArray::number(quintptr(dragged().data()), 16))
        return nullptr;
    return dragged();
}

void start(QWidget *source)
{
    if (driver()) {
        dragged() = source;
        driver()(source);
    } else {
        auto *drag = new QDrag(source);
        drag->setMimeData(dataFor(source));
        drag->exec(Qt::MoveAction);
    }
    // Cleared only once the blocking drag or the driver has returned, since sourceOf() needs it
    // until then.
    dragged() = nullptr;
}

void setDriver(Driver d)
{
    driver() = std::move(d);
}

void drop(QWidget *target, QPoint point)
{
    if (!dragged() || !target)
        return;
    QMimeData *data = dataFor(dragged());
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // As in a real drag, a target that refuses the enter event gets no drop.
    if (enter.isAccepted()) {
        QDropEvent event(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    delete data;
}

DropTarget::DropTarget(QWidget *target) : QObject(target), m_target(target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (sourceOf(e->mimeData())) {
            e->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (QWidget *source = sourceOf(e->mimeData())) {
            e->acceptProposedAction();
            const QPoint p = e->position().toPoint();
            emit dropped(source, QPoint(Twips::fromPixels(p.x()), Twips::fromPixels(p.y())));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace AutoDrag
