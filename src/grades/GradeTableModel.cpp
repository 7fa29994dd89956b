/*
 * Serves a GradeGrid to Qt's table views without copying its cells. setGrid replaces the whole
 * grid within a model reset, and later calls read from it by row and column.
 */
#include "GradeTableModel.h"

void GradeTableModel::setGrid(GradeGrid grid)
{
    beginResetModel();
    m_grid = std::move(grid);
    // Kept because the grid's own count walks through every row, while views ask for it often.
    m_columns = m_grid.columnCount();
    endResetModel();
}

int GradeTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children in a flat table, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_grid.rows.size());
}

int GradeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GradeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_grid.cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() != 1)
        return int(Qt::AlignCenter);
    return {};
}

QVariant GradeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.heading(section);
    return section + 1;
}

// Both ends are inclusive, and no line break follows the last row.
QString GradeTableModel::cellsAsText(int top, int left, int bottom, int right) const
{
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << m_grid.cell(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}
