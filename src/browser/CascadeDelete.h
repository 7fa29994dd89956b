#pragma once

class FrmMain;

// The delete button: removes the node last selected, with everything under it.
void DeleteSelectedNode(FrmMain &main);
