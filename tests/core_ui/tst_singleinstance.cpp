/*
 * Checks that a program folder admits one running instance at a time and that a refused start can
 * call the running one forward. The lock belongs to the folder: it is released when the holder is
 * destroyed, and one left behind by a dead process must not block the next start.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartOnTheFolderIsRefusedAndAsksTheFirstForward()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.isFirst());
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);

        SingleInstance second(folder.path());
        QVERIFY(!second.isFirst());
        QVERIFY(second.askRunningToComeForward());
        // Runs the event loop, since both instances live in this process and the first can answer
        // only while events are handled.
        QVERIFY(forward.wait(2000));

        QTemporaryDir other;
        SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.isFirst()); // another program folder is another program
    }

    void theFolderIsFreeOnceTheFirstEnds()
    {
        QTemporaryDir folder;
        {
            SingleInstance first(folder.path());
            QVERIFY(first.isFirst());
        }
        SingleInstance next(folder.path());
        QVERIFY(next.isFirst());
    }

    void aLockLeftByACrashIsTakenOver()
    {
        QTemporaryDir folder;
        // A real second process is needed to leave a lock whose owner is dead. Its exit code
        // reports whether it held the lock, and waitpid makes sure it has ended before the next
        // start tries.
        const pid_t child = fork();
        if (child == 0) {
            SingleInstance crashed(folder.path());
            _exit(crashed.isFirst() ? 0 : 1); // no destructor: the lock file stays behind
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("dayhoc.lock"))));

        SingleInstance next(folder.path());
        QVERIFY(next.isFirst());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
