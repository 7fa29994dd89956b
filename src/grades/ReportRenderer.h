#pragma once

#include "GradeBands.h"
#include "ReportAverages.h"
#include "ReportDefinition.h"

#include <vector>

class QPagedPaintDevice;
class QPainter;

// What one printed report shows: the rows of the scratch table, in its order.
struct ReportData {
    QString subject;
    QString className;
    std::vector<ReportRow> rows;
    GradeBands bands;
};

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
