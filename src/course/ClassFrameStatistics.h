#pragma once

#include "FrameStatistics.h"

#include <QString>

class RecordCursor;

// The frame statistics of a class in a subject, read through the cursor: the
// subject's frames and their tests' points, and the class's results texts.
// A class text of blanks only stands for the students without a class, as in
// the grade table.
FrameStatistics ClassFrameStatistics(RecordCursor &cursor, const QString &database, qint16 subject, const QString &className);
