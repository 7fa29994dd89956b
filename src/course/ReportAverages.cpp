#include "ReportAverages.h"

#include "AppError.h"
#include "Numbers.h"

#include <algorithm>

namespace {

double cellNumber(QStringView cell)
{
    return Numbers::LeadingNumber(cell);
}

qint16 wholeNumber(QStringView cell)
{
    return Numbers::RoundToInt16(cellNumber(cell));
}

void appendScore(QString &list, QStringView score)
{
    list += score;
    if (score.size() == 1)
        list += QLatin1Char(' ');
}

// A sum beyond the 16-bit range names the student it belongs to.
qint16 checkedSum(double value, const GradeRow &row, const QString &what)
{
    try {
        return Numbers::RoundToInt16(value);
    } catch (const AppError &) {
        throw AppError(ErrorNumber::Overflow,
                       QStringLiteral("%1 của học sinh %2 (mã %3) vượt quá 32767: không tính được điểm trung bình")
                           .arg(what, row.name, QString::number(row.code)));
    }
}

} // namespace

bool FrameCountAccepted(int frameCount)
{
    return frameCount > 2;
}

QString FrameCountRefusal(int frameCount)
{
    return QStringLiteral("Tổng liều không thể là  :") + Numbers::SignedNumber(frameCount);
}

ReportRow ComputeReportRow(const GradeRow &row, int frameCount, const QString &subject, const QString &className)
{
    ReportRow out;
    out.code = row.code;
    out.name = row.name;
    out.subject = subject;
    out.className = className;

    qint16 coefficientSum = 0;
    qint16 weightedSum = 0;
    bool qualifies = true;
    for (int j = 1; j < frameCount; ++j) {
        const qint16 coefficient = wholeNumber(row.coefficientCell(j));
        coefficientSum = checkedSum(double(coefficientSum) + coefficient, row, QStringLiteral("Tổng hệ số"));
        const double score = cellNumber(row.scoreCell(j).trimmed());
        weightedSum = checkedSum(weightedSum + coefficient * score, row, QStringLiteral("Tổng điểm nhân hệ số"));
        if (coefficient == 1)
            appendScore(out.coefficient1Scores, row.scoreCell(j));
        else if (coefficient == 2)
            appendScore(out.coefficient2Scores, row.scoreCell(j));
        const qint16 attempts = wholeNumber(row.attemptsCell(j));
        if (attempts != 1 && attempts != 2)
            qualifies = false;
    }
    if (qualifies && coefficientSum != 0)
        out.average = float(weightedSum) / float(coefficientSum);
    const qint16 finalScore = wholeNumber(row.scoreCell(frameCount));
    out.finalTest = Numbers::SignedNumber(finalScore);
    if (out.average != -1)
        out.finalGrade = (out.average + float(finalScore)) / 2;
    return out;
}

bool HasFrameCount(const GradeRow &row, int frameCount)
{
    return !row.attemptsCell(frameCount).trimmed().isEmpty() && row.coefficientCell(frameCount + 1).trimmed().isEmpty();
}

std::vector<ReportRow> ComputeReportRows(const GradeGrid &grid, int frameCount, const QString &subject,
                                         const QString &className)
{
    std::vector<ReportRow> rows;
    rows.reserve(grid.rows.size());
    for (const GradeRow &row : grid.rows)
        rows.push_back(ComputeReportRow(row, frameCount, subject, className));
    return rows;
}

bool EveryRowHasFrameCount(const GradeGrid &grid, int frameCount)
{
    return std::all_of(grid.rows.begin(), grid.rows.end(),
                       [frameCount](const GradeRow &row) { return HasFrameCount(row, frameCount); });
}

QString FrameCountQuestion()
{
    return QStringLiteral("Bạn hãy kiểm tra lại tổng số liều nếu đúng rồi chọn Có không đúng bạn hãy chọn Không ");
}

QString FrameCountQuestionTitle()
{
    return QStringLiteral("Có thể tổng lều sai");
}
