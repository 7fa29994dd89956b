/*
 * Runs the real install step into a temporary prefix and inspects the tree it leaves. One test
 * follows the bin/dayhoc link to the program's folder and checks the data files, desktop entry and
 * icon. The other overwrites two data files, installs again and compares them. Each test has its
 * own prefix, removed when the test ends, and goes on only if the install returned 0.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs `cmake --install` of this build into a prefix; the exit code.
int install(const QString &prefix, QString *output = nullptr)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(DAYHOC_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(DAYHOC_BINARY_DIR), QStringLiteral("--prefix"), prefix});
    // False comes back both when cmake cannot be started and when it runs longer than 120 seconds.
    // The result is then -1 and output stays unset; destroying the QProcess kills a cmake that is
    // still running.
    if (!cmake.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(cmake.readAll());
    return cmake.exitCode();
}

// The value of a key in the [Desktop Entry] group of a .desktop file.
QString desktopValue(const QString &file, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        // Each header line sets inEntry afresh, so a key in a later group is not taken. The equals
        // sign is part of the match: Name does not match a line starting Name[vi]=. For
        // Exec=dayhoc, mid(5) leaves dayhoc.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void installsTheProgramWithItsMenuEntryAndIcon()
    {
        QTemporaryDir prefix;
        QString log;
        QCOMPARE(install(prefix.path(), &log), 0);
        const QDir root(prefix.path());

        const QFileInfo link(root.filePath(QStringLiteral("bin/dayhoc")));
        QVERIFY2(link.isSymLink(), qPrintable(log));
        // The data files are looked for beside the link's target, not beside the link in bin.
        const QFileInfo program(link.symLinkTarget());
        QVERIFY(program.isExecutable());
        const QDir folder = program.dir();
        for (const char *file : {"Database.mdb", "Sodolieu.bmp", "BangA4.rpt", "BangA3.rpt"})
            QVERIFY2(folder.exists(QLatin1String(file)), file);

        const QString desktop = root.filePath(QStringLiteral("share/applications/dayhoc.desktop"));
        QVERIFY(QFile::exists(desktop));
        QCOMPARE(desktopValue(desktop, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(desktopValue(desktop, QStringLiteral("Name")), QStringLiteral("Dạy học chương trình hoá"));
        QCOMPARE(desktopValue(desktop, QStringLiteral("Exec")), QStringLiteral("dayhoc"));
        QCOMPARE(desktopValue(desktop, QStringLiteral("Icon")), QStringLiteral("dayhoc"));
        // The value is a list with semicolons, so other categories may stand next to this one.
        QVERIFY(desktopValue(desktop, QStringLiteral("Categories")).contains(QLatin1String("Education;")));
        const QString icon = root.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/dayhoc.svg"));
        QFile svg(icon);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    // Installing again keeps the school's database and pictures as they are.
    void installingAgainKeepsTheTeachersWork()
    {
        QTemporaryDir prefix;
        QCOMPARE(install(prefix.path()), 0);
        const QString program = QFileInfo(QDir(prefix.path()).filePath(QStringLiteral("bin/dayhoc"))).symLinkTarget();
        const QDir folder = QFileInfo(program).dir();
        for (const char *file : {"Database.mdb", "Sodolieu.bmp"}) {
            // The QFile is destroyed at the end of each pass, which closes it and puts the text on
            // disk before the second install runs.
            QFile f(folder.filePath(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("the school's own");
        }
        QCOMPARE(install(prefix.path()), 0);
        for (const char *file : {"Database.mdb", "Sodolieu.bmp"}) {
            QFile f(folder.filePath(QLatin1String(file)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the school's own"));
        }
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
