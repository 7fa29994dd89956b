#include "SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A start on the folder by an account that may not write it, in a process of
// its own: 0 when it holds the folder, 1 when it is refused. Root writes
// anywhere: as root the start is made as the account nobody, else the folder
// is closed to writes meanwhile.
int startAsAnOutsider(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const pid_t outsider = fork();
    if (outsider == 0) {
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
        } else if (chmod(path.constData(), 0555) != 0) {
            _exit(3);
        }
        SingleInstance next(folder);
        _exit(next.isFirst() ? 0 : 1);
    }
    int status = 0;
    waitpid(outsider, &status, 0);
    chmod(path.constData(), 0755);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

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

    // An account that may not write the folder cannot take a crashed program's
    // lock over: it starts all the same (the database then opens read-only),
    // and is not told of a running program that is not there.
    void aCrashedLockInAFolderItCannotWriteLetsTheStartGoOn()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFileDevice::ExeOther
                                                         | QFileDevice::ReadOther));
        const pid_t crashed = fork();
        if (crashed == 0) {
            SingleInstance lock(folder.path());
            _exit(lock.isFirst() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(crashed, &status, 0), crashed);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("dayhoc.lock"))));

        QCOMPARE(startAsAnOutsider(folder.path()), 0);
    }

    // A running program's lock still refuses a second start, also for an
    // account that may not write the folder.
    void aLiveLockRefusesAnAccountThatCannotWrite()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFileDevice::ExeOther
                                                         | QFileDevice::ReadOther));
        SingleInstance first(folder.path());
        QVERIFY(first.isFirst());
        QFile::setPermissions(QDir(folder.path()).filePath(QStringLiteral("dayhoc.lock")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QCOMPARE(startAsAnOutsider(folder.path()), 1);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
