#pragma once

#include "FrameStatistics.h"

#include <QWidget>

// A bar a frame, in frame order: the share of the class at or above the frame's
// pass mark. The hardest frames' bars stand out; a frame without a pass mark or
// without results has no bar.
class PassShareChart : public QWidget {
    Q_OBJECT
public:
    explicit PassShareChart(QWidget *parent = nullptr);

    void setStatistics(std::vector<FrameStatistic> statistics);
    const std::vector<FrameStatistic> &statistics() const { return m_statistics; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<FrameStatistic> m_statistics;
};
