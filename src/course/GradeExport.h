#pragma once

#include "GradeBands.h"
#include "GradeGrid.h"
#include "ReportAverages.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>


// The grade table as a teacher takes it to a spreadsheet: the grid's headings
// and cells, then the average, the final test, the final grade and its band.
// Numbers travel as numbers, texts as texts; a student who does not qualify has
// empty grade cells and the band "Chưa xếp loại".
struct ExportTable {
    QString sheet = QStringLiteral("Bảng điểm"); // the workbook's sheet, and its title before subject and class
    QStringList headings;
    std::vector<QVariantList> rows;
    // Or, for a table of thousands of rows, each row made as it is written (from
    // its number, 0 on), madeRows of them: the table is never whole in memory.
    std::function<QVariantList(size_t)> makeRow;
    size_t madeRows = 0;
    // Columns of shares (0.8 for 80 %): a percent format in a workbook, "80.0%" in CSV.
    std::vector<int> percentColumns;
    int frozenColumns = 2; // kept in view when the sheet scrolls sideways

    size_t rowCount() const { return makeRow ? madeRows : rows.size(); }
    QVariantList row(size_t r) const { return makeRow ? makeRow(r) : rows[r]; }
};

// rows holds one computed row per grid row, in the same order. The table's rows
// are made from the grid as they are written: the grid must outlive the table.
ExportTable GradeExportTable(const GradeGrid &grid, std::vector<ReportRow> rows, const GradeBands &bands);

// CSV: UTF-8 with a byte-order mark (so spreadsheet programs read the tone
// marks right), comma separated, fields quoted where they need it, CRLF lines.
// A workbook's columns are as wide as their longest cell.
QByteArray CsvText(const ExportTable &table);
void WriteCsv(const QString &path, const ExportTable &table);

// An XLSX workbook with the table's one sheet, the subject and class in its title.
void WriteXlsx(const QString &path, const ExportTable &table, const QString &subject, const QString &className);

// A .csv file as CSV, any other as a workbook.
void WriteSpreadsheet(const QString &path, const ExportTable &table, const QString &subject, const QString &className);
