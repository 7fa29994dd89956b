// The one file writer: a file is replaced whole or not at all, and never a
// database, a link or a special file.
#include "AppError.h"
#include "FileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file is closed when f goes out of scope, so the bytes are in place by the time the caller
// goes on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, just as an empty file does. The callers
// compare with content that is not empty, so a lost file still fails the test.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names in the folder, hidden ones too: a failed write leaves no new file behind.
QStringList namesIn(const QString &folder)
{
    // System includes broken links and special files, and the fixed order by name lets two
    // listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the write and returns the description of the AppError it threw; an empty string means it
// went through. Exceptions of other types are not caught and end the test.
QString failureOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const AppError &e) {
        return e.description();
    }
    return {};
}

} // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. The hook is set on FileWriter
    // itself and would otherwise outlive its test and cut the writes of the next one.
    void cleanup() { FileWriter::setStepHook({}); }

    void writesANewFileAndReplacesAnOldOneKeepingItsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grades.csv"));
        FileWriter::write(path, "first");
        QCOMPARE(contentOf(path), QByteArray("first"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        FileWriter::write(path, "second, longer");
        QCOMPARE(contentOf(path), QByteArray("second, longer"));
        // Qt reports the rights of the current user beside those of the owner, so the two User
        // flags appear although they were not set above. The group's right to read must survive
        // the replacement.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("grades.csv")});
    }

    void refusesTargetsThatAreNotPlainFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("SQLite database") << "sqlite" << "đó là một tệp cơ sở dữ liệu";
        QTest::newRow("Jet database") << "jet" << "đó là một tệp cơ sở dữ liệu";
        QTest::newRow("link to a file") << "link" << "đó là một liên kết";
        QTest::newRow("link to a device") << "device link" << "đó là một liên kết";
        QTest::newRow("device") << "device" << "đó không phải là một tệp thường";
        QTest::newRow("folder") << "folder" << "đó không phải là một tệp thường";
        QTest::newRow("missing folder") << "missing folder" << "không có thư mục";
    }

    void refusesTargetsThatAreNotPlainFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("out.csv"));
        // The lengths are given because the literals contain zero bytes, at which a plain
        // conversion would stop. The SQLite text has 15 characters and a zero, 16 in all; the Jet
        // one has 4 bytes, 15 characters and a zero, 20 in all.
        const QByteArray sqlite = QByteArray("SQLite format 3\0", 16) + QByteArray(100, 'x');
        const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\0", 20) + QByteArray(100, 'y');
        if (kind == QLatin1String("sqlite")) {
            put(target, sqlite);
        } else if (kind == QLatin1String("jet")) {
            put(target, jet);
        } else if (kind == QLatin1String("link")) {
            put(dir.filePath(QStringLiteral("real.csv")), "real");
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.csv")), target));
        } else if (kind == QLatin1String("device link")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
        } else if (kind == QLatin1String("device")) {
            // Writing to this device would fail as on a full disk. The row expects the message
            // about files that are not plain, so the refusal must come before any write.
            target = QStringLiteral("/dev/full");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.csv")));
        } else {
            target = dir.filePath(QStringLiteral("no/such/out.csv"));
        }
        const QStringList before = namesIn(dir.path());
        // Content is read back for the two plain files alone; /dev/full, for one, gives zeros
        // without end, and readAll would not return.
        const bool plainTarget = kind == QLatin1String("sqlite") || kind == QLatin1String("jet");
        const QByteArray content = plainTarget ? contentOf(target) : QByteArray();
        // The question asked beforehand and the write itself have to agree: a target that write
        // turns down must also have a refusal to show.
        QVERIFY(!FileWriter::refusal(target).isEmpty());
        const QString failure = failureOf([&] { FileWriter::write(target, "a,b\r\n"); });
        QVERIFY2(failure.contains(words), qPrintable(failure));
        QCOMPARE(namesIn(dir.path()), before);
        if (plainTarget)
            QCOMPARE(contentOf(target), content);
        // Neither the link nor the file behind it may change.
        if (kind == QLatin1String("link"))
            QCOMPARE(contentOf(dir.filePath(QStringLiteral("real.csv"))), QByteArray("real"));
    }

    // The same header that is refused for an ordinary target is accepted when the caller says it
    // writes a database. The new content is the 16 bytes of the header and "new", 19 in all.
    void aDatabaseCopyMayReplaceADatabase()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Database.mdb"));
        put(target, QByteArray("SQLite format 3\0", 16));
        QVERIFY(FileWriter::refusal(target, FileWriter::Target::Database).isEmpty());
        FileWriter::write(target, QByteArray("SQLite format 3\0new", 19), FileWriter::Target::Database);
        QCOMPARE(contentOf(target), QByteArray("SQLite format 3\0new", 19));
    }

    // The rename is the turning point. A failure at Filled or Synced comes before it and leaves
    // "old"; one at Renamed comes after it and leaves the new content whole.
    void aFailureBetweenStepsLeavesTheOldFileOrTheWholeNewOne_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("filled") << int(FileWriter::Step::Filled) << QByteArray("old");
        QTest::newRow("synced") << int(FileWriter::Step::Synced) << QByteArray("old");
        QTest::newRow("renamed") << int(FileWriter::Step::Renamed) << QByteArray("new content");
    }

    void aFailureBetweenStepsLeavesTheOldFileOrTheWholeNewOne()
    {
        QFETCH(int, step);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.pdf"));
        put(target, "old");
        // The hook throws at the chosen step and lets the others pass, so the write is cut at
        // exactly that point.
        FileWriter::setStepHook([step](FileWriter::Step at) {
            if (int(at) == step)
                throw AppError(ErrorNumber::DeviceUnavailable, QStringLiteral("cut"));
        });
        QCOMPARE(failureOf([&] { FileWriter::write(target, "new content"); }), QStringLiteral("cut"));
        QCOMPARE(contentOf(target), after);
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("report.pdf")});
    }

    void aFailingFillLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("grades.xlsx"));
        put(target, "old");
        const QString failure = failureOf([&] {
            // The callback gets the path of a temporary file, not the target. It leaves half a
            // file there before it throws, and the listing at the end shows that this file is
            // removed.
            FileWriter::writeNamed(target, [](const QString &temporary) {
                put(temporary, "half");
                throw AppError(ErrorNumber::PathNotFound, QStringLiteral("workbook failed"));
            });
        });
        QCOMPARE(failure, QStringLiteral("workbook failed"));
        QCOMPARE(contentOf(target), QByteArray("old"));
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("grades.xlsx")});
    }

    void aFullDiskLeavesTheOldFile()
    {
        // A file size limit stands in for a full disk: the write fails part way.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("students.csv"));
        put(target, "old");
        struct rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default this signal ends the process when the limit is passed. Ignored, it lets the
        // write call return an error that FileWriter can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        // Just the soft limit is lowered, so the process may raise it again afterwards. The 64 KiB
        // written below are sixteen times the 4096 bytes allowed.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString failure = failureOf([&] { FileWriter::write(target, QByteArray(64 * 1024, 'x')); });
        const QString deviceFailure = failureOf([&] {
            // The callback ignores the result of its own write, so writeDevice must notice the
            // failure by itself.
            FileWriter::writeDevice(target, [](QIODevice &device) { device.write(QByteArray(64 * 1024, 'y')); });
        });
        // Limit and signal are put back before the checks, because a failing check leaves the
        // function at once and the rest of the run would keep the small limit.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        QVERIFY2(failure.contains(QStringLiteral("tệp lớn quá mức cho phép")), qPrintable(failure));
        QVERIFY2(deviceFailure.contains(QStringLiteral("Không ghi được tệp")), qPrintable(deviceFailure));
        QCOMPARE(contentOf(target), QByteArray("old"));
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("students.csv")});
    }

    void aReadOnlyFolderLeavesTheOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                                      | QFile::ReadGroup | QFile::ExeGroup));
        const QString target = dir.filePath(QStringLiteral("grades.csv"));
        // The folder's permissions bind everyone but root: the write runs as an
        // ordinary user in a child process.
        const pid_t child = fork();
        if (child == 0) {
            // The group is changed first: after setuid the process no longer has the right to
            // change it. Exit code 3 marks a child that could not become an ordinary user.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            const QString failure = failureOf([&] { FileWriter::write(target, "x"); });
            // _exit skips destructors and exit handlers, so the child does not remove the
            // temporary folder that the parent still uses. Code 0 means the expected message came,
            // 1 any other outcome.
            _exit(failure.contains(QStringLiteral("không có quyền ghi")) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The folder was empty from the start, so a name found here could only come from the
        // refused write.
        QVERIFY(namesIn(dir.path()).isEmpty());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
