/*
 * Runs a private PostgreSQL server in a temporary folder and hands out databases on it. Both
 * constructors go through the same steps: prepare the folder, fill its data directory (with
 * initdb, or with a copy of a running primary), start the server, then leave a watchdog behind; a
 * step that fails puts its reason in m_error and ends there with the server not running. Tests
 * normally go through shared() and freshDatabase(), which reuses one database per slot by emptying
 * it, unless spoil() has marked it for replacement.
 */
#include "TestServer.h"

#include "Database.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <grp.h>
#include <signal.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr auto superuser = "dayhoc";

// Debian keeps each PostgreSQL version's programs in its own folder.
QString serverPrograms()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Sorted as numbers, newest first: as text, "9" would come before "16". A name that is no
    // number counts as 0 and goes last.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : std::as_const(found)) {
        const QString bin = versions.filePath(v + QStringLiteral("/bin"));
        // A version's folder may lack the server programs; the next older one is then tried.
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

// The server refuses to run as root: then it runs as the package's own user.
QStringList asServerUser(const QString &program, const QStringList &args)
{
    // The result is a whole command line with the program to start as its first item, which is how
    // run() and startWatchdog() take it apart.
    if (geteuid() != 0)
        return QStringList{program} + args;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=postgres"), QStringLiteral("--regid=postgres"),
                       QStringLiteral("--clear-groups"), program} +
           args;
}

} // namespace

bool TestOnServer()
{
    // Unset or any other value means the tests run on a file.
    return qEnvironmentVariable("DAYHOC_TEST_ENGINE") == QLatin1String("postgresql");
}

TestServer::TestServer(Durability durability, int connections) : m_bin(serverPrograms())
{
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL's programs are not installed (Debian package postgresql)");
        return;
    }
    if (!ownFolder())
        return;
    const QString data = m_dir.filePath(QStringLiteral("data"));
    QString output;
    // The C locale makes text sort by byte value whatever the machine's settings, and "trust" lets
    // clients in without a password.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(superuser), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")},
             &output)) {
        m_error = QStringLiteral("initdb failed: %1").arg(output);
        return;
    }
    // Nothing listens on a network address: the socket in the temporary folder only.
    m_options = QStringLiteral("-c listen_addresses='' -k %1 -c max_connections=%2").arg(m_dir.path()).arg(connections);
    // With these settings a commit is reported before its log is on disk, so kill() can lose the
    // last commits; a test of what survives a crash needs the other durability.
    if (durability == Durability::Fast)
        m_options += QStringLiteral(" -c fsync=off -c full_page_writes=off -c synchronous_commit=off");
    if (!start())
        return;
    startWatchdog();
}

TestServer::TestServer(const TestServer &primary, const QString &standbyName) : m_bin(primary.m_bin)
{
    if (m_bin.isEmpty() || !primary.isRunning()) {
        m_error = QStringLiteral("no primary to copy");
        return;
    }
    if (!ownFolder())
        return;
    QString output;
    // The copy is taken from the live primary through its socket. -R writes the settings that make
    // the copy a standby following that primary, under the application name standbyName, and "-X
    // stream" brings the log written during the copy, without which it could not start
    // consistently.
    if (!run(m_bin + QStringLiteral("/pg_basebackup"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-d"),
              QStringLiteral("host=%1 user=%2 application_name=%3").arg(primary.m_dir.path(), QLatin1String(superuser), standbyName),
              QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-R"), QStringLiteral("-c"), QStringLiteral("fast"),
              QStringLiteral("--no-sync")},
             &output)) {
        m_error = QStringLiteral("pg_basebackup failed: %1").arg(output);
        return;
    }
    // Its own socket: the primary's options with the folder changed. A hot
    // standby lets in no fewer clients than its primary.
    m_options = QString(primary.m_options).replace(primary.m_dir.path(), m_dir.path());
    if (!start())
        return;
    startWatchdog();
}

