/*
 * Routes message boxes and modal windows through two replaceable functions, one held in
 * presenter() and one in driver(). While they are empty, a message opens a real QMessageBox, and a
 * modal window is waited for in a local event loop until it is closed, hidden or destroyed. Once
 * set, the presenter supplies the answer and the driver acts on the shown window, without that box
 * or loop. notice(), ask() and choose() all go through show().
 */
#include "Messages.h"

#include "WindowRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

// Kept inside a function, the presenter is built at the first call, so it can be used even while
// other statics are still being initialised.
Messages::Presenter &presenter()
{
    static Messages::Presenter p;
    return p;
}

Modal::Driver &driver()
{
    static Modal::Driver d;
    return d;
}

Messages::Answer showBox(const Messages::Message &m)
{
    QMessageBox box(QApplication::activeWindow());
    switch (m.icon) {
    case Messages::Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Messages::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Messages::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Messages::Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setWindowTitle(m.title);
    box.setText(m.text);
    if (m.buttons == Messages::Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Có"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Không"));
        // Whatever ends the box other than Yes counts as No.
        return box.exec() == QMessageBox::Yes ? Messages::Answer::Yes : Messages::Answer::No;
    }
    if (m.buttons == Messages::Buttons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Có"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Không"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Huỷ"));
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Messages::Answer::Yes;
        case QMessageBox::No:
            return Messages::Answer::No;
        default:
            return Messages::Answer::Cancel;
        }
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Messages::Answer::Ok;
}

} // namespace

namespace Messages {

Answer show(const Message &message)
{
    if (presenter())
        return presenter()(message);
    return showBox(message);
}

void notice(const QString &text, const QString &title)
{
    show({Icon::Exclamation, title, text, Buttons::Ok});
}

bool ask(const QString &text, const QString &title, Icon icon)
{
    return show({icon, title, text, Buttons::YesNo}) == Answer::Yes;
}

Answer choose(const QString &text, const QString &title, Icon icon)
{
    return show({icon, title, text, Buttons::YesNoCancel});
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

} // namespace Messages

namespace Modal {

void show(QWidget *window)
{
    // A window with delete-on-close may be gone once it has closed; the QPointer then turns null,
    // and the checks after the driver and after the loop rely on that.
    QPointer<QWidget> w(window);
    KeepWindowRules(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    if (driver()) {
        driver()(w);
        if (w && w->isVisible())
            w->close();
        return;
    }
    // The loop must be declared before the watcher, which is its child: locals are destroyed in
    // reverse order, so the watcher leaves its parent first. The other way round, the loop would
    // delete an object on the stack.
    QEventLoop loop;
    // With the loop as receiver, the connection ends when the loop does, so a window destroyed
    // later does not reach a dead loop.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Closing without delete-on-close only hides the window; that ends the wait too.
    struct HideWatcher : QObject {
        QEventLoop *loop;
        explicit HideWatcher(QEventLoop *l) : loop(l) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            // A hide the window system makes (the window minimised) is no
            // close: the caller keeps waiting.
            if (e->type() == QEvent::Hide && !e->spontaneous())
                loop->quit();
            // The event is only observed; the window still gets it.
            return false;
        }
    } watcher(&loop);
    w->installEventFilter(&watcher);
    loop.exec(QEventLoop::DialogExec);
    if (w)
        w->removeEventFilter(&watcher);
}

void setDriver(Driver d)
{
    driver() = std::move(d);
}

} // namespace Modal
