/*
 * Counts a class's students per grade band and paints the counts as a bar chart. The band index
 * from bandOf, 0 to 5, picks the count, the colour and the name alike, so all three lists must
 * keep one order and length.
 */
#include "GradeSpread.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <numeric>

int GradeSpread::total() const
{
    return std::accumulate(counts.begin(), counts.end(), 0);
}

void GradeSpread::count(const ReportRow &row, const GradeBands &bands)
{
    ++counts[size_t(bands.bandOf(row.finalGrade))];
}

GradeSpread SpreadOf(const std::vector<ReportRow> &rows, const GradeBands &bands)
{
    GradeSpread spread;
    for (const ReportRow &row : rows)
        spread.count(row, bands);
    return spread;
}

void PaintGradeSpread(QPainter &painter, const QRectF &area, const GradeSpread &spread)
{
    static const std::array<QColor, 6> colours{QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                               QColor(0xf9, 0xa8, 0x25), QColor(0xef, 0x6c, 0x00),
                                               QColor(0xc6, 0x28, 0x28), QColor(0x9e, 0x9e, 0x9e)};
    const QStringList names = GradeBands::names();
    // Measured for the painter's own device, so the layout follows its resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal line = metrics.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // All heights are in text lines. With a line of 20 and an area 300 high, the title takes 30, a
    // gap of 20 holds the tallest bar's count, the bars get 180 and the names the last 70.
    const QRectF titleBox(area.left(), area.top(), area.width(), line * 1.5);
    painter.drawText(titleBox, Qt::AlignCenter,
                     QStringLiteral("Xếp loại của lớp (%1 học sinh)").arg(spread.total()));

    // Three lines of names fit under the bars; a count stands above each bar.
    const QRectF plot(area.left() + line, titleBox.bottom() + line, area.width() - 2 * line,
                      area.height() - titleBox.height() - 4.5 * line);
    // An area too small for bars keeps just its title; the painter's state must be restored on
    // this way out too.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    // At least 1, so an empty class draws flat bars instead of dividing by zero.
    const int highest = std::max(1, *std::max_element(spread.counts.begin(), spread.counts.end()));
    const qreal slot = plot.width() / qreal(spread.counts.size());
    painter.setPen(QPen(painter.pen().color(), 0));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (size_t i = 0; i < spread.counts.size(); ++i) {
        // Multiplying by the plot height first keeps the division out of integers: 5 of a highest
        // 10 gives half the height.
        const qreal height = plot.height() * spread.counts[i] / highest;
        const QRectF bar(plot.left() + slot * qreal(i) + slot * 0.15, plot.bottom() - height, slot * 0.7, height);
        painter.fillRect(bar, colours[i]);
        painter.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - line, slot, line), Qt::AlignCenter,
                         QString::number(spread.counts[i]));
        painter.drawText(QRectF(plot.left() + slot * qreal(i), plot.bottom() + line * 0.2, slot, line * 3.3),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, names[int(i)]);
    }
    painter.restore();
}