bool TestServer::ownFolder()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Started by root, the server runs as postgres, which could not enter a temporary folder that
    // belongs to root alone.
    if (geteuid() == 0) {
        const passwd *pw = getpwnam("postgres");
        if (!pw || chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            m_error = QStringLiteral("no postgres user to run the server as");
            return false;
        }
    }
    return true;
}

// Ends the server as a crash would: SIGKILL leaves it no chance to write a checkpoint or clean up.
// The data folder stays, so start() can bring the server back through recovery.
bool TestServer::kill()
{
    QFile pidFile(m_dir.filePath(QStringLiteral("data/postmaster.pid")));
    // The first line of the file is the main process's number. Zero must not reach ::kill, where
    // it means the caller's whole process group.
    const pid_t postmaster = pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readLine().trimmed().toInt()) : 0;
    if (postmaster <= 0) {
        m_error = QStringLiteral("no postmaster.pid");
        return false;
    }
    // Stopped first, it starts no new process while its children are listed.
    ::kill(postmaster, SIGSTOP);
    QList<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // Entries such as "self" are not processes by number and are skipped; so is a process that
        // ended since the listing, whose stat no longer opens.
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, the last ')' ends it.
        const QByteArray line = stat.readAll();
        // For "812 (postgres) S 790 ..." the text after ") " splits into "S", "790" and so on, so
        // after[1] is the parent, 790.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && pid_t(after[1].toInt()) == postmaster)
            children << pid;
    }
    ::kill(postmaster, SIGKILL);
    for (pid_t child : std::as_const(children))
        ::kill(child, SIGKILL);
    m_running = false;
    // Tells the destructor that there is still something to recover and clear.
    m_killed = true;
    return true;
}

bool TestServer::promote()
{
    QString output;
    // -w returns only when the standby has finished its promotion and accepts writes, or when
    // pg_ctl gives up waiting.
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-w"), QStringLiteral("promote")},
             &output)) {
        m_error = QStringLiteral("pg_ctl promote failed: %1").arg(output);
        return false;
    }
    return true;
}

bool TestServer::start()
{
    QString output;
    // With -w, success means the server accepts connections. The data folder and m_options stay
    // the same, so this also serves to start again after stop() or kill().
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"), m_options,
              QStringLiteral("start")},
             &output)) {
        // The server writes its own messages to the log, so the reason for a failed start is often
        // found there and not in pg_ctl's output.
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("pg_ctl start failed: %1 %2").arg(output, QString::fromUtf8(log.readAll()));
        return false;
    }
    m_running = true;
    return true;
}

bool TestServer::stop()
{
    QString output;
    // The fast mode breaks off open connections and rolls back their transactions instead of
    // waiting for clients to leave, then shuts down in order, so the next start needs no recovery.
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
              QStringLiteral("-w"), QStringLiteral("stop")},
             &output)) {
        m_error = QStringLiteral("pg_ctl stop failed: %1").arg(output);
        return false;
    }
    m_running = false;
    return true;
}

TestServer::~TestServer()
{
    // A killed server left its shared memory behind; started once more it
    // recovers and clears that, then goes like any other.
    if (m_killed)
        start();
    // The immediate mode skips the final checkpoint, which is of no use here: m_dir removes the
    // data right after this body.
    if (m_running)
        run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
             QStringLiteral("-w"), QStringLiteral("stop")});
}

