/*
 * Checks the registry that keeps one live window per class name. Typed access through get and
 * access by name through touch and find must agree on the same object, and closing must forget it
 * at once although Qt deletes it later. Windows are shared by all the tests here, so cleanup
 * closes them after each one.
 */
#include "AppError.h"
#include "Windows.h"

#include <QLineEdit>
#include <QtTest>

// A window with some design-time state to lose when it is unloaded.
class FrmProbe : public QWidget {
    Q_OBJECT
public:
    FrmProbe()
    {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1"));
    }
};

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Windows::closeAll(); }

    void aWindowExistsAtMostOnce()
    {
        FrmProbe *first = Windows::get<FrmProbe>();
        QCOMPARE(first->objectName(), QStringLiteral("FrmProbe"));
        QCOMPARE(Windows::get<FrmProbe>(), first);
        QCOMPARE(Windows::find(QStringLiteral("FrmProbe")), first);
    }

    void closingUnloadsAtOnce()
    {
        FrmProbe *first = Windows::get<FrmProbe>();
        first->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("cũ"));
        first->show();
        QVERIFY(first->close());
        // Still in the same event: the old window awaits deletion, the next touch is fresh.
        QVERIFY(!Windows::find<FrmProbe>());
        FrmProbe *second = Windows::get<FrmProbe>();
        // The addresses must differ because the first window is still allocated until its deferred
        // deletion runs.
        QVERIFY(second != first);
        QCOMPARE(second->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QString());
        // Carries out the pending deletion now. The late destruction of the first window must not
        // drop the second one, which is registered under the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Windows::find<FrmProbe>(), second);
    }

    void windowsOfOtherFoldersByName()
    {
        int made = 0;
        Windows::registerFactory(QStringLiteral("Frm_Other"), [&made] {
            ++made;
            return new QWidget;
        });
        QWidget *w = Windows::touch(QStringLiteral("Frm_Other"));
        QCOMPARE(w->objectName(), QStringLiteral("Frm_Other"));
        QCOMPARE(Windows::touch(QStringLiteral("Frm_Other")), w);
        QCOMPARE(made, 1);
        try {
            // The throw skips QFAIL, so the test passes only through the catch block and its
            // number check.
            Windows::touch(QStringLiteral("Frm_Missing"));
            QFAIL("a window nobody provides was made");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), int(ErrorNumber::WindowUnavailable));
        }
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
