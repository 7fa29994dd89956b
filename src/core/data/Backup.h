#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <stop_token>

// Daily copies of the database file, kept in a folder `backup` beside it, so a
// year of results survives a damaged disk sector or a wrong delete. A copy is
// made through SQLite's online backup, so it is consistent even while another
// connection writes.
namespace Backup {

constexpr int Generations = 7;

struct Generation {
    QString path;
    QDate day;
};

// The folder that holds the copies of a database file.
QString folderFor(const QString &databasePath);

// The copies of a database file, newest first.
QList<Generation> list(const QString &databasePath);

// Makes the copy of that day unless a good one exists already, then keeps the
// newest `keep` good copies (a bad copy left by an older program goes once it
// is older than those). Returns the path of the copy made, or "" when the day
// had one. Throws AppError when the copy cannot be made or would be no good
// (the file is damaged, empty or not of our schema): no copy is replaced then.
// Runs on any thread, on connections of its own; a stop asked meanwhile ends
// it with AppError, leaving no copy of the day and no new file. Before it makes
// the copy it removes the hidden new files that copies cut short left in the
// folder (the file writer's ".<copy's name>.XXXXXX"), and nothing else.
QString dailyCopy(const QString &databasePath, const QDate &day, int keep = Generations, std::stop_token stop = {});

// A consistent copy of an SQLite file put in place of `to` by the one file
// writer (a new file beside it, renamed over it when whole).
void copyDatabase(const QString &from, const QString &to);

// Puts a copy back in place of the database file, after its full check and its
// schema pass (else AppError, nothing changed). The current file is first kept
// aside, byte for byte, under a free name beside it (never overwritten); then
// the copy replaces it by one rename. Returns the name kept aside.
// On a server, what it holds is first brought down into the backup folder under
// a free name, then the copy's rows take the place of all of its rows, both under
// the server's write lock in one transaction (a failure changes nothing there).
QString restore(const QString &databasePath, const QString &generationPath);

} // namespace Backup
