/*
 * Turns the students' results texts into a grid of tokens and answers what each cell and heading
 * shows. BuildGradeGrid takes the largest entry count first, then splits the texts into rows.
 * Columns 0 and 1 are code and name; after them each entry has three columns.
 */
#include "GradeGrid.h"

#include <algorithm>

QStringList SplitResultTokens(const QString &resultsText)
{
    QStringList tokens;
    const qsizetype length = resultsText.size();
    qsizetype start = 0;
    while (start < length) {
        // Space and underscore both end a token. Two in a row give an empty token, which keeps
        // later ones in their columns: "5__2" gives "5", "" and "2". One at the very end adds
        // nothing.
        qsizetype end = start;
        while (end < length && resultsText[end] != QLatin1Char(' ') && resultsText[end] != QLatin1Char('_'))
            ++end;
        tokens << resultsText.sliced(start, end - start);
        start = end + 1;
    }
    return tokens;
}

int ResultEntryCount(const QString &resultsText)
{
    // Counts separators, so an empty text still counts as one entry.
    return int(resultsText.count(QLatin1Char(' '))) + 1;
}

QString GradeHeading(int column, int entryCount)
{
    if (column == 0)
        return QStringLiteral("Mã HS");
    if (column == 1)
        return QStringLiteral("Họ & tên");
    // Column 7 gives k = 1 and remainder 2: the third heading of the second entry.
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
    // A row with more tokens than the headings cover widens the grid, so none of its cells is cut
    // off.
    qsizetype widest = 3 * qsizetype(entryCount);
    for (const GradeRow &row : rows)
        widest = std::max(widest, row.cells.size());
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

GradeGrid BuildGradeGrid(const std::vector<StudentResults> &students)
{
    GradeGrid grid;
    for (const StudentResults &s : students)
        grid.entryCount = std::max(grid.entryCount, ResultEntryCount(s.resultsText));
    grid.rows.reserve(students.size());
    for (const StudentResults &s : students)
        grid.rows.push_back({s.code, s.name, SplitResultTokens(s.resultsText)});
    return grid;
}
