#pragma once

#include <QList>
#include <QStringList>

class FrmMain;

// Walks the main window's lists down to a node of the current subject, as
// clicks on each list would, then opens it as the "Sửa" button does: a chapter
// or lesson or section in the node editor, a frame in its editor and from there
// the workspace. `rows` holds the node's row in each list from the chapter
// list down and `names` the name each row must show. The main window must be
// authoring in that subject; false when a list does not show that name there
// (the subject changed meanwhile) or the name is empty, which the lists cannot
// act on.
bool OpenNodeFromLists(FrmMain &main, const QList<int> &rows, const QStringList &names);
