#pragma once

#include <QString>
#include <QStringList>

#include <stop_token>

// Whether a database file is whole. A damaged page otherwise shows only when its
// table is read, perhaps weeks later, after new rows were written around it.
namespace Integrity {

enum class State {
    Whole,      // the check found nothing wrong
    Damaged,    // the engine found damage; `problems` says where
    Unfinished, // the time allowed ran out, or a stop was asked, before the end: nothing found so far
    Locked,     // another program held the file in a write past the busy timeout: not checked
    CutShort    // a write a crash cut short is left in the journal and cannot be undone
                // here (the file or its folder cannot be written): not checked, not damaged
};

struct Report {
    State state = State::Whole;
    QStringList problems;
};

// SQLite's quick check (page and index structure, no cross-check of every index
// entry), stopped after about `budgetMs` milliseconds so that a large file does not
// hold up the start; 0 runs it to the end. A stop asked from another thread ends
// it soon too (the program closes). Opens its own read-only connection.
Report quickCheck(const QString &databasePath, int budgetMs, std::stop_token stop = {});

// What opening the file and reading its schema shows, in a time that does not
// grow with the file: Locked, CutShort, Damaged (the header or the schema's pages
// cannot be read), else Whole (nothing is said about the other pages).
Report firstLook(const QString &databasePath);

// The full integrity check, to the end.
Report fullCheck(const QString &databasePath);

// Whether the database file may be written here: its mode lets someone write it
// (a file marked read-only stays read-only, even for root), and this user can
// write the file and its folder (where the journal is made).
bool mayWrite(const QString &databasePath);

// A write cut short by a crash or a power cut leaves its journal beside the file
// ("Database.mdb-journal"): the file is whole only once that write is undone,
// which a read-write open does and a read-only one cannot. Undoes it when a
// journal is there and the file may be written; true when the file has no
// journal left afterwards (false: the file or its folder cannot be written, or
// another program is writing).
bool settleJournal(const QString &databasePath);

// Every table with its columns in their order; one line per problem. An empty
// file or another program's SQLite file has problems.
QStringList tableProblems(const QString &databasePath);

// The schema version (one this program writes or an older one it brings up to
// date at open), then the table problems.
QStringList schemaProblems(const QString &databasePath);

// Whether the file can serve as a database to put back or to keep as a copy:
// the check (quick or full) finds nothing and the schema is whole (an older
// version passes: it is upgraded when opened; a newer one does not). "" when it
// can, else the first problem.
QString faultOfCopy(const QString &databasePath, bool full);

// What the engine cannot see: the schema version, every table and its columns
// in their order, rows whose parent node is gone (orphans) and codes that two
// nodes share. Each problem is one line saying what and how many.
QStringList consistencyProblems(const QString &databasePath);

} // namespace Integrity
