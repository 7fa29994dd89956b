#pragma once

#include "GradeGrid.h"

#include <QAbstractTableModel>

// The grade table's grid as the view shows it: the headings of the build over
// its rows, one cell per token, read straight from the grid (no item per cell).
class GradeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(GradeGrid grid);
    const GradeGrid &grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cells of a rectangle of the grid as tab-separated lines, as a
    // spreadsheet takes them from the clipboard.
    QString cellsAsText(int top, int left, int bottom, int right) const;

private:
    GradeGrid m_grid;
    int m_columns = 2;
};
