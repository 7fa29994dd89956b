#pragma once

#include "FrameOrder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Store;

// Bringing the results (Diem_mon_hoc) and requests (TT_Nguoc) of one subject
// from another database file (a lab computer) back into this one.

// One student's two results texts merged entry by entry: an entry present in
// only one text is kept; where both have entry k, the one with more attempts,
// and on equal attempts the source's.
QString MergeResultsText(const QString &source, const QString &target);

// The results and requests of one subject as another place holds them: its
// frames in that place's own order (the order of the entries of its results
// texts), and per student the stored results text and request.
struct ResultsSource {
    struct Row {
        qint64 student = 0;
        QVariant value; // as stored: a results text, or a request's RTF bytes
    };
    QList<FrameOrder::Frame> frames;
    QList<Row> results;
    QList<Row> requests;
};

// The subject of this name (the first of that name) in a database file, read
// for a merge. Throws AppError when the file lacks the subject.
ResultsSource ReadResultsSource(const QString &sourceFile, const QString &subjectName);

struct MergeReport {
    QStringList merged;  // one line per student whose results or request were taken
    QStringList refused; // unknown students, and entries of frames the target lacks
    int unchanged = 0;   // students whose target results already held everything
};

// Merges the source into the subject of this name in the target, for the
// students the target knows by code, as one operation. Each entry goes to its
// own frame: frames are matched by their codes below the subject, in each
// file's own frame order; an entry whose frame the target lacks is reported and
// left out. A request is added where the target has none (or an empty one); a
// request the target already holds is kept. Throws AppError when the target
// lacks the subject or a write fails.
MergeReport MergeResultsInto(Store &target, const QString &subjectName, const ResultsSource &source);

// Both steps, from one database file into another.
MergeReport MergeResults(const QString &sourceFile, const QString &targetFile, const QString &subjectName);
