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
    bool committed = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto *e = static_cast<QInputMethodEvent *>(event);
            target = watched;
            preedit = e->preeditString();
            if (!e->commitString().isEmpty()) {
                committed = true;
                if (waiting)
                    waiting->quit();
            }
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
    const QPointer<QObject> target = w->target;
    const QString word = w->preedit;
    // Ending the composition makes the input method hand the word over: fcitx5
    // does so at once, IBus a moment later over D-Bus. (Qt's commit() would have
    // fcitx5 hand it over twice.)
    w->committed = false;
    QGuiApplication::inputMethod()->reset();
    if (!w->committed) {
        // Only the input method's answer is awaited here, never the user.
        QEventLoop loop;
        w->waiting = &loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        w->waiting = nullptr;
    }
    if (!w->committed && target) {
        QInputMethodEvent commit;
        commit.setCommitString(word);
        QCoreApplication::sendEvent(target, &commit);
    }
}

} // namespace InputComposition
