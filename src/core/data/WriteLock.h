#pragma once

#include <QtGlobal>

// The lock a write holds from its start to its commit. On a file there is one
// writer at a time whatever the lock (the file's own write lock); on a server
// a change of one subject's course takes only that subject, recording a result
// takes only the student's results of one subject, and only what spans
// subjects (students, new codes, the schema, merges and imports) takes the
// whole database. So a teacher saving a frame of one subject holds up neither
// the recordings of another subject nor another teacher's subject.
struct WriteLock {
    enum class Scope {
        Database, // every other write waits: students, new chapter and section codes, merged results, imports
        Subject,  // a write of the same subject waits (its course or its results), and a whole-database write
        Results,  // only a write of the same student's results of the same subject waits, a write of the
                  // subject's course, and a whole-database write (and it for them)
    };

    Scope scope = Scope::Database;
    qint16 subject = 0; // Ma_mon, for Subject and Results
    qint32 student = 0; // Ma_hoc_sinh, for Results

    static WriteLock database() { return {}; }
    static WriteLock ofSubject(qint16 subject) { return {Scope::Subject, subject, 0}; }
    static WriteLock results(qint16 subject, qint32 student) { return {Scope::Results, subject, student}; }

    // True when a write holding this lock may run a write needing `inner` inside it.
    bool covers(const WriteLock &inner) const
    {
        switch (scope) {
        case Scope::Database:
            return true;
        case Scope::Subject:
            return inner.scope != Scope::Database && inner.subject == subject;
        case Scope::Results:
            return inner.scope == Scope::Results && inner.subject == subject && inner.student == student;
        }
        return false;
    }
};
