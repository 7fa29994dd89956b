#pragma once

#include "TestTables.h"

#include <QString>

class RecordCursor;

// A frame's pass mark and test coefficient, kept in its Noi_dung row.
struct FrameMarks {
    double passMark = 0;    // Diem_dat
    double coefficient = 0; // He_so
};

// What a mark box stores: the number at the start of its text, 0 when none.
double MarkBoxValue(const QString &box);
// A stored mark as its box shows it: "" for Null.
QString MarkBoxText(const QVariant &stored);

// The two boxes' texts of the frame's row; false (boxes untouched) when the
// frame has no row yet.
bool ReadFrameMarks(RecordCursor &cursor, const FrameCodes &codes, QString &passMark, QString &coefficient);

// Writes both marks into the frame's row, adding a row of the codes and the two
// marks when there is none. The cursor is closed afterwards.
void WriteFrameMarks(RecordCursor &cursor, const FrameCodes &codes, const FrameMarks &marks);
