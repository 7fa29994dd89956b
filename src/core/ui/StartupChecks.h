#pragma once

#include <QDate>
#include <QString>

// What the start does for the database file before the main window opens it:
// a read-only file is opened read-only with a word; a write a crash cut short is
// undone; a bounded integrity check and a look at the tables (a damaged or
// empty file is opened read-only, with a word to the user); on the first start
// of a day, a copy into `backup/`.
void CheckDatabaseAtStart(const QString &databaseName, const QDate &today);

// The words for a damaged file: what happened and what to do.
QString DamagedDatabaseText(const QString &databaseName);

// The words for a file that cannot be written (and, when a crash cut a write
// short, cannot be read either until it can be written).
QString ReadOnlyDatabaseText(const QString &databaseName, bool unfinishedWrite);

// The words for a file another program holds in a write: try again, nothing is wrong with it.
QString LockedDatabaseText(const QString &databaseName);

// How long the start may spend on the check before it goes on (milliseconds).
constexpr int StartCheckBudgetMs = 300;

// Brings the program's front window forward (a later start asked for it).
void BringProgramForward();
