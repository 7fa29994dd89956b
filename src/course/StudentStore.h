#pragma once

#include "StudentList.h"

#include <QList>
#include <QString>
#include <functional>

class RecordCursor;
class Store;
class Writes;

// The student table and the rows of other tables that carry a student's code,
// on the database file named (relative to the program's folder or in full).
namespace StudentStore {

// Whether some student of the register has the code.
bool studentHasCode(const QString &database, qint32 code);

// Whether results (Diem_mon_hoc) or requests (TT_Nguoc) carry the code.
bool codeHasRows(const QString &database, qint32 code);

// Gives the results and requests of one code to another. Inside a caller's
// operation only: alone it would let a student lose half their rows.
void moveRows(const QString &database, qint32 from, qint32 to);

// Sets the six columns of the row a cursor on the student table is adding or
// editing; empty texts and an unknown sex or year become Null.
void setFields(RecordCursor &cursor, const StudentRow &row);

// Writes the changes to the register's current row: `writeFields` sets the
// columns of the row being edited. When the code changes, the student's results
// and requests go with it (unless another student still has the old code), all
// in one operation.
void changeStudent(Store &store, RecordCursor &cursor, const std::function<void()> &writeFields);

// Adds a student after the register's last row through its cursor, in one operation.
void addStudent(Store &store, RecordCursor &cursor, const StudentRow &row);

// Deletes the register's current row, in one operation.
void deleteStudent(Store &store, RecordCursor &cursor);

// The codes of the students and the codes that only results or requests carry.
TakenCodes takenCodes(const QString &database);

// Every student in stored order.
QList<StudentRow> students(const QString &database);

// Adds the students after the last one, inside the caller's operation, through
// a cursor of their own that is let go with the rows it held.
void addRows(Writes &w, const QList<StudentRow> &rows);

} // namespace StudentStore
