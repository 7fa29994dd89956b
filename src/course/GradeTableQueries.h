#pragma once

#include "GradeGrid.h"
#include "Query.h"

#include <QStringList>
#include <optional>
#include <vector>

class RecordCursor;

// The reads of the grade table, each through the given cursor (rebound every
// time) on the database named.

// Every subject name, in stored order.
QStringList SubjectNames(RecordCursor &cursor, const QString &database);

// Every class of the student register once, in the order first stored; a
// student without a class gives a single blank. A class is its name form
// (PlainText::nameForm): "10A1 " and "10A1" of an older file are one class;
// "10A1" and "10a1" stay two, as the register stores and reads them.
QStringList ClassNames(RecordCursor &cursor, const QString &database);

// The class of the list spelled as given, or else the one that is the same but
// for case, blanks or the place of its tone marks (LookUpName); none when the
// register has no such class. Two such classes are refused (AppError).
std::optional<QString> ClassNamed(RecordCursor &cursor, const QString &database, const QString &name);

// Every text the register stores for a listed class ("10A1 ", "10A1"; for the
// blank class an empty text stands for no class).
QStringList ClassSpellings(RecordCursor &cursor, const QString &database, const QString &className);

struct NamedSubject {
    qint16 code = 0;
    QString name; // as stored
};

// The subject of that name: the first stored exactly so, else the one that is
// the same but for case, blanks or the place of tone marks ("tin học ",
// "Tin học"). Two such subjects are refused (AppError naming both).
std::optional<NamedSubject> SubjectNamed(RecordCursor &cursor, const QString &database, const QString &name);
// Its code.
std::optional<qint16> SubjectCode(RecordCursor &cursor, const QString &database, const QString &name);

// The number of frames of a subject (its final test included): its rows of Noi_dung.
int SubjectFrameCount(RecordCursor &cursor, const QString &database, qint16 subjectCode);

// The students of a class with results for the subject, in stored order of the
// register. A class text of blanks only stands for the students without a class,
// which the class list shows as a single blank.
std::vector<StudentResults> ClassResults(RecordCursor &cursor, const QString &database, qint16 subjectCode, const QString &className);
// The condition on Hoc_sinh that picks the students stored under any of the
// class's spellings (ClassSpellings), by the index of classes; its values are
// ClassValues, in that order.
QString ClassCondition(const QStringList &spellings);
QVariantList ClassValues(const QStringList &spellings);

// What ClassResults reads: the code, name and results text of each of them.
Query ClassResultsQuery(qint16 subjectCode, const QStringList &spellings);
