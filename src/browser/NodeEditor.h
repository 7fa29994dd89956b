#pragma once

class FrmMain;

// The tool strip's new and edit buttons: prepare the node editor for the level
// the main window has selected and show it.
void NewNode(FrmMain &main);
void EditNode(FrmMain &main);
