/*
 * Lays grade rows out as a paged report and paints it on a paged device, which for the PDF is a
 * QPdfWriter over a file. One layout pass makes and measures each row, splits the rows into pages
 * and tallies the final grades for the chart. Page counting and painting both run that pass, so
 * they agree as long as definition, data and device are the same. Painting then follows the page
 * starts and asks the data for each row a second time, so a row source must give the same row both
 * times.
 */
#include "ReportRenderer.h"

#include "AppError.h"
#include "FileWriter.h"
#include "GradeGrid.h"
#include "GradeSpread.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The whole room the chart takes. After the table this includes one line of gap above it; on a
// page of its own the chart fills all of it.
constexpr qreal chartHeightMm = 80;

// The geometry of the report on one device: fonts, column places, row heights
// and which rows go on which page. Painting and counting pages share it.
struct Layout {
    QFont body;
    QFont bold;
    QFont title;
    // Device pixels in one millimetre; the lengths in this struct are in device pixels.
    qreal mm = 1;
    QRectF page;
    std::vector<qreal> columnLeft;
    std::vector<qreal> columnWidth;
    qreal line = 0;
    qreal headerHeight = 0;
    qreal headingRowHeight = 0;
    qreal footerHeight = 0;
    // One height per data row, under the same index, so painting can place rows without measuring
    // them again.
    std::vector<qreal> rowHeights;
    std::vector<qsizetype> pageStarts; // index of the first row on each page
    bool chartOnNewPage = false;
    GradeSpread spread; // of every row, for the chart after the last

    qreal padding() const { return mm * 1; }
    qreal tableTop() const { return page.top() + headerHeight; }
    qreal tableBottom() const { return page.bottom() - footerHeight; }
    int pageCount() const { return int(pageStarts.size()) + (chartOnNewPage ? 1 : 0); }
};

// Texts wrap at blanks; score lists between their scores.
constexpr int wrapFlags = Qt::TextWordWrap;

// Makes every row once to measure it, so its cost grows with the class. An exception from making a
// row leaves here before anything is painted.
Layout layOut(QPagedPaintDevice &device, const ReportDefinition &d, const ReportData &data)
{
    Layout l;
    const int dpi = device.logicalDpiY();
    // An inch is 25.4 mm: at 300 dpi a millimetre is about 11.8 pixels.
    l.mm = dpi / 25.4;
    l.page = QRectF(device.pageLayout().paintRectPixels(dpi));
    // Drops the margin offset. The painter's origin already lies inside the margins, so keeping
    // the offset would count them twice.
    l.page.moveTopLeft(QPointF(0, 0));
    l.body = QFont(d.font);
    l.body.setPointSizeF(d.fontSize);
    l.bold = l.body;
    l.bold.setBold(true);
    l.title = l.bold;
    l.title.setPointSizeF(d.fontSize + 4);

    // Measured against the device: a font's height in pixels depends on the device's resolution,
    // and screen metrics would not fit the page.
    const QFontMetricsF body(l.body, &device);
    const QFontMetricsF title(l.title, &device);
    l.line = body.height();

    // Columns wider than the page together are narrowed in proportion.
    qreal total = 0;
    for (const ReportColumn &c : d.columns)
        total += c.widthMm * l.mm;
    // On a page 180 mm wide, columns of 200 mm together get the scale 0.9, so one of 20 mm becomes
    // 18 mm. A narrower table keeps its widths and is centred by the next line.
    const qreal scale = total > l.page.width() ? l.page.width() / total : 1.0;
    qreal left = l.page.left() + (l.page.width() - total * scale) / 2;
    for (const ReportColumn &c : d.columns) {
        l.columnLeft.push_back(left);
        l.columnWidth.push_back(c.widthMm * l.mm * scale);
        left += l.columnWidth.back();
    }

    // The tallest cell decides, and a row of empty cells is still one line high. Text is wrapped
    // in the width and with the flags paintRow uses; the box is 1e6 tall so that height never
    // limits it. Other flags or padding here would let drawn text spill out of its cell.
    auto rowHeight = [&](const QFont &font, auto textOf) {
        const QFontMetricsF m(font, &device);
        qreal h = m.height();
        for (qsizetype i = 0; i < d.columns.size(); ++i) {
            const QRectF box(0, 0, l.columnWidth[size_t(i)] - 2 * l.padding(), 1e6);
            h = std::max(h, m.boundingRect(box, wrapFlags, textOf(i)).height());
        }
        return h + 2 * l.padding();
    };
    // A title band of 1.4 title heights, then 1.5 lines for subject and class as paintHeader draws
    // them, which leaves 0.3 of a line before the table.
    l.headerHeight = title.height() * 1.4 + l.line * 1.8;
    l.headingRowHeight = rowHeight(l.bold, [&](qsizetype i) { return d.columns[i].heading; });
    // Half a line of gap and 1.5 lines for the page number, as paintFooter places them.
    l.footerHeight = l.line * 2;
    // Each row is made, measured and let go: only its height stays.
    const size_t rows = data.rowCount();
    l.rowHeights.reserve(rows);
    for (size_t r = 0; r < rows; ++r) {
        const ReportRow row = data.row(r);
        l.rowHeights.push_back(rowHeight(l.body, [&](qsizetype i) {
            return ReportFieldText(row, d.columns[i].field, int(r) + 1, d, data.bands);
        }));
        // Counted while the row is at hand, so the chart needs no further pass over the data.
        l.spread.count(row, data.bands);
    }

    qreal y = l.tableTop() + l.headingRowHeight;
    // The first page is there even without rows, so an empty report still prints its title and
    // column headings.
    l.pageStarts.push_back(0);
    // With room for 100 pixels of rows and three rows of 40, the first two end at 80 and the third
    // would end at 120, so it opens a page and the starts are 0 and 2.
    for (size_t r = 0; r < l.rowHeights.size(); ++r) {
        // A row taller than a whole page still gets a page of its own.
        if (y + l.rowHeights[r] > l.tableBottom() && y > l.tableTop() + l.headingRowHeight) {
            l.pageStarts.push_back(qsizetype(r));
            y = l.tableTop() + l.headingRowHeight;
        }
        y += l.rowHeights[r];
    }
    // Here y is the bottom of the last page's table; the chart moves to a new page when its full
    // height does not fit below that.
    l.chartOnNewPage = d.chart && y + chartHeightMm * l.mm > l.tableBottom();
    return l;
}

