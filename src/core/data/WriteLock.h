#pragma once

#include <QtGlobal>

// The lock a write holds from its start to its commit. On a file there is one
// writer at a time whatever the lock (the file's own write lock); on a server
// most writes take the whole database, while recording a result takes only the
// student's results of one subject, so that a room of students recording at
// once commit side by side.
struct WriteLock {
    enum class Scope {
        Database, // every other write waits: the course, students, tests, merged results
        Results,  // only a write of the same student's results of the same subject waits,
                  // and a whole-database write waits for it (and it for one)
    };

    Scope scope = Scope::Database;
    qint16 subject = 0; // Ma_mon, for Results
    qint32 student = 0; // Ma_hoc_sinh, for Results

    static WriteLock database() { return {}; }
    static WriteLock results(qint16 subject, qint32 student) { return {Scope::Results, subject, student}; }

    // True when a write holding this lock may run a write needing `inner` inside it.
    bool covers(const WriteLock &inner) const
    {
        return scope == Scope::Database || (inner.scope == Scope::Results && inner.subject == subject &&
                                            inner.student == student);
    }
};
