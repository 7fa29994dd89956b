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
// student without a class gives a single blank.
QStringList ClassNames(RecordCursor &cursor, const QString &database);

// The class of the register spelled as given, or else the first one that is the
// same but for the case of its letters or the place of its tone marks; none
// when the register has no such class.
std::optional<QString> ClassNamed(RecordCursor &cursor, const QString &database, const QString &name);

// The code of the first subject whose name is that text (the tone marks of
// "Hoà" and "Hòa" may stand in either place).
std::optional<qint16> SubjectCode(RecordCursor &cursor, const QString &database, const QString &name);

// The number of frames of a subject (its final test included): its rows of Noi_dung.
int SubjectFrameCount(RecordCursor &cursor, const QString &database, qint16 subjectCode);

// The students of a class with results for the subject, in stored order of the
// register. A class text of blanks only stands for the students without a class,
// which the class list shows as a single blank.
std::vector<StudentResults> ClassResults(RecordCursor &cursor, const QString &database, qint16 subjectCode, const QString &className);
// What ClassResults reads: the code, name and results text of each of them.
// The condition on Hoc_sinh that picks a class's students, with one value: the
// class name. The blank class (" ") is every student listed under it.
QString ClassCondition(const QString &className);

Query ClassResultsQuery(qint16 subjectCode, const QString &className);
