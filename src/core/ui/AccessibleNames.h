#pragma once

#include <QString>

class QWidget;

// Every control a person can reach has a name that a screen reader (or any
// client of the desktop's accessibility bus) reads out: its caption, the label
// that names it, or its hover text.

// The name a caption, label or hover text gives: the text without the blanks
// that pad it (" Thoát hệ thống " gives "Thoát hệ thống").
QString AccessibleCaption(const QString &caption);

// Names every control of a window that has no name yet, once its controls are
// built:
// - a button by its caption without its shortcut mark, when the caption is
//   padded (an unpadded caption already names it, and keeps naming it when it
//   changes); a button without a caption by its hover text (tool tip);
// - a box, list or other input by the label that names it: the label whose
//   buddy it is, else the nearest label just above it or just to its left (that
//   label becomes its buddy, so a label whose text changes keeps naming it);
//   a list or grid gets the label's text as its name, other boxes follow the
//   label;
// - a box without a label by its hover text (tool tip);
// - the inner box of a named box (the text of a rich-text box) by that name.
// Buttons whose only caption is a hover caption label get their names from
// their window (setAccessibleName with AccessibleCaption of the caption).
void NameControls(QWidget *window);
