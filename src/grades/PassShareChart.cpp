/*
 * Paints the pass share of each frame as a bar over a scale from 0 to 100 %. setStatistics stores
 * the figures, puts them into words for assistive tools and asks for a repaint; paintEvent then
 * works from the stored figures and the current widget size.
 */
#include "PassShareChart.h"

#include <QPainter>
#include <QPaintEvent>

PassShareChart::PassShareChart(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Biểu đồ tỉ lệ đạt theo liều"));
    setMinimumHeight(120);
}

void PassShareChart::setStatistics(std::vector<FrameStatistic> statistics)
{
    m_statistics = std::move(statistics);
    QStringList parts;
    for (size_t k = 0; k < m_statistics.size(); ++k) {
        const FrameStatistic &s = m_statistics[k];
        if (s.passShare)
            parts << QStringLiteral("%1: %2%").arg(s.name).arg(qRound(*s.passShare * 100));
    }
    // What the bars show, for a screen reader.
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
    // Only schedules the painting, so the new figures must be stored before it runs.
    update();
}

QSize PassShareChart::sizeHint() const
{
    return {480, 180};
}

void PassShareChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("100%")) + 8;
    // The left margin holds the widest label, and the top margin leaves room for the upper half of
    // the "100%" label.
    const QRect plot = rect().adjusted(left, fm.height(), -8, -fm.height() - 4);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    p.setPen(palette().text().color());
    for (int pct : {0, 50, 100}) {
        const int y = plot.bottom() - plot.height() * pct / 100;
        p.drawText(QRect(0, y - fm.height() / 2, left - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1%").arg(pct));
        p.drawLine(plot.left() - 2, y, plot.right(), y);
    }
    const int n = int(m_statistics.size());
    // Without frames the scale is still drawn, but not the caption.
    if (n == 0)
        return;
    const double step = double(plot.width()) / n;
    for (int k = 0; k < n; ++k) {
        const FrameStatistic &s = m_statistics[size_t(k)];
        // A skipped frame keeps its slot, so the other bars stay at their place in the frame
        // order.
        if (!s.passShare)
            continue;
        const int h = int(plot.height() * *s.passShare + 0.5);
        // The step stays fractional, so rounding does not add up: a step of 1.5 puts the bars at
        // 0, 1, 3 and 4. The width is at least one pixel, however many frames there are.
        const int x = plot.left() + int(k * step);
        const int w = qMax(1, int(step * 0.8));
        p.fillRect(QRect(x, plot.bottom() - h, w, h), s.hardest ? QColor(0xC6, 0x28, 0x28) : QColor(0x2E, 0x6D, 0xB4));
    }
    p.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignCenter,
               QStringLiteral("Tỉ lệ học sinh đạt, từng liều theo thứ tự"));
}
