#include "ToneMarkRows.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Capitals with the highest stacks of marks, and letters that reach lowest.
const QString tallestLetters = QStringLiteral("ẤẦẨẪẬẮẰẲẴẶẾỀỂỄỆỐỒỔỖỘỚỜỞỠỢỨỪỬỮỰỲÝỶỸỴgjpqyỵ");

class ToneMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : option.font;
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(tallestLetters);
        // The text stands centred: what the marks need above the line, the row
        // gets above and below.
        const int above = std::max(0, -ink.top() - metrics.ascent());
        const int below = std::max(0, ink.bottom() - metrics.descent());
        const int needed = metrics.height() + 2 * std::max(above, below) + 2;
        size.setHeight(std::max(size.height(), needed));
        return size;
    }
};

} // namespace

void GiveRoomToToneMarks(QAbstractItemView *view)
{
    if (!view)
        return;
    QAbstractItemDelegate *current = view->itemDelegate();
    if (dynamic_cast<ToneMarkDelegate *>(current)
        || (current && current->metaObject() != &QStyledItemDelegate::staticMetaObject))
        return;
    view->setItemDelegate(new ToneMarkDelegate(view));
}