void TestServer::startWatchdog()
{
    // A test that crashes never reaches the destructor; the watchdog notices
    // that this process is gone and stops its server.
    const QString script =
        QStringLiteral("while [ -d /proc/%1 ]; do sleep 1; done; '%2/pg_ctl' -D '%3' -m immediate stop")
            .arg(QCoreApplication::applicationPid())
            .arg(m_bin, m_dir.filePath(QStringLiteral("data")));
    // pg_ctl refuses to run as root, so the shell around it changes user as the server did.
    const QStringList command = asServerUser(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QProcess watchdog;
    watchdog.setProgram(command.first());
    watchdog.setArguments(command.mid(1));
    // With the null device on all three streams, the shell keeps none of the test's pipes open
    // after the test has ended.
    watchdog.setStandardInputFile(QProcess::nullDevice());
    watchdog.setStandardOutputFile(QProcess::nullDevice());
    watchdog.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the shell outlives both this QProcess object and the test process.
    watchdog.startDetached();
}

bool TestServer::run(const QString &program, const QStringList &args, QString *output) const
{
    const QStringList command = asServerUser(program, args);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server's own output goes to its log file; the pipe must not keep a
    // caller waiting for the server to end.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(command.first(), command.mid(1));
    // False after two minutes, and also when the program could not be started; errorString() tells
    // which.
    if (!p.waitForFinished(120000)) {
        if (output)
            *output = p.errorString();
        p.kill();
        // Waits for the killed process to be gone before its QProcess object is destroyed.
        p.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString TestServer::connectionFor(const QString &database) const
{
    // A host that begins with a slash is taken by the client library as the folder of the server's
    // socket.
    return QStringLiteral("host=%1 dbname=%2 user=%3").arg(m_dir.path(), database, QLatin1String(superuser));
}

bool TestServer::execAdmin(const QString &sql, QString *error) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Connects to the database "postgres", which initdb makes, so this works before any test
    // database exists. -X leaves out the user's own psql settings, and ON_ERROR_STOP turns an SQL
    // error into a failing exit code.
    p.start(m_bin + QStringLiteral("/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"), QLatin1String(superuser), QStringLiteral("-d"),
             QStringLiteral("postgres"), QStringLiteral("-c"), sql});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(p.readAll());
    return ok;
}

QString TestServer::createDatabase()
{
    // The number only goes up, so a replacement never meets the name of the spoiled database,
    // which stays on the server: test_1 may be followed by test_2 in the same slot.
    const QString name = QStringLiteral("test_%1").arg(++m_databases);
    QString error;
    if (!execAdmin(QStringLiteral("CREATE DATABASE %1").arg(name), &error))
        qFatal("CREATE DATABASE %s failed: %s", qPrintable(name), qPrintable(error));
    return connectionFor(name);
}

QString TestServer::freshDatabase(int slot)
{
    // Fills the slots up to the one asked for: slot 1 on an empty list makes two databases.
    while (m_slots.size() <= slot) {
        const QString database = createDatabase();
        Database::createOnServer(database);
        m_slots << database;
    }
    if (m_spoiled.contains(m_slots.at(slot))) {
        m_spoiled.remove(m_slots.at(slot));
        // Connections to the database being replaced are closed first; the slot then takes the new
        // one's connection text.
        Database::closeAll();
        m_slots[slot] = createDatabase();
        Database::createOnServer(m_slots[slot]);
    }
    const QString database = m_slots.at(slot);
    // Emptying is much quicker than making a database: every table as the
    // schema leaves it, its row identities starting again at 1.
    QStringList tables;
    for (const Schema::TableColumns &table : Schema::tables)
        tables << QString(table.table);
    QSqlQuery q(Database::connection(database));
    // All tables go in one statement because PostgreSQL refuses to truncate a table that another,
    // unlisted one refers to. The second statement runs only if the first succeeded, so
    // lastError() belongs to the one that failed.
    if (!q.exec(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(tables.join(QLatin1Char(',')))) ||
        !q.exec(QStringLiteral("INSERT INTO QLHeThong (Mat_khau_he_thong) VALUES (NULL)")))
        qFatal("emptying %s failed: %s", qPrintable(database), qPrintable(q.lastError().text()));
    return database;
}

void TestServer::spoil(const QString &database)
{
    // The text must be the one freshDatabase() returned, as the slots are compared with it.
    // Nothing happens until the slot is next asked for, so the running test keeps its database.
    m_spoiled.insert(database);
}

TestServer &TestServer::shared()
{
    // Started by the first call and kept for the whole process, so the cost of initdb is paid once
    // and a run that never asks for a server starts none.
    static TestServer server;
    if (!server.isRunning())
        qFatal("the tests' PostgreSQL server did not start: %s", qPrintable(server.error()));
    return server;
}