void paintHeader(QPainter &p, const Layout &l, const ReportDefinition &d, const ReportData &data)
{
    p.setFont(l.title);
    const QFontMetricsF title(l.title, p.device());
    p.drawText(QRectF(l.page.left(), l.page.top(), l.page.width(), title.height() * 1.4), Qt::AlignCenter, d.title);
    p.setFont(l.body);
    const QRectF info(l.page.left(), l.page.top() + title.height() * 1.4, l.page.width(), l.line * 1.5);
    p.drawText(info, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Môn: %1").arg(data.subject));
    p.drawText(info, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Lớp: %1").arg(data.className));
}

void paintRow(QPainter &p, const Layout &l, const ReportDefinition &d, qreal top, qreal height, bool heading,
              const std::function<QString(qsizetype)> &textOf)
{
    p.setFont(heading ? l.bold : l.body);
    for (qsizetype i = 0; i < d.columns.size(); ++i) {
        const QRectF cell(l.columnLeft[size_t(i)], top, l.columnWidth[size_t(i)], height);
        // Filled before the frame and the text are drawn, or the grey would cover them.
        if (heading)
            p.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
        p.drawRect(cell);
        const Qt::Alignment align = heading ? Qt::AlignHCenter : d.columns[i].alignment;
        p.drawText(cell.adjusted(l.padding(), l.padding(), -l.padding(), -l.padding()),
                   int(align | Qt::AlignVCenter) | wrapFlags, textOf(i));
    }
}

void paintFooter(QPainter &p, const Layout &l, int page, int pages)
{
    p.setFont(l.body);
    p.drawText(QRectF(l.page.left(), l.tableBottom() + l.line * 0.5, l.page.width(), l.line * 1.5),
               Qt::AlignCenter, QStringLiteral("Trang %1/%2").arg(page).arg(pages));
}

} // namespace

QString ReportScoreList(const QString &stored)
{
    QStringList scores;
    // Steps by the stored width of two characters. A blank pair is skipped and a single last
    // character counts as a score: "10  7" gives "10 7".
    for (qsizetype i = 0; i < stored.size(); i += 2) {
        const QString score = stored.mid(i, 2).trimmed();
        if (!score.isEmpty())
            scores << score;
    }
    return scores.join(QLatin1Char(' '));
}

QString ReportFieldText(const ReportRow &row, const QString &field, int serial, const ReportDefinition &definition,
                        const GradeBands &bands)
{
    if (field == QLatin1String("STT"))
        return QString::number(serial);
    if (field == QLatin1String("Ma_hoc_sinh"))
        return QString::number(row.code);
    if (field == QLatin1String("Ten_hoc_sinh"))
        return row.name;
    if (field == QLatin1String("Diem_he_so_1"))
        return ReportScoreList(row.coefficient1Scores);
    if (field == QLatin1String("Diem_he_so_2"))
        return ReportScoreList(row.coefficient2Scores);
    if (field == QLatin1String("Diem_trung_binh"))
        return ReportGradeText(row.average, definition);
    // This grade is text in the row, so the definition's decimals and its text for -1 do not apply
    // to it.
    if (field == QLatin1String("Diem_thi"))
        return row.finalTest.trimmed();
    if (field == QLatin1String("Diem_tong_ket"))
        return ReportGradeText(row.finalGrade, definition);
    if (field == QLatin1String("Xep_loai"))
        return bands.nameOf(row.finalGrade);
    if (field == QLatin1String("Ten_mon"))
        return row.subject;
    if (field == QLatin1String("Lop"))
        return row.className;
    // A field name not handled above gives an empty cell.
    return QString();
}

ReportData ClassReportData(const GradeGrid &grid, int frameCount, const QString &subject, const QString &className,
                           const GradeBands &bands)
{
    ReportData data{subject, className, {}, bands};
    // The row count is taken once, here. Rows removed from the grid afterwards would make the
    // report ask for rows past its end.
    data.madeRows = grid.rows.size();
    data.makeRow = [&grid, frameCount, subject, className](size_t r) {
        return ComputeReportRow(grid.rows[r], frameCount, subject, className);
    };
    return data;
}

int ReportPageCount(QPagedPaintDevice &device, const ReportDefinition &definition, const ReportData &data)
{
    return layOut(device, definition, data).pageCount();
}

void PaintReport(QPainter &painter, QPagedPaintDevice &device, const ReportDefinition &d, const ReportData &data)
{
    const Layout l = layOut(device, d, data);
    const int pages = l.pageCount();
    // A pen of width 0 is cosmetic: one device pixel wide at any resolution.
    painter.setPen(QPen(Qt::black, 0));
    for (size_t page = 0; page < l.pageStarts.size(); ++page) {
        // The device already stands on its first page; a new page before it would leave a blank
        // sheet.
        if (page > 0)
            device.newPage();
        paintHeader(painter, l, d, data);
        qreal y = l.tableTop();
        paintRow(painter, l, d, y, l.headingRowHeight, true, [&](qsizetype i) { return d.columns[i].heading; });
        y += l.headingRowHeight;
        // The page's rows are made again as they are drawn.
        const size_t end = page + 1 < l.pageStarts.size() ? size_t(l.pageStarts[page + 1]) : l.rowHeights.size();
        // The last page has no following start, so it ends at the row count. The serial goes on
        // across pages because it comes from r.
        for (size_t r = size_t(l.pageStarts[page]); r < end; ++r) {
            const ReportRow row = data.row(r);
            paintRow(painter, l, d, y, l.rowHeights[r], false, [&](qsizetype i) {
                return ReportFieldText(row, d.columns[i].field, int(r) + 1, d, data.bands);
            });
            y += l.rowHeights[r];
        }
        // The chart starts a line below the table and is a line shorter, so it ends exactly where
        // layOut checked that it fits.
        if (d.chart && !l.chartOnNewPage && page + 1 == l.pageStarts.size()) {
            painter.setFont(l.body);
            PaintGradeSpread(painter, QRectF(l.page.left(), y + l.line, l.page.width(), chartHeightMm * l.mm - l.line),
                             l.spread);
        }
        paintFooter(painter, l, int(page) + 1, pages);
    }
    if (l.chartOnNewPage) {
        device.newPage();
        paintHeader(painter, l, d, data);
        painter.setFont(l.body);
        PaintGradeSpread(painter, QRectF(l.page.left(), l.tableTop(), l.page.width(), chartHeightMm * l.mm),
                         l.spread);
        // The page total already includes the chart's page, so its number is the total itself.
        paintFooter(painter, l, pages, pages);
    }
}

void WriteReportPdf(const QString &path, const ReportDefinition &definition, const ReportData &data)
{
    FileWriter::writeDevice(path, [&](QIODevice &file) {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("%1 - %2 - %3").arg(definition.title, data.subject, data.className));
        writer.setCreator(QStringLiteral("dayhoc"));
        // Set before the painter begins, so that the first page already has the definition's paper
        // and margins.
        writer.setPageLayout(definition.pageLayout());
        // Declared after the writer, so it is destroyed first when an exception leaves the lambda,
        // while its device still exists.
        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không ghi được tệp %1").arg(path));
        PaintReport(painter, writer, definition, data);
        // Finishes the PDF while the file is still open for writing.
        painter.end();
    });
}
