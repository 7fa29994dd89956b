#pragma once

#include "CascadeDelete.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>

// Copying a course from one database file into another: a subject, a chapter or
// lesson, a section or a frame with everything under it (the curriculum rows,
// the frame texts with their rich-text bytes as stored, the three test tables).
// Results are not part of a copy: they travel with MergeResults.

// What to do when the target's folder already holds a different picture of a
// name the copied rows use. Nothing is ever overwritten.
enum class PictureClash {
    KeepTarget,        // the copied rows show the picture already there
    CopyUnderFreeName, // the picture goes in as "<base>_<n>.<ext>" and the copied rows name that
};
using PictureClashQuestion = std::function<PictureClash(const QString &fileName)>;

struct CopyReport {
    NodeCodes placed;              // the copied node's codes in the target
    int rows = 0;                  // rows written, every table together
    QStringList picturesCopied;    // file names copied into the target's folder
    QStringList picturesRenamed;   // "old -> new" for pictures copied under a free name
    QStringList picturesKept;      // clashes where the target's own picture was kept
    QStringList picturesMissing;   // named by a row but found neither in the source's folder nor at its path
};

// Copies the node of the source file (level 1 to 4, with its codes) under the
// target node (level 0 for a subject; a subject for a chapter or lesson; a
// chapter of a theory subject for a section; a section, or a lesson of a
// practice subject, for a frame). A code already used in the target is made
// afresh (the last row's code + 1, skipping used ones, at most 32767) and every
// row under it follows. The rows go in as one transaction, and pictures copied
// for them are taken back out when it fails: the target is whole or untouched.
// Source and target may be the same file. `ask` decides each picture clash;
// without one the target's picture is kept. Throws AppError when the node or
// the target node is missing, the two do not fit, or a write fails.
CopyReport CopyNode(const QString &sourceFile, const NodeCodes &node, const QString &targetFile,
                    const NodeCodes &under, const PictureClashQuestion &ask = {});

// The code of the subject of a file with this name (SubjectNamed: exactly so,
// else the one alike but for case, blanks and tone placement); 0 when none.
// Two alike are refused (AppError).
qint16 SubjectCodeByName(const QString &databaseFile, const QString &name);

// Called after the copied rows of each table are written (tests make it fail there).
using CopyStepHook = std::function<void(const QString &table)>;
void SetCopyStepHook(CopyStepHook hook);

// A statement with bound values run on a file's connection, read forward only
// (the copy's and the merge's reads). Throws AppError when it fails.
QSqlQuery BoundQuery(QSqlDatabase db, const QString &sql, const QVariantList &values, const QString &what);
