#pragma once

#include "GradeBands.h"
#include "ReportAverages.h"

#include <QRectF>
#include <array>
#include <vector>

class QPainter;

// How many students of a class fall in each final-grade band, in the order of
// GradeBands::names() (the last count: students who do not qualify).
struct GradeSpread {
    std::array<int, 6> counts{};

    int total() const;
    void count(const ReportRow &row, const GradeBands &bands);
};

GradeSpread SpreadOf(const std::vector<ReportRow> &rows, const GradeBands &bands);

// The bar chart of a spread, one bar per band with its count above it and its
// name below, drawn with the painter's font into the rectangle. The grade table
// and the printed report draw the same picture.
void PaintGradeSpread(QPainter &painter, const QRectF &area, const GradeSpread &spread);
