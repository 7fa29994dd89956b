#pragma once

#include <QString>
#include <QStringList>

// Whether a database file is whole. A damaged page otherwise shows only when its
// table is read, perhaps weeks later, after new rows were written around it.
namespace Integrity {

enum class State {
    Whole,      // the check found nothing wrong
    Damaged,    // the engine found damage; `problems` says where
    Unfinished  // the time allowed ran out before the end: nothing found so far
};

struct Report {
    State state = State::Whole;
    QStringList problems;
};

// SQLite's quick check (page and index structure, no cross-check of every index
// entry), stopped after about `budgetMs` milliseconds so that a large file does not
// hold up the start; 0 runs it to the end. Opens its own read-only connection.
Report quickCheck(const QString &databasePath, int budgetMs);

// The full integrity check, to the end.
Report fullCheck(const QString &databasePath);

// What the engine cannot see: the schema version, every table and its columns
// in their order, rows whose parent node is gone (orphans) and codes that two
// nodes share. Each problem is one line saying what and how many.
QStringList consistencyProblems(const QString &databasePath);

} // namespace Integrity
