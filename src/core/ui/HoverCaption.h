#pragma once

#include <QString>

class QLabel;
class QWidget;

// Picture buttons have no tooltips: their window shows a caption label while the
// mouse is well inside the control, and hides it again near the edge.
//
// Shows the window's label `labelName` with `text` at (left, top) twips when
// minX < x < maxX and minY < y < maxY (the mouse position in twips relative to
// the control); hides it otherwise. A caption that would run off the edge of
// the label's parent is moved back inside it.
void ShowHoverCaption(QWidget *window, const QString &labelName, const QString &text, int left, int top,
                      int xMouse, int yMouse, int maxX, int maxY);

// A caption label as the windows have them: pale yellow, single border, hidden.
QLabel *NewHoverCaption(QWidget *parent, const char *name);

// Hides the window's caption label of that name, if it has one.
void HideHoverCaption(QWidget *window, const QString &labelName);

// The button captions of the main window (label Label7) and of the workspace's
// authoring (Label7) and study (Label6) toolbars.
void MouseMove2(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse,
                int YMouse);
void MouseMove1(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse,
                int YMouse);
void MoveMouse(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse,
               int YMouse);
