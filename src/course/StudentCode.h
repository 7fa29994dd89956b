#pragma once

#include <QString>

// The student code a typed text stands for: its leading number, rounded to a
// whole number. Text that does not begin with a number, and a number no student
// code can be (below 1 or beyond eight digits), give 0, the code of nobody.
qint32 StudentCodeOf(const QString &text);

// The highest code the eight-digit code box takes.
constexpr qint32 HighestStudentCode = 99999999;

// The code of the registered student with that code in the database's student
// table, or 0 when none has it. Throws AppError when the table cannot be read.
qint32 FindStudent(const QString &database, qint32 code);
