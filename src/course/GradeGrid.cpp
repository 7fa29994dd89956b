/*
 * Lays results texts out as a table without copying their cells. Building a row records where each
 * token starts, and the cell functions later cut views out of the stored text by those positions.
 * The grid takes its entry count from the longest text first, then moves the texts into rows;
 * headings and column count follow from both.
 */
#include "GradeGrid.h"

#include <algorithm>

// "2_7.5_1 1_8_2" gives 0, 2, 6, 8, 10, 12. An empty text gives no starts, and a separator at the
// very end adds no empty cell.
std::vector<int> ResultTokenStarts(QStringView resultsText)
{
    std::vector<int> starts;
    const qsizetype length = resultsText.size();
    for (qsizetype start = 0; start < length;) {
        starts.push_back(int(start));
        qsizetype end = start;
        while (end < length && resultsText[end] != u' ' && resultsText[end] != u'_')
            ++end;
        start = end + 1;
    }
    return starts;
}

QStringList SplitResultTokens(const QString &resultsText)
{
    const GradeRow row(0, QString(), resultsText);
    QStringList tokens;
    for (qsizetype i = 0; i < row.cellCount(); ++i)
        tokens << row.cell(i);
    return tokens;
}

int ResultEntryCount(QStringView resultsText)
{
    // An empty text still counts as one entry, though it has no tokens.
    return int(resultsText.count(u' ')) + 1;
}

// The parameter is already moved from when the starts are computed, hence this->; resultsText must
// stay declared before tokenStarts. Changing the text later would leave the starts stale.
GradeRow::GradeRow(qint32 code, QString name, QString resultsText)
    : code(code), name(std::move(name)), resultsText(std::move(resultsText)),
      tokenStarts(ResultTokenStarts(this->resultsText))
{
}

QStringView GradeRow::cellView(qsizetype index) const
{
    if (index < 0 || index >= cellCount())
        return {};
    const qsizetype start = tokenStarts[size_t(index)];
    // Each token but the last ends one separator before the next one starts;
    // the last runs to a separator at the end of the text, or to its end.
    qsizetype end = index + 1 < cellCount() ? tokenStarts[size_t(index + 1)] - 1 : resultsText.size();
    if (index + 1 == cellCount() && end > start && (resultsText[end - 1] == u' ' || resultsText[end - 1] == u'_'))
        --end;
    return QStringView(resultsText).sliced(start, end - start);
}

QString GradeHeading(int column, int entryCount)
{
    if (column == 0)
        return QStringLiteral("Mã HS");
    if (column == 1)
        return QStringLiteral("Họ & tên");
    // Column 6 gives k = 1 and remainder 1, the score of the second entry.
    const int k = (column - 2) / 3;
    if (column < 2 || k >= entryCount)
        return QString();
    switch ((column - 2) % 3) {
    case 0:
        return QStringLiteral("Hệ số ");
    case 1:
        return QStringLiteral("ĐL  %1").arg(k + 1);
    default:
        return QStringLiteral("Lần thi");
    }
}

int GradeGrid::columnCount() const
{
    qsizetype widest = 3 * qsizetype(entryCount);
    // An entry with more than three tokens can make a row wider than its groups.
    for (const GradeRow &row : rows)
        widest = std::max(widest, row.cellCount());
    return 2 + int(widest);
}

QString GradeGrid::cell(int row, int column) const
{
    if (row < 0 || size_t(row) >= rows.size())
        return QString();
    const GradeRow &r = rows[size_t(row)];
    if (column == 0)
        return QString::number(r.code);
    if (column == 1)
        return r.name;
    return r.cell(column - 2);
}

QString GradeGrid::heading(int column) const
{
    return GradeHeading(column, entryCount);
}

GradeGrid BuildGradeGrid(std::vector<StudentResults> students)
{
    GradeGrid grid;
    // Counting comes first because the fill pass moves the texts away.
    for (const StudentResults &s : students)
        grid.entryCount = std::max(grid.entryCount, ResultEntryCount(s.resultsText));
    grid.rows.reserve(students.size());
    for (StudentResults &s : students)
        grid.rows.emplace_back(s.code, std::move(s.name), std::move(s.resultsText));
    return grid;
}
