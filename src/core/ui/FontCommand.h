#pragma once

class QMdiArea;
class QWidget;
class RichTextBox;

// The font command: the format of the box's selection changed through the font
// dialog (Cancel keeps it). Without a box, or when the selection mixes formats,
// the three-line notice says so. The workspace's toolbar runs it on the box that
// has the focus; modal windows with a rich-text box run it on theirs.
void ChangeFont(RichTextBox *box, QWidget *parent);

// The rich-text box that has the focus in the active child window of the area,
// or nullptr.
RichTextBox *FocusedRichTextBox(QMdiArea *area);
