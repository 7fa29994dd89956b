/*
 * Draws a class's grade spread and repeats it in words for screen readers. setSpread and clear
 * replace the stored spread and frame count and ask for a repaint; paintEvent then draws from
 * them.
 */
#include "GradeChart.h"

#include <QPainter>

GradeChart::GradeChart(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Biểu đồ xếp loại"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void GradeChart::setSpread(const GradeSpread &spread, int frameCount)
{
    m_spread = spread;
    m_frameCount = frameCount;
    QStringList parts;
    const QStringList names = GradeBands::names();
    // Counts and names are matched by position, so both must keep the band order.
    for (size_t i = 0; i < spread.counts.size(); ++i)
        parts << QStringLiteral("%1: %2").arg(names[int(i)]).arg(spread.counts[i]);
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
    setToolTip(QStringLiteral("Điểm tổng kết tính với %1 liều, liều cuối là bài thi").arg(frameCount));
    update();
}

void GradeChart::clear()
{
    m_spread = {};
    m_frameCount = 0;
    setAccessibleDescription(QString());
    setToolTip(QString());
    update();
}

QSize GradeChart::sizeHint() const
{
    return {320, 260};
}

void GradeChart::paintEvent(QPaintEvent *)
{
    // A frame count of 0 marks the chart as empty, so only the background is drawn.
    if (isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    PaintGradeSpread(p, QRectF(rect()).adjusted(8, 8, -8, -8), m_spread);
}
