#pragma once

#include "GradeBands.h"
#include "ReportAverages.h"
#include "ReportDefinition.h"

#include <functional>
#include <vector>

struct GradeGrid;
class QPagedPaintDevice;
class QPainter;

// What one printed report shows: the rows of the scratch table, in its order.
struct ReportData {
    QString subject;
    QString className;
    std::vector<ReportRow> rows;
    GradeBands bands;
    // Or, for a class of thousands, each row made from its number (0 on) when
    // the report measures it and again when its page is drawn, madeRows of
    // them: the rows are never all in memory.
    std::function<ReportRow(size_t)> makeRow = {};
    size_t madeRows = 0;

    size_t rowCount() const { return makeRow ? madeRows : rows.size(); }
    ReportRow row(size_t r) const { return makeRow ? makeRow(r) : rows[r]; }
};

// The report of a grade table, its rows made from the grid as they are drawn:
// the grid must outlive the data. A student whose sums do not fit throws
// AppError when the report is laid out, before its first page is drawn.
ReportData ClassReportData(const GradeGrid &grid, int frameCount, const QString &subject, const QString &className,
                           const GradeBands &bands);

// A score list as the report prints it: the stored list gives each score two
// characters ("5 9 10109 9 "), the report a blank between scores
// ("5 9 10 10 9 9"), so that two-digit scores never run together.
QString ReportScoreList(const QString &stored);

// The text of one report field for a row (serial is the row's 1-based place).
QString ReportFieldText(const ReportRow &row, const QString &field, int serial, const ReportDefinition &definition,
                        const GradeBands &bands);

// How many pages the report takes on a device laid out for it.
int ReportPageCount(QPagedPaintDevice &device, const ReportDefinition &definition, const ReportData &data);

// Paints every page on a device already laid out with definition.pageLayout()
// and a painter begun on it: on each page the title, subject and class, the
// column headings and as many rows as fit, the page number at the foot; the
// bar chart of the final grades after the last row.
void PaintReport(QPainter &painter, QPagedPaintDevice &device, const ReportDefinition &definition,
                 const ReportData &data);

// The report as a PDF file. Throws AppError when the file cannot be written.
void WriteReportPdf(const QString &path, const ReportDefinition &definition, const ReportData &data);
