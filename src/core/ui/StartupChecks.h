#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stop_token>

// What the start does for the database file before the main window opens it,
// none of it growing with the file: a read-only file is opened read-only with a
// word; a write a crash cut short is undone; the header and the tables are looked
// at (a damaged or empty file is opened read-only, with a word to the user). Then
// a check of every page and, on the first start of a day, a copy into `backup/`
// run on a worker beside the main window; writes wait for the check's verdict.
// On a server the start sees that it answers; the day's copy, one snapshot of
// the server, runs beside the main window, and no write waits for it.
void BeginDatabaseCheck(const QString &databaseName, const QDate &today);

// Says what the worker BeginDatabaseCheck started found, once it has ended (it is
// called then by itself): a damaged file is read-only from now on, with the same
// word as above. Called earlier, waits for the worker, the windows alive
// meanwhile; returns the exit code when the program was ended meanwhile.
std::optional<int> EndDatabaseCheck();

// The program closes: the check or the day's copy still running is stopped (no
// copy of the day, nor its new file, is left by it) and waited for, at most
// StopWaitMs.
void StopDatabaseCheck();
constexpr int StopWaitMs = 3000;

// What the work beside the main window found, for the word said when it ends.
struct BesideOutcome {
    bool damaged = false;
    QString copyFault; // the day's copy could not be made: why
};

// The worker's work on a file: the check of every page, to the end now that
// nobody waits for it to see the window, then, for a file found whole, the
// day's copy. Touches nothing but its own connections and files. A stop asked
// meanwhile ends the check or the copy; once it is asked no copy is begun, and
// a copy it ended is no fault to tell.
BesideOutcome CheckAndCopy(const QString &databaseName, const QDate &today, std::stop_token stop = {});

// Both, one after the other.
void CheckDatabaseAtStart(const QString &databaseName, const QDate &today);

// The words for a damaged file: what happened and what to do.
QString DamagedDatabaseText(const QString &databaseName);

// The words for a file that cannot be written but can be read.
QString ReadOnlyDatabaseText(const QString &databaseName);

// The words for a file another program holds in a write: try again, nothing is wrong with it.
QString LockedDatabaseText(const QString &databaseName);

// Brings the program's front window forward (a later start asked for it).
void BringProgramForward();
