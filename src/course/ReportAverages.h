#pragma once

#include "GradeGrid.h"

#include <QString>
#include <vector>

// The frame count the report dialog accepts: more than two frames, the final
// test's frame included.
bool FrameCountAccepted(int frameCount);
// The refusal for any other count: "Tổng liều không thể là  :" and the count
// with a blank in front.
QString FrameCountRefusal(int frameCount);

// One row of the scratch table the report is shown over. An average or final
// grade of -1 marks a student who does not qualify.
struct ReportRow {
    qint32 code = 0;
    QString name;
    QString coefficient1Scores; // "" is stored as Null
    QString coefficient2Scores;
    float average = -1;
    QString finalTest;
    float finalGrade = -1;
    QString subject;
    QString className;
};

// A student's averages over the first frameCount - 1 entries, entry frameCount
// being the final test:
// - each coefficient is rounded to a whole number, halves to the even neighbour;
// - the weighted sum adds coefficient × score, rounded, entry by entry;
// - the scores of coefficient 1 and 2 are listed, a one-character score padded
//   with a blank;
// - a student qualifies when every counted entry was taken once or twice, and
//   then averages weighted sum / sum of coefficients; a sum of 0 gives -1 like a
//   student who does not qualify, so the rest of the class still gets a report;
// - the final grade is (average + final score) / 2, or -1.
// Both sums are 16-bit, as stored averages always were: a sum beyond 32767 throws
// AppError naming the student instead of wrapping into a wrong average.
ReportRow ComputeReportRow(const GradeRow &row, int frameCount, const QString &subject, const QString &className);

// Whether the student has exactly frameCount entries: entry frameCount has its
// attempts and entry frameCount + 1 has no coefficient.
bool HasFrameCount(const GradeRow &row, int frameCount);

// The rows of every student of a grade table, in its order.
std::vector<ReportRow> ComputeReportRows(const GradeGrid &grid, int frameCount, const QString &subject,
                                         const QString &className);

// Whether every student has exactly frameCount entries.
bool EveryRowHasFrameCount(const GradeGrid &grid, int frameCount);

// The question asked when some student does not have exactly that many entries.
QString FrameCountQuestion();
QString FrameCountQuestionTitle();
