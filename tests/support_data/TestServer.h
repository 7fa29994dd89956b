#pragma once

#include <QSet>
#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of the tests' own: a cluster made by initdb in a temporary
// folder, listening on a Unix socket in that folder only (never on a network
// address), started by pg_ctl and stopped when the object goes. Run as root, the
// server runs as the unprivileged "postgres" user, as PostgreSQL demands. A
// watchdog stops it should the test process die without stopping it.
class TestServer {
public:
    enum class Durability { Fast, Real };
    // connections: the most clients the server lets in at once (its
    // max_connections); a room's test or bench gives what it starts.
    explicit TestServer(Durability durability = Durability::Fast, int connections = 120);
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // A hot standby of `primary`: a base backup of it (pg_basebackup, which
    // writes the standby's connection to the primary under the name given)
    // started on a socket of its own. The primary holds it in step once
    // synchronous_standby_names names it.
    TestServer(const TestServer &primary, const QString &standbyName);

    bool isRunning() const { return m_running; }
    // The server's machine dying: SIGKILL of the postmaster and of every
    // process it started, with no time to tell its clients anything.
    bool kill();
    // The standby made the primary (pg_ctl promote), waiting until it takes writes.
    bool promote();
    // The server going away under its clients (pg_ctl stop -m fast: every
    // connection is ended) and coming back on the same socket; false and
    // error() when the step failed.
    bool stop();
    bool start();
    // Why the server did not start (the failing step's output).
    QString error() const { return m_error; }
    QString socketFolder() const { return m_dir.path(); }

    // The libpq connection text for one database of this server.
    QString connectionFor(const QString &database) const;
    // A new, empty database with a name no other call of this process gets;
    // returns its connection text.
    QString createDatabase();
    // A database with the program's schema and nothing else in it, for the
    // slot-th database a test holds at once: made on first use, emptied after.
    QString freshDatabase(int slot);
    // The database of a slot changed its shape (a table dropped, a column or a
    // trigger added): its next fresh database is made anew rather than emptied.
    void spoil(const QString &database);
    // Runs SQL as the server's superuser on its maintenance database.
    bool execAdmin(const QString &sql, QString *error = nullptr) const;

    // The one server of a test process, started on first use.
    static TestServer &shared();

private:
    bool run(const QString &program, const QStringList &args, QString *output = nullptr) const;
    bool ownFolder();
    void startWatchdog();

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_running = false;
    bool m_killed = false;
    QString m_error;
    QString m_options;
    int m_databases = 0;
    QStringList m_slots;
    QSet<QString> m_spoiled;
};

// Which engine a test runs on: the test's CTest entry sets DAYHOC_TEST_ENGINE
// to "postgresql" for the server's run of the same test.
bool TestOnServer();
