#include "InputComposition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// How long after a word was handed over the input method's second copy of it
// may still come: IBus answers over D-Bus within a few milliseconds.
constexpr int secondCopyWithin = 2000;

// What the input method composes now, and where; and the word last handed over
// on a click or a change of focus, which the input method may send once more.
class CompositionWatch : public QObject {
public:
    QPointer<QObject> target;
    QString preedit;
    QEventLoop *waiting = nullptr; // the wait for the input method's answer, while it lasts
    bool committed = false;
    QString committedText; // what the input method handed over last

    QString handedOver;
    QElapsedTimer handedAt;
    QString lastCommit; // the word the target's last event committed, when it ended a composition

    bool composing() const { return target && !preedit.isEmpty(); }

    void commitOnce()
    {
        if (!composing() || waiting)
            return;
        const QPointer<QObject> to = target;
        const QString word = preedit;
        if (to == QGuiApplication::focusObject()) {
            // The input method hands the word over itself, in its own final
            // form: fcitx5 at once, IBus a moment later over D-Bus. (Qt's
            // commit() hands over Qt's copy and then has the input method send
            // its own as well.)
            committed = false;
            QGuiApplication::inputMethod()->reset();
            if (!committed) {
                // Only the input method's answer is awaited here, never the user.
                QEventLoop loop;
                waiting = &loop;
                QTimer::singleShot(1000, &loop, &QEventLoop::quit);
                loop.exec(QEventLoop::ExcludeUserInputEvents);
                waiting = nullptr;
            }
            if (committed) {
                expectSecondCopy(committedText);
                return;
            }
        }
        // The input method cannot reach the box any more (its window has lost
        // the keyboard) or did not answer: the word goes in as it was shown.
        if (to) {
            QInputMethodEvent commit;
            commit.setCommitString(word);
            QCoreApplication::sendEvent(to, &commit);
        }
        QGuiApplication::inputMethod()->reset();
        expectSecondCopy(word);
    }

    void expectSecondCopy(const QString &word)
    {
        handedOver = word;
        handedAt.start();
    }

    bool isSecondCopy(const QInputMethodEvent *e) const
    {
        return !handedOver.isEmpty() && handedAt.elapsed() < secondCopyWithin && e->preeditString().isEmpty()
               && e->replacementLength() == 0 && e->commitString() == handedOver;
    }

    bool inputMethodEvent(QObject *watched, const QInputMethodEvent *e)
    {
        if (!waiting && isSecondCopy(e)) {
            handedOver.clear();
            return true;
        }
        const bool ended = composing() && watched == target && e->preeditString().isEmpty()
                           && e->commitString() == preedit;
        if (!e->preeditString().isEmpty())
            handedOver.clear(); // a new word: what comes next is typed
        lastCommit = ended ? e->commitString() : QString();
        target = watched;
        preedit = e->preeditString();
        if (!e->commitString().isEmpty()) {
            committed = true;
            committedText = e->commitString();
            if (waiting)
                waiting->quit();
        }
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            return inputMethodEvent(watched, static_cast<QInputMethodEvent *>(event));
        case QEvent::KeyPress:
            handedOver.clear();
            break;
        // A press reaches the window before any control under it: the word is
        // handed over there, before the press moves the keyboard or the cursor.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            commitOnce();
            break;
        case QEvent::FocusAboutToChange:
            // The keyboard leaves the window (another program, a window's title):
            // Qt commits its copy next, and the input method would send one more.
            if (watched->isWindowType())
                commitOnce();
            [[fallthrough]];
        case QEvent::FocusOut:
            // Qt has just handed over its copy of the word (a focus change in the
            // program): the input method's own copy is not typed.
            if (watched == target && !lastCommit.isEmpty()) {
                expectSecondCopy(lastCommit);
                lastCommit.clear();
            }
            break;
        default:
            break;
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
    QObject::connect(theWatch(), &QObject::destroyed, [] { theWatch() = nullptr; });
    QCoreApplication::instance()->installEventFilter(theWatch());
}

void commitPending()
{
    CompositionWatch *w = theWatch();
    if (w && w->target == QGuiApplication::focusObject())
        w->commitOnce();
}

} // namespace InputComposition
