#pragma once

#include "FrameOrder.h"
#include "ResultsMerge.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// The results a student brings back from a subject studied in a web package:
// a small JSON file with the student's code, the subject, the results text, the
// answers given in the run behind each entry and the package's checksum.

// The checksum of a package: SHA-256 (hex) of the subject and the frames its
// results text is made of, in order. Two packages of a subject whose frames
// did not change carry the same one; results of any other package are refused.
QString PackageChecksum(qint16 subjectCode, const QString &subjectName, const QList<FrameOrder::Frame> &frames);

// True for a file that is a results file rather than a database (by its name).
bool IsResultsFile(const QString &path);

struct ResultsFile {
    qint32 student = 0;
    QString subject;
    QString package;
    QString results;
    // The answers given in the run behind each entry (ScoreOfAnswers); a
    // file of an older package (version 1) carries none.
    bool hasAnswers = false;
    QJsonArray answers;
};

// Reads a results file. Throws AppError naming the file when it is not one
// (not JSON, another format, a field missing, a results text out of form).
ResultsFile ReadResultsFile(const QString &path);

// Brings a results file into a database as a database's results come: the
// subject found by name, the student known by code, the entries merged as
// MergeResultsText merges them, in one transaction. Refused, with nothing
// written: a student the target does not know, and a package whose frames are
// not the subject's frames now (another package, or the subject changed since).
// Throws AppError when the file cannot be read, the target lacks the subject
// or a write fails.
MergeReport MergeResultsFile(const QString &resultsFile, const QString &targetFile);
