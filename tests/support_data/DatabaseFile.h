#pragma once

#include "TestServer.h" // TestOnServer

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

// A fresh database file "Database.mdb" with the full schema in a temporary
// program folder, which is the current folder while it lives. In the server's
// run of a test (TestOnServer) it is a fresh database on the tests' PostgreSQL
// server instead, and path() is its connection text.
class DatabaseFile {
public:
    // Where the database is: as the run of the test says, or one of the two
    // whatever the run (a test between a file and a server).
    enum class Engine { OfTheRun, File, Server };
    explicit DatabaseFile(Engine engine = Engine::OfTheRun);
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile &) = delete;
    DatabaseFile &operator=(const DatabaseFile &) = delete;

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }

    // Runs fixture SQL directly on the file, with bound values (texts as given:
    // pass Tcvn3::toStored for stored texts).
    void exec(const QString &sql, const QVariantList &values = {});
    // One value of a query, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Adds a row to a table, texts encoded as the program stores them.
    void insert(const QString &table, const QVariantList &values);
    // The first column of every row of a query, as texts, in the query's order.
    QStringList column(const QString &sql, const QVariantList &values = {});
    // From now on every `event` (INSERT, UPDATE, DELETE) on the table fails with
    // `message` where `when` (a condition on NEW; empty for every row) holds, as
    // a full disk or a refusing engine makes a write fail, on either engine.
    void refuseWrites(const QString &event, const QString &table, const QString &message, const QString &when = {});
    // The demo database the tool makes (its course, class and results) in
    // place of this one's rows; on a server, pushed onto it.
    void fillWithDemo();
    // Every write refused so far goes through again.
    void allowWrites();
    // The schema version the database says it holds.
    int schemaVersion();
    void setSchemaVersion(int version);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_previousDir;
    QStringList m_refusals;
};

// Another program holding the file's lock while it lives ("BEGIN EXCLUSIVE" or
// "BEGIN IMMEDIATE"); the program's own writes wait a short time, then fail.
class OtherProgramLock {
public:
    OtherProgramLock(const QString &path, const QString &begin);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock &) = delete;
    OtherProgramLock &operator=(const OtherProgramLock &) = delete;
};

// Another program holding the file's write turn (WriteTurn.h) until release()
// or its end: the program's writes wait in turn behind it. Released only while
// the program holds none of the engine's locks on the file (closing a handle
// drops the process's locks on the file).
class OtherProgramTurn {
public:
    explicit OtherProgramTurn(const QString &path);
    ~OtherProgramTurn() { release(); }
    OtherProgramTurn(const OtherProgramTurn &) = delete;
    OtherProgramTurn &operator=(const OtherProgramTurn &) = delete;
    void release();
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// The database a crash left with its hot journal (tests/core_data/hot-journal),
// both files copied into the folder, writable; gives the database's path.
QString CopyHotJournalDatabase(const QString &folder);

// Another program that takes the file's write lock now, writes the statements
// and commits them after `holdMs`: a write that lands while the program waits
// for the lock, between the moment it starts an action and the moment it may
// write. The destructor waits for the commit.
class LateWriter {
public:
    LateWriter(const QString &path, const QStringList &statements, int holdMs);
    ~LateWriter();
    LateWriter(const LateWriter &) = delete;
    LateWriter &operator=(const LateWriter &) = delete;

private:
    struct Thread;
    Thread *m_thread;
};
