#pragma once

#include <QStringList>

// How a name given by a teacher (typed in a box, on a command line, carried by
// a results file) finds one of the names stored: the name exactly as stored
// first; else the names that are the same but for case, blanks and the place
// of tone marks (NameKey). One such stored name is found; two different ones
// are refused, never one picked in silence.
struct NameLookup {
    enum Outcome { Found, None, Ambiguous };
    Outcome outcome = None;
    qsizetype index = -1; // Found: the name's place; Ambiguous: the first of the two
    qsizetype other = -1; // Ambiguous: the second
};

NameLookup LookUpName(const QStringList &stored, const QString &wanted);
