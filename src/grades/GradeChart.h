#pragma once

#include "GradeSpread.h"

#include <QWidget>

// The bar chart of a class's final grades beside the grade table.
class GradeChart : public QWidget {
    Q_OBJECT
public:
    explicit GradeChart(QWidget *parent = nullptr);

    // The spread to show and the frame count its final grades were computed with.
    void setSpread(const GradeSpread &spread, int frameCount);
    void clear();
    const GradeSpread &spread() const { return m_spread; }
    bool isEmpty() const { return m_frameCount == 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GradeSpread m_spread;
    int m_frameCount = 0;
};
