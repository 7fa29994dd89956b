#pragma once

class QWidget;
class RichTextBox;

// The font command: the format of the box's selection changed through the font
// dialog (Cancel keeps it). Without a box, or when the selection mixes formats,
// the three-line notice says so. The workspace's toolbar runs it on the box that
// has the focus; modal windows with a rich-text box run it on theirs.
void ChangeFont(RichTextBox *box, QWidget *parent);
