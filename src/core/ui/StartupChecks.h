#pragma once

#include <QDate>
#include <QString>

// What the start does for the database file before the main window opens it:
// a bounded integrity check (a damaged file is opened read-only, with a word to
// the user) and, on the first start of a day, a copy into `backup/`.
void CheckDatabaseAtStart(const QString &databaseName, const QDate &today);

// The words for a damaged file: what happened and what to do.
QString DamagedDatabaseText(const QString &databaseName);

// How long the start may spend on the check before it goes on (milliseconds).
constexpr int StartCheckBudgetMs = 300;

// Brings the program's front window forward (a later start asked for it).
void BringProgramForward();
