#pragma once

#include <QDate>
#include <QList>
#include <QString>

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

// Makes the copy of that day unless it exists already, then keeps only the
// newest `keep` copies. Returns the path of the copy made, or "" when the day
// had one. Throws AppError when the copy cannot be made.
QString dailyCopy(const QString &databasePath, const QDate &day, int keep = Generations);

// A consistent copy of an SQLite file into a new file `to` (written beside it
// first and renamed when whole, so `to` is never half a database).
void copyDatabase(const QString &from, const QString &to);

// Puts a copy back in place of the database file. The current file is first kept
// aside under a free name beside it (never overwritten); returns that name.
QString restore(const QString &databasePath, const QString &generationPath);

} // namespace Backup
