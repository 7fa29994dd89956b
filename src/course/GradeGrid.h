#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Where the cells of one results text start, split as the grade table lays
// them out: a token runs up to the next blank, the next "_" or the end of the
// text; every separator ends one token and is skipped, so two separators in a
// row give an empty cell, and the split stops at the end of the text.
std::vector<int> ResultTokenStarts(QStringView resultsText);

// The same split as texts.
QStringList SplitResultTokens(const QString &resultsText);

// How many result entries a results text holds: its blanks plus one.
int ResultEntryCount(QStringView resultsText);

// One student of a build: what the join gives for the grade table.
struct StudentResults {
    qint32 code = 0;
    QString name;
    QString resultsText;
};

// One row of the grade table: the student's code and name, then the tokens of
// the results text, three per entry (coefficient, score, attempts). The tokens
// stay inside the text, so a class of thousands of long texts costs no string
// per cell.
struct GradeRow {
    qint32 code = 0;
    QString name;
    QString resultsText;
    std::vector<int> tokenStarts;

    GradeRow() = default;
    GradeRow(qint32 code, QString name, QString resultsText);

    qsizetype cellCount() const { return qsizetype(tokenStarts.size()); }
    // Token `index`, empty when the row has no such cell.
    QStringView cellView(qsizetype index) const;
    QString cell(qsizetype index) const { return cellView(index).toString(); }

    // Entry j (1-based): its coefficient, score and attempts cell.
    QStringView coefficientCell(int entry) const { return cellView(3 * qsizetype(entry - 1)); }
    QStringView scoreCell(int entry) const { return cellView(3 * qsizetype(entry - 1) + 1); }
    QStringView attemptsCell(int entry) const { return cellView(3 * qsizetype(entry - 1) + 2); }
};

// The grade table of one subject and class: rows in the order the join gives
// them, and as many entry groups as the longest results text holds. It has no
// fixed size: it grows to what the class needs.
struct GradeGrid {
    std::vector<GradeRow> rows;
    int entryCount = 0;

    // Code and name, the entry groups, and any token beyond them.
    int columnCount() const;
    // Column 0 the code, column 1 the name, column c >= 2 the token c - 2.
    QString cell(int row, int column) const;
    QString heading(int column) const;
};

// The heading of a grid column: "Mã HS", "Họ & tên", then per entry k (from 1)
// "Hệ số ", "ĐL " followed by k with a blank in front, "Lần thi"; columns beyond
// the entry groups have none.
QString GradeHeading(int column, int entryCount);

// The count pass and the fill pass over the rows of a build.
GradeGrid BuildGradeGrid(std::vector<StudentResults> students);
