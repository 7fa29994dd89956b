#pragma once

class QAbstractItemView;

// An item whose text is too long for its view (cut off at the edge) shows its
// whole text in a tool tip when the mouse rests on it; items that show whole
// get none. The watcher belongs to the view.
void ShowLongItemsInToolTips(QAbstractItemView *view);
