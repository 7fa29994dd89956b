/*
 * Answers the tool tip requests of an item view, showing an item's text when it does not fit. A
 * watcher filters the events of the viewport, finds the item under the mouse and compares the
 * text's width with the visible part of the item. As a child of the view, it is deleted with it.
 */
#include "ItemToolTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace {

class LongItemToolTips : public QObject {
public:
    explicit LongItemToolTips(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return QObject::eventFilter(watched, event);
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = m_view->visualRect(index);
        if (index.isValid() && isCutOff(text, rect))
            QToolTip::showText(help->globalPos(), text, m_view->viewport(), rect);
        else
            QToolTip::hideText();
        // The event ends here, so the view's own tool tip handling does not run.
        return true;
    }

private:
    bool isCutOff(const QString &text, const QRect &rect) const
    {
        // The view draws an item's text inside a margin on either side.
        const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
        // Only the part inside the viewport counts: an item from -10 to 150 in a viewport 120 wide
        // shows 120 pixels, so with margins of 3 a text of 115 counts as cut off (121 > 120).
        const int shown = std::min(rect.right(), m_view->viewport()->width() - 1) - std::max(rect.left(), 0) + 1;
        return m_view->fontMetrics().horizontalAdvance(text) + 2 * margin > shown;
    }

    QAbstractItemView *m_view;
};

} // namespace

void ShowLongItemsInToolTips(QAbstractItemView *view)
{
    if (view)
        new LongItemToolTips(view);
}
