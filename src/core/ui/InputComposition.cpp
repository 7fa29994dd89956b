#include "InputComposition.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTimer>

namespace {

// What the input method composes now, and where.
class CompositionWatch : public QObject {
public:
    QPointer<QObject> target;
    QString preedit;
    QEventLoop *waiting = nullptr; // the wait for the input method's answer, while it lasts

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto *e = static_cast<QInputMethodEvent *>(event);
            target = watched;
            preedit = e->preeditString();
            if (preedit.isEmpty() && waiting)
                waiting->quit();
        }
        return false;
    }
};

CompositionWatch *&theWatch()
{
    static CompositionWatch *watch = nullptr;
    return watch;
}

} // namespace

namespace InputComposition {

void watch()
{
    if (theWatch() || !QCoreApplication::instance())
        return;
    theWatch() = new CompositionWatch;
    theWatch()->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(theWatch());
}

void commitPending()
{
    CompositionWatch *w = theWatch();
    if (!w || w->preedit.isEmpty() || !w->target || w->target != QGuiApplication::focusObject())
        return;
    QGuiApplication::inputMethod()->commit();
    if (!w->preedit.isEmpty()) {
        // Only the input method's answer is awaited here, never the user.
        QEventLoop loop;
        w->waiting = &loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        w->waiting = nullptr;
    }
    if (!w->preedit.isEmpty() && w->target) {
        QInputMethodEvent commit;
        commit.setCommitString(w->preedit);
        QCoreApplication::sendEvent(w->target, &commit);
        QGuiApplication::inputMethod()->reset();
    }
}

} // namespace InputComposition
