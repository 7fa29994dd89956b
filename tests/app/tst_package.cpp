// The Debian package as a school's technician meets it: scripts/package.sh
// builds it, lintian judges it, apt installs it on this computer, a teacher of
// the group dayhoc opens the installed program, an upgrade keeps the school's
// changed database, and a purge keeps a last copy of it.
//
// It installs for real (as root, or through sudo without a password), so it
// runs one at a time on a computer and leaves alone a dayhoc that was there
// before it. Every step after the build rests on the one before: the slots run
// in order.
#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Mode 0755: the owner may write, everyone else may enter and read. QTemporaryDir makes its folder
// for the owner alone, which would shut out the accounts the program runs under.
constexpr QFileDevice::Permissions openFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther;

// takeAway() deletes this folder with everything in it, so it may run only after initTestCase()
// has made sure that no school's data is there.
const QString dataFolder = QStringLiteral("/var/lib/dayhoc");
const QString teacher = QStringLiteral("dayhoc-pkgtest");
// An account the technician has not added to the group yet.
const QString newcomer = QStringLiteral("dayhoc-pkgnew");
// Made before the test installs and taken away after it has cleaned up: a
// later run knows an installation with it as this test's own leftovers, and
// never takes a school's real one away.
const QString marker = QStringLiteral("/var/tmp/dayhoc-package-test.installed");

// An exitCode of -1 means there is no usable code: the command did not finish in time, could not
// be started, or was ended by a signal.
struct Run {
    int exitCode = -1;
    QString output;
};

bool isRoot() { return geteuid() == 0; }

// Waits for the command and returns its output with the error stream mixed in, so a failure can be
// printed as one text. The default limit is 300000 ms, or 5 minutes; longer work passes its own.
Run run(const QString &program, const QStringList &args, int timeoutMs = 300000,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Every account can enter the root folder, wherever the test itself was started. Paths handed
    // to a command must therefore be absolute.
    p.setWorkingDirectory(QStringLiteral("/"));
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone, so that the output read next is all there will
        // be.
        p.waitForFinished();
        return {-1, QString::fromUtf8(p.readAll()) + QStringLiteral("\n(timed out)")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A command as root: directly when the test is root, else through sudo.
Run asRoot(const QStringList &command, int timeoutMs = 300000)
{
    if (isRoot())
        return run(command.first(), command.mid(1), timeoutMs);
    // With -n sudo fails at once when it would need a password, instead of waiting for someone to
    // type one.
    return run(QStringLiteral("sudo"), QStringList{QStringLiteral("-n")} + command, timeoutMs);
}

Run apt(const QStringList &args)
{
    // The setting goes through env inside the command because sudo normally does not pass the
    // caller's environment on. With it and -y, no question can hold up the installation.
    return asRoot(QStringList{QStringLiteral("env"), QStringLiteral("DEBIAN_FRONTEND=noninteractive"),
                              QStringLiteral("apt-get"), QStringLiteral("-y"), QStringLiteral("-q"),
                              QStringLiteral("-o"), QStringLiteral("DPkg::Lock::Timeout=600")} + args);
}

// The argument list that runs a command as the account, with only the
// environment given (and the groups the account has, dayhoc among them).
QStringList asUser(const QString &account, const QStringList &env, const QStringList &command)
{
    // Changing accounts needs root, so callers run this list through asRoot() or put sudo in
    // front. The account needs a group of its own name for --regid.
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=") + account,
                       QStringLiteral("--regid=") + account, QStringLiteral("--init-groups"),
                       QStringLiteral("env"), QStringLiteral("-i")} + env + command;
}

QString installedVersion()
{
    const Run r = run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Status} ${Version}"),
                                                      QStringLiteral("dayhoc")});
    // A package that was removed but not purged still has an entry, with the status config-files,
    // and counts as not installed here. For an installed one the 10 characters of "installed " are
    // cut off and the version remains.
    return r.exitCode == 0 && r.output.startsWith(QLatin1String("installed ")) ? r.output.mid(10).trimmed() : QString();
}

