#include "Messages.h"

#include <QHideEvent>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// The modal wait ends when the window is closed or hidden by the program, not
// when the window system hides it (a viewer minimised by its user).
class TestModalWait : public QObject {
    Q_OBJECT

private slots:
    void minimisingKeepsTheCallerWaiting()
    {
        QWidget window;
        bool returned = false;
        bool waitedThroughHide = false;
        QTimer::singleShot(0, &window, [&] {
            QHideEvent hide;
            QSpontaneKeyEvent::setSpontaneous(&hide);
            // As the window system delivers it (sendEvent would mark it as the program's).
            qApp->notify(&window, &hide);
            QTimer::singleShot(0, &window, [&] {
                waitedThroughHide = !returned;
                window.close();
            });
        });
        Modal::show(&window);
        returned = true;
        QVERIFY(waitedThroughHide);
        QVERIFY(!window.isVisible());
    }

    void hidingByTheProgramEndsTheWait()
    {
        QWidget window;
        QTimer::singleShot(0, &window, [&] { window.hide(); });
        Modal::show(&window);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestModalWait)
#include "tst_modalwait.moc"
