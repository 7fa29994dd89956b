#pragma once

#include <QString>

class FrmMain;

// The question asked before deleting a node of a level; "" for any other level.
QString DeleteQuestion(int level);

// The delete button: asks, removes the node last selected with everything under
// it, and takes it out of its list.
void DeleteSelectedNode(FrmMain &main);