// Gives an empty array when the file cannot be read, and otherwise 64 hex digits, so a missing
// file never matches one that is there.
QByteArray sha256(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QString groupOf(const QString &path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    const Run r = run(QStringLiteral("getent"), {QStringLiteral("group"), QString::number(st.st_gid)});
    // getent prints a line such as dayhoc:x:998:name, of which the first field is the group's
    // name. An id without a group gives an empty string.
    return r.output.section(QLatin1Char(':'), 0, 0);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits: a folder whose st_mode is 042775 gives 02775. A missing file gives 0.
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A field of a binary package's control file.
QString controlField(const QString &deb, const QString &field)
{
    return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, field}).output.trimmed();
}

// Splits at the commas and trims, leaving a version condition with its package: "a, b (>= 2)"
// becomes "a" and "b (>= 2)".
QStringList listed(const QString &value)
{
    QStringList out;
    for (const QString &item : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << item.trimmed();
    return out;
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    std::unique_ptr<QLockFile> m_lock;
    // Path of the built package, set at the end of initTestCase(). The later slots inspect it,
    // install it and make the upgrade from it.
    QString m_deb;
    // Remembers a group that was on the computer before the test, which takeAway() then leaves in
    // place.
    bool m_groupWasThere = false;
    // True once the computer is known to hold no real installation. cleanupTestCase() runs after a
    // skip too and must then take nothing away.
    bool m_ready = false;
    QTemporaryDir m_scratch;
    // The SHA-256 of the database, not its bytes, taken after the teacher's change. It stays empty
    // unless the upgrade slot got that far, and the removal slot checks for that.
    QByteArray m_changedDatabase;

    // Takes away what this test installed: the package, the data folder it
    // made, the teacher's account and, when the test made it, the group.
    void takeAway()
    {
        // The program folder is looked at as well, since an installation that broke off halfway is
        // not reported as installed but still has to be purged. Exit codes are not checked here,
        // so one failing step does not stop the others.
        if (!installedVersion().isEmpty() || QFileInfo::exists(QStringLiteral("/usr/lib/dayhoc")))
            apt({QStringLiteral("purge"), QStringLiteral("dayhoc")});
        // Needed even after a purge, because the purge leaves the backup folder with the last copy
        // in it.
        asRoot({QStringLiteral("rm"), QStringLiteral("-rf"), dataFolder});
        for (const QString &account : {teacher, newcomer})
            if (run(QStringLiteral("getent"), {QStringLiteral("passwd"), account}).exitCode == 0)
                asRoot({QStringLiteral("userdel"), account});
        if (!m_groupWasThere && run(QStringLiteral("getent"), {QStringLiteral("group"), QStringLiteral("dayhoc")}).exitCode == 0)
            asRoot({QStringLiteral("groupdel"), QStringLiteral("dayhoc")});
        // Goes last: if the removal is interrupted, the next run still finds the marker and
        // finishes the work.
        asRoot({QStringLiteral("rm"), QStringLiteral("-f"), marker});
    }

    // The installed program as the account, on the offscreen screen, with the
    // test's hand in it (the computer room's driver): what it saw, one line each.
    QStringList openAs(const QString &account = teacher)
    {
        const QString plugins = m_scratch.filePath(QStringLiteral("plugins/generic"));
        QDir().mkpath(plugins);
        const QString driver = QStringLiteral(DAYHOC_ROOM_PLUGINS "/generic/libapp_room_driver.so");
        // QFile::copy does not replace a file, and this method runs several times in the same
        // scratch folder.
        QFile::remove(plugins + QStringLiteral("/libapp_room_driver.so"));
        if (!QFile::copy(driver, plugins + QStringLiteral("/libapp_room_driver.so")))
            return {QStringLiteral("no driver at ") + driver};
        const QString home = m_scratch.filePath(QStringLiteral("home-") + account);
        const QString seen = m_scratch.filePath(QStringLiteral("seen.log"));
        const QString runtime = home + QStringLiteral("/run");
        QDir().mkpath(runtime);
        // A runtime folder is expected to be open to its owner alone, unlike the plugin folders
        // below.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(seen);
        // Made empty here and given to the account below, because the account may not create files
        // in the scratch folder itself. Starting from an empty file also keeps the lines of an
        // earlier run out of the result.
        QFile(seen).open(QIODevice::WriteOnly);
        for (const QString &path : {m_scratch.filePath(QStringLiteral("plugins")), plugins})
            QFile::setPermissions(path, openFolder);
        asRoot({QStringLiteral("chown"), QStringLiteral("-R"), account, home, seen});

        // The account starts with an empty environment, so all that the program needs has to be
        // named: a home, the offscreen platform, where the driver plugin lies, that it should be
        // loaded, and the file it writes to.
        QStringList command = asUser(account, 
            {QStringLiteral("HOME=") + home, QStringLiteral("QT_QPA_PLATFORM=offscreen"),
             QStringLiteral("XDG_RUNTIME_DIR=") + runtime, QStringLiteral("QT_PLUGIN_PATH=") + m_scratch.filePath(QStringLiteral("plugins")),
             QStringLiteral("QT_QPA_GENERIC_PLUGINS=dayhocroomdriver"), QStringLiteral("DAYHOC_ROOM_DRIVER_OUT=") + seen},
            {QStringLiteral("/usr/bin/dayhoc")});
        // asRoot() would wait until the program ends, while here it has to keep running and be
        // watched, so sudo is put in front by hand.
        if (!isRoot())
            command = QStringList{QStringLiteral("sudo"), QStringLiteral("-n")} + command;
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setWorkingDirectory(QStringLiteral("/"));
        program.start(command.first(), command.mid(1));
        // Reads the file anew at each call, as it grows while the other process writes to it.
        auto lines = [&] { return fileText(seen).split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
        QDeadlineTimer deadline(60000);
        // Ends when the main window has been reported, after 60 seconds, or when the program is
        // gone. The result does not say which, so callers look for "main" in the lines themselves.
        while (!lines().contains(QStringLiteral("main")) && !deadline.hasExpired()
               && program.state() != QProcess::NotRunning)
            QTest::qWait(100);
        // A notice that follows the main window (the start's checks) has its moment to show.
        QTest::qWait(1500);
        // Asks the program to close first and gives it 10 seconds, then ends it by force. The
        // lines are read once more afterwards, so anything reported while closing is included.
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
        return lines();
    }

    // The installed tool as the teacher, in the school's folder (or in another one).
    Run toolAsTeacher(const QStringList &args, const QString &folder = dataFolder)
    {
        // sh takes the first word after its script as $0 and the rest as "$@". With the folder /
        // and the argument check it runs cd / and then dayhoc-tool check. Spaces in a path do no
        // harm, since no value is pasted into the script, and exec makes the tool's exit code the
        // one returned.
        QStringList command = asUser(teacher, {QStringLiteral("HOME=") + m_scratch.filePath(QStringLiteral("home-") + teacher),
                                         QStringLiteral("PATH=/usr/bin:/bin")},
                                        QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                    QStringLiteral("cd \"$0\" && exec dayhoc-tool \"$@\""),
                                                    folder} + args);
        return asRoot(command, 120000);
    }

private slots:
    void initTestCase()
    {
        // Both skips come before the lock, the marker and the build, so a computer that cannot run
        // the test is left as it was.
        if (QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty())
            QSKIP("The package test needs apt (Debian): this computer has no apt-get.");
        if (!isRoot() && run(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("true")}).exitCode != 0)
            QSKIP("The package test installs the package for real: it needs root, or sudo without a password.");
        QVERIFY(m_scratch.isValid());
        // The teacher's account reads the test's files, and apt the upgrade's package.
        QFile::setPermissions(m_scratch.path(), openFolder);
        // One package test at a time on a computer: they all install the same package.
        m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("dayhoc-package-test.lock")));
        // By default a lock counts as stale after 30 seconds, far less than a build takes. With 0
        // its age alone never lets another run take it over.
        m_lock->setStaleLockTime(0);
        // Waits up to 40 minutes, longer than the 30 minutes one build may take.
        QVERIFY2(m_lock->tryLock(40 * 60 * 1000), "another package test kept the computer too long");
        // Looked up only once the lock is held. Before that the marker could belong to a test
        // still at work, and its installation would be taken for leftovers and purged.
        const bool leftovers = QFileInfo::exists(marker);
        if (!leftovers && (!installedVersion().isEmpty() || QFileInfo::exists(dataFolder))) {
            // Gives the computer free right away, so that another waiting run need not wait for
            // this process to end.
            m_lock.reset();
            QSKIP("dayhoc is installed on this computer (or /var/lib/dayhoc holds a school's data): "
                  "the package test leaves a real installation alone.");
        }
        // When leftovers are found, a group dayhoc counts as made by the earlier run, and
        // takeAway() removes it with the rest.
        m_groupWasThere = !leftovers
                          && run(QStringLiteral("getent"), {QStringLiteral("group"), QStringLiteral("dayhoc")}).exitCode == 0;
        if (leftovers)
            takeAway();
        // Set before the marker and the build, so that cleanupTestCase() tidies up even when one
        // of them fails.
        m_ready = true;
        QCOMPARE(asRoot({QStringLiteral("touch"), marker}).exitCode, 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Half of the processor's threads but at least 2: 8 threads give 4 jobs, and a single one
        // gives 1 / 2 = 0, raised to 2.
        env.insert(QStringLiteral("DAYHOC_PACKAGE_JOBS"), QString::number(qMax(2, QThread::idealThreadCount() / 2)));
        const Run built = run(QStringLiteral(DAYHOC_SOURCE_DIR "/scripts/package.sh"), {}, 30 * 60 * 1000, env);
        if (built.exitCode != 0)
            qWarning().noquote() << built.output.right(4000);
        QVERIFY2(built.exitCode == 0, "scripts/package.sh failed (its last lines are above)");
        // The script prints the package's path as its last line. Without trimming, the final line
        // break would make the last section empty.
        m_deb = built.output.trimmed().section(QLatin1Char('\n'), -1);
        QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(built.output.right(2000)));
    }

    void cleanupTestCase()
    {
        if (m_ready)
            takeAway();
    }

    void theVersionIsTheProjects()
    {
        const QString changelog = fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/debian/changelog"));
        // From a first line such as "dayhoc (2.0) unstable; ..." the first cut leaves "dayhoc
        // (2.0) unstable; ...", the second what follows the opening bracket, and the third "2.0".
        QCOMPARE(changelog.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0),
                 QStringLiteral(DAYHOC_VERSION));
        QCOMPARE(controlField(m_deb, QStringLiteral("Version")), QStringLiteral(DAYHOC_VERSION));
        const QString arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed();
        QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("dayhoc_" DAYHOC_VERSION "_%1.deb").arg(arch));
        QCOMPARE(QFileInfo(m_deb).absolutePath(), QStringLiteral(DAYHOC_SOURCE_DIR "/build/deb"));
    }

    void lintianFindsNoErrorAndNoWarning()
    {
        const Run lintian = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb});
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
        // A second look at the output besides the exit code: with the multiline option ^ matches
        // at the start of each line, so one error or warning tag anywhere is found.
        const QRegularExpression tag(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
        QVERIFY2(!tag.match(lintian.output).hasMatch(), qPrintable(lintian.output));
        // An override says why beside it.
        for (const QString &name : QDir(QStringLiteral(DAYHOC_SOURCE_DIR "/debian")).entryList({QStringLiteral("*lintian-overrides")})) {
            const QStringList lines = fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/debian/") + name).split(QLatin1Char('\n'));
            // A line that is neither blank nor a comment needs a comment directly above it. The
            // first line can have none, hence i > 0, and two overrides in a row cannot share one.
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].trimmed().isEmpty() && !lines[i].startsWith(QLatin1Char('#')))
                    QVERIFY2(i > 0 && lines[i - 1].startsWith(QLatin1Char('#')), qPrintable(name + QLatin1String(": ") + lines[i]));
        }
    }

    void holdsTheProgramsManualMenuEntryAndDemo()
    {
        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(contents.exitCode, 0);
        // Searches the listing as text. Links are listed with their target, so the two entries in
        // /usr/bin also check where they point.
        for (const char *path :
             {"./usr/lib/dayhoc/dayhoc", "./usr/lib/dayhoc/dayhoc-tool", "./usr/lib/dayhoc/dayhoc-tool-full",
              "./usr/bin/dayhoc -> ../lib/dayhoc/dayhoc", "./usr/bin/dayhoc-tool -> ../lib/dayhoc/dayhoc-tool",
              "./usr/share/applications/dayhoc.desktop", "./usr/share/icons/hicolor/scalable/apps/dayhoc.svg",
              "./usr/share/man/man1/dayhoc.1.gz", "./usr/share/man/man1/dayhoc-tool.1.gz",
              "./usr/share/doc/dayhoc/copyright", "./usr/share/dayhoc/Database.mdb", "./usr/share/dayhoc/Sodolieu.bmp",
              "./usr/share/dayhoc/BangA4.rpt", "./usr/share/dayhoc/BangA3.rpt", "./usr/share/dayhoc/dayhoc.ini"})
            QVERIFY2(contents.output.contains(QLatin1String(path)), path);
        // The school's folder is made on the computer, never shipped (dpkg would own it).
        QVERIFY2(!contents.output.contains(QLatin1String("./var/")), qPrintable(contents.output));

        const QString copyright = fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/debian/copyright"));
        QVERIFY(copyright.startsWith(QLatin1String("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")));
        QVERIFY(copyright.contains(QLatin1String("Files: *\n")));
        QVERIFY(copyright.contains(QLatin1String("License: GPL-3.0+\n")));
        QVERIFY(fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/LICENSE")).contains(QLatin1String("GNU GENERAL PUBLIC LICENSE")));
        // A folder may stand on the "Files: " line itself or on a line that continues it, indented
        // by the 7 characters that "Files: " takes up.
        for (const QString &sources : {QStringLiteral("tests/core_data/rtf-corpus"), QStringLiteral("tests/jetimport/fixtures"),
                                       QStringLiteral("tests/questionbank/moodle"), QStringLiteral("src/web/schemas")})
            QVERIFY2(copyright.contains(QLatin1String("Files: ") + sources) || copyright.contains(QLatin1String("       ") + sources),
                     qPrintable(sources));

        // Every command the tool knows has its entry in the manual, and both pages say their exit codes.
        const Run usage = run(QStringLiteral(DAYHOC_TOOL), {});
        const QString manual = fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/man/dayhoc-tool.1"));
        const QRegularExpression commandLine(QStringLiteral("dayhoc-tool ([a-z0-9-]+)"));
        QStringList commands;
        for (auto m = commandLine.globalMatch(usage.output); m.hasNext();)
            if (const QString c = m.next().captured(1); !commands.contains(c))
                commands << c;
        // Guards the loop below: if the usage text changed its form and no name were found, there
        // would be nothing to check and the test would pass.
        QVERIFY(commands.size() >= 14);
        for (const QString &c : std::as_const(commands)) {
            QString escaped = c;
            // Manual sources write a hyphen as \-, so import-mdb is looked for as import\-mdb. The
            // result is then escaped once more for the regular expression, where the backslash has
            // a meaning of its own.
            escaped.replace(QLatin1Char('-'), QLatin1String("\\-"));
            // Matches only an entry's heading, a .TP line followed by .B, .BI or .BR that begins
            // with the command. A mention somewhere in the running text does not count.
            const QRegularExpression entry(QStringLiteral("^\\.TP\\n\\.B[IR]? \"?%1\\b").arg(QRegularExpression::escape(escaped)),
                                           QRegularExpression::MultilineOption);
            QVERIFY2(entry.match(manual).hasMatch(), qPrintable(c));
        }
        for (const QString &page : {QStringLiteral("dayhoc.1"), QStringLiteral("dayhoc-tool.1")})
            QVERIFY2(fileText(QStringLiteral(DAYHOC_SOURCE_DIR "/man/") + page).contains(QLatin1String(".SH \"EXIT STATUS\"")),
                     qPrintable(page));
    }

    void dependsRecommendsAndSuggests()
    {
        // The libraries are compared by the name before the first space, so "libc6 (>= 2)" counts
        // as libc6. The plugins further down must match the whole entry, that is, stand there
        // without a version.
        const QStringList depends = listed(controlField(m_deb, QStringLiteral("Depends")));
        for (const char *library : {"libc6", "libqt6widgets6", "libqt6sql6", "libsqlite3-0", "libsodium23"})
            QVERIFY2(std::any_of(depends.begin(), depends.end(),
                                 [&](const QString &d) { return d.section(QLatin1Char(' '), 0, 0) == QLatin1String(library); }),
                     library);
        // What the program loads at run time, which no shared library names.
        for (const char *plugin : {"libqt6sql6-sqlite", "libqt6sql6-psql", "libqt6svg6"})
            QVERIFY2(depends.contains(QLatin1String(plugin)), plugin);
        // Compares the complete list, so the order in the control file matters and an extra
        // package fails too.
        QCOMPARE(listed(controlField(m_deb, QStringLiteral("Recommends"))),
                 QStringList({QStringLiteral("fcitx5"), QStringLiteral("fcitx5-unikey"), QStringLiteral("fcitx5-frontend-qt6"),
                              QStringLiteral("im-config"), QStringLiteral("hunspell-vi"), QStringLiteral("mtpaint")}));
        QCOMPARE(listed(controlField(m_deb, QStringLiteral("Suggests"))), QStringList{QStringLiteral("postgresql")});
    }

    void aptMakesTheSchoolsFolderForTheGroup()
    {
        // Leaves the recommended packages out, so the program has to work with its hard
        // dependencies alone.
        const Run installed = apt({QStringLiteral("install"), QStringLiteral("--no-install-recommends"), m_deb});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));
        QCOMPARE(installedVersion(), QStringLiteral(DAYHOC_VERSION));
        QCOMPARE(run(QStringLiteral("getent"), {QStringLiteral("group"), QStringLiteral("dayhoc")}).exitCode, 0);

        for (const QString &folder : {dataFolder, dataFolder + QStringLiteral("/backup")}) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            QCOMPARE(groupOf(folder), QStringLiteral("dayhoc"));
            // The leading 2 is the setgid bit: files made in the folder take its group, dayhoc,
            // whoever makes them. The group may also write there.
            QCOMPARE(modeOf(folder), mode_t(02775));
        }
        for (const char *name : {"Database.mdb", "Sodolieu.bmp", "BangA4.rpt", "BangA3.rpt"}) {
            const QString file = dataFolder + QLatin1Char('/') + QLatin1String(name);
            QCOMPARE(groupOf(file), QStringLiteral("dayhoc"));
            QCOMPARE(modeOf(file), mode_t(0664));
            // Each starting file is the same as the copy under /usr/share/dayhoc, so a new school
            // begins with the shipped demo.
            QCOMPARE(sha256(file), sha256(QStringLiteral("/usr/share/dayhoc/") + QLatin1String(name)));
        }
        // The settings are the technician's to change.
        QCOMPARE(modeOf(dataFolder + QStringLiteral("/dayhoc.ini")), mode_t(0644));
        QCOMPARE(groupOf(dataFolder + QStringLiteral("/dayhoc.ini")), QStringLiteral("dayhoc"));
    }

    void theInstalledProgramOpensForATeacherOfTheGroup()
    {
        // The slots build on each other; without an installed package this one stops here instead
        // of failing at a later step for a less clear reason.
        QVERIFY(!installedVersion().isEmpty());
        // The group must already exist for --groups, and the installation made it. The nologin
        // shell is no hindrance, because setpriv starts the program without a login.
        const Run made = asRoot({QStringLiteral("useradd"), QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                 QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), QStringLiteral("--groups"),
                                 QStringLiteral("dayhoc"), teacher});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));

        const QStringList seen = openAs();
        QVERIFY2(seen.contains(QStringLiteral("main")), qPrintable(seen.join(QLatin1Char('\n'))));
        // A line beginning with "box" is a message the program showed. A teacher in the group must
        // reach the main window without any.
        for (const QString &line : seen)
            QVERIFY2(!line.startsWith(QLatin1String("box")), qPrintable(line));
        // The day's first start kept its copy in the shared folder, where every account of the group may replace it.
        const QString copy = dataFolder + QStringLiteral("/backup/Database-%1.mdb").arg(QDate::currentDate().toString(Qt::ISODate));
        QVERIFY2(QFileInfo::exists(copy), qPrintable(QDir(dataFolder + QStringLiteral("/backup")).entryList().join(' ')));
        QCOMPARE(groupOf(copy), QStringLiteral("dayhoc"));
        QVERIFY2(modeOf(copy) & S_IWGRP, qPrintable(QString::number(modeOf(copy), 8)));

        // An account outside the group reads the course, and is told what the technician must do.
        const Run outside = asRoot({QStringLiteral("useradd"), QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                    QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), newcomer});
        QVERIFY2(outside.exitCode == 0, qPrintable(outside.output));
        const QStringList newcomerSaw = openAs(newcomer);
        // value(0) gives an empty string when nothing was reported, so the comparison fails in the
        // ordinary way. The doubled backslashes stand for the \n the driver writes in place of a
        // line break.
        QCOMPARE(newcomerSaw.value(0),
                 QStringLiteral("box\tThông báo\tTệp cơ sở dữ liệu Database.mdb chỉ cho phép đọc.\\n"
                                "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\\n"
                                "Muốn ghi, hãy nhờ người quản trị thêm tài khoản này vào nhóm dayhoc "
                                "(sudo adduser TÊN dayhoc), rồi đăng nhập lại."));
        QVERIFY2(newcomerSaw.contains(QStringLiteral("main")), qPrintable(newcomerSaw.join(QLatin1Char('\n'))));

        // The installed tool works on the same folder for the same teacher.
        const Run check = toolAsTeacher({QStringLiteral("check")});
        // The file is named without a path here because the tool runs in its folder. From / the
        // same check has to print the full path, which shows that it went to the school's folder.
        QVERIFY2(check.exitCode == 0 && check.output.startsWith(QLatin1String("Database.mdb: whole")), qPrintable(check.output));
        // Run anywhere else, it takes the school's folder too; a folder of its own keeps its own file.
        const Run anywhere = toolAsTeacher({QStringLiteral("check")}, QStringLiteral("/"));
        QVERIFY2(anywhere.exitCode == 0 && anywhere.output.startsWith(QLatin1String("/var/lib/dayhoc/Database.mdb: whole")),
                 qPrintable(anywhere.output));
        const QString own = m_scratch.filePath(QStringLiteral("home-") + teacher + QStringLiteral("/own"));
        QVERIFY(QDir().mkpath(own));
        {
            QFile f(own + QStringLiteral("/Database.mdb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        }
        // The test's own account made the folder and the file, so they are handed to the teacher
        // before the tool runs there.
        asRoot({QStringLiteral("chown"), QStringLiteral("-R"), teacher, own});
        const Run ownFile = toolAsTeacher({QStringLiteral("check")}, own);
        // Exit code 1 and the name without a path show that the broken file in this folder was
        // read, and not the school's, which is whole.
        QVERIFY2(ownFile.exitCode == 1 && ownFile.output.startsWith(QLatin1String("Database.mdb: ")), qPrintable(ownFile.output));
    }

    void anUpgradeKeepsTheChangedDatabase()
    {
        QVERIFY(!installedVersion().isEmpty());
        // The teacher adds a student; the technician writes the school's contact line.
        const QString list = m_scratch.filePath(QStringLiteral("class.csv"));
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Mã học sinh,Tên học sinh,Lớp\n987654,Lê Thị Gói,10A9\n");
        }
        // The teacher's account is neither the owner nor in the file's group, so it needs the
        // right given to others.
        QFile::setPermissions(list, QFile::permissions(list) | QFileDevice::ReadOther);
        const Run added = toolAsTeacher({QStringLiteral("students"), QStringLiteral("import"), list});
        QVERIFY2(added.exitCode == 0, qPrintable(added.output));
        const QString ini = m_scratch.filePath(QStringLiteral("dayhoc.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[ErrorBox]\nContactLine=Thầy Nam, phòng máy\n");
        }
        QCOMPARE(asRoot({QStringLiteral("cp"), ini, dataFolder + QStringLiteral("/dayhoc.ini")}).exitCode, 0);
        m_changedDatabase = sha256(dataFolder + QStringLiteral("/Database.mdb"));
        // The import must really have changed the file. If it were still the shipped one, the
        // comparison after the upgrade could not tell a kept database from a replaced one.
        QVERIFY(m_changedDatabase != sha256(QStringLiteral("/usr/share/dayhoc/Database.mdb")));

        // The next version: the same package under a higher version number.
        const QString tree = m_scratch.filePath(QStringLiteral("next"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-R"), m_deb, tree}).exitCode, 0);
        const QString control = tree + QStringLiteral("/DEBIAN/control");
        QString text = fileText(control);
        // The line breaks on both sides make sure that only the complete Version line is changed.
        // Debian sorts a version with +1 at its end above the one without, so apt sees an upgrade.
        text.replace(QStringLiteral("\nVersion: " DAYHOC_VERSION "\n"), QStringLiteral("\nVersion: " DAYHOC_VERSION "+1\n"));
        {
            QFile f(control);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }
        const QString next = m_scratch.filePath(QStringLiteral("dayhoc_" DAYHOC_VERSION "+1.deb"));
        // The unpacked files belong to whoever runs the test; --root-owner-group records root as
        // their owner in the package all the same.
        const Run packed = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-b"), tree, next});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));

        const Run upgraded = apt({QStringLiteral("install"), QStringLiteral("--no-install-recommends"), next});
        QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.output));
        QCOMPARE(installedVersion(), QStringLiteral(DAYHOC_VERSION "+1"));
        QCOMPARE(sha256(dataFolder + QStringLiteral("/Database.mdb")), m_changedDatabase);
        QCOMPARE(sha256(dataFolder + QStringLiteral("/dayhoc.ini")), sha256(ini));
        // Written to the home folder that openAs() has given to the teacher, as the account may
        // not write elsewhere in the scratch folder.
        const QString exported = m_scratch.filePath(QStringLiteral("home-") + teacher + QStringLiteral("/register.csv"));
        const Run out = toolAsTeacher({QStringLiteral("students"), QStringLiteral("export"), exported});
        QVERIFY2(out.exitCode == 0, qPrintable(out.output));
        // Equal bytes alone would not show that the upgraded tool can still read the file, so the
        // student added before is looked up in its export.
        QVERIFY2(fileText(exported).contains(QLatin1String("987654")), qPrintable(fileText(exported)));
        // And the upgraded program still opens on it with no notice.
        const QStringList seen = openAs();
        QVERIFY2(seen.contains(QStringLiteral("main")), qPrintable(seen.join(QLatin1Char('\n'))));
        for (const QString &line : seen)
            QVERIFY2(!line.startsWith(QLatin1String("box")), qPrintable(line));
    }

    void removingKeepsTheDataAndPurgingKeepsALastCopy()
    {
        // Needs the checksum from the upgrade slot, since both the remove and the purge are
        // measured against it.
        QVERIFY(!m_changedDatabase.isEmpty());
        const QString database = dataFolder + QStringLiteral("/Database.mdb");
        const Run removed = apt({QStringLiteral("remove"), QStringLiteral("dayhoc")});
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.output));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/bin/dayhoc")));
        // A plain remove takes the program away but leaves the school's folder as it was.
        QCOMPARE(sha256(database), m_changedDatabase);
        QVERIFY(QFileInfo::exists(dataFolder + QStringLiteral("/Sodolieu.bmp")));

        const Run purged = apt({QStringLiteral("purge"), QStringLiteral("dayhoc")});
        QVERIFY2(purged.exitCode == 0, qPrintable(purged.output));
        QVERIFY(!QFileInfo::exists(database));
        QVERIFY(!QFileInfo::exists(dataFolder + QStringLiteral("/Sodolieu.bmp")));
        QVERIFY(!QFileInfo::exists(dataFolder + QStringLiteral("/dayhoc.ini")));
        const QDir backup(dataFolder + QStringLiteral("/backup"));
        // The purge adds one last copy under this name, and its checksum must be that of the
        // changed database. Exactly one may match, so a copy made twice fails as well.
        const QStringList last = backup.entryList({QStringLiteral("Database.mdb.truoc-go-bo-*")}, QDir::Files);
        QCOMPARE(last.size(), 1);
        QCOMPARE(sha256(backup.filePath(last.first())), m_changedDatabase);
        // The daily copies made when the program was opened outlive the purge too.
        QVERIFY(!backup.entryList({QStringLiteral("Database-*.mdb")}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
