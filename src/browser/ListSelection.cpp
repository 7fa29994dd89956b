/*
 * Counts the current item as selected only while it is also highlighted, since a list can keep a
 * current row with nothing selected.
 */
#include "ListSelection.h"

#include <QListWidget>
#include <QSignalBlocker>

QListWidgetItem *SelectedItem(const QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void RemoveSelectedItem(QListWidget *list)
{
    QListWidgetItem *item = SelectedItem(list);
    if (!item)
        return;
    const QSignalBlocker block(list);
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete list->takeItem(list->row(item));
    list->setCurrentRow(-1);
    list->clearSelection();
}
