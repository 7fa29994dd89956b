#pragma once

#include <QString>
#include <QStringList>

// Bringing the results (Diem_mon_hoc) and requests (TT_Nguoc) of one subject
// from another database file (a lab computer) back into this one.

// One student's two results texts merged entry by entry: an entry present in
// only one text is kept; where both have entry k, the one with more attempts,
// and on equal attempts the source's.
QString MergeResultsText(const QString &source, const QString &target);

struct MergeReport {
    QStringList merged;  // one line per student whose results or request were taken
    QStringList refused; // unknown students, or the whole subject when its frames differ
    int unchanged = 0;   // students whose target results already held everything
};

// Merges the subject of this name (the first of that name in each file) for the
// students the target knows by code, in one transaction on the target. Nothing is
// written when the subject's frame count differs between the files (the entries
// would not line up). A request is added where the target has none (or an empty
// one); a request the target already holds is kept. Throws AppError when either
// file lacks the subject or a write fails.
MergeReport MergeResults(const QString &sourceFile, const QString &targetFile, const QString &subjectName);
