#pragma once

class QListWidget;
class QListWidgetItem;

// The list's selected item, or nullptr when it has none.
QListWidgetItem *SelectedItem(const QListWidget *list);

// Takes the selected item out of the list and leaves no item selected. This is
// not a click of the user, so the list's click handlers do not run.
void RemoveSelectedItem(QListWidget *list);
