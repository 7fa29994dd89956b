#pragma once

#include <QColor>

class QWidget;

// Text stays readable, enabled or not: its contrast on its background is at
// least 4.5 to 1 (the ratio of the relative luminances, as screen-reading
// guidelines measure it).
constexpr double ReadableContrast = 4.5;

// The colour chosen for disabled text goes a little further: the thin strokes
// of smoothed glyphs draw lighter than their colour, and what is seen must
// still read at 4.5 to 1.
constexpr double DisabledTextContrast = 5.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);

// The colour nearest to `text`, on the way to black or to white (whichever
// goes further from the background), whose contrast on `background` is at
// least `ratio`; `text` itself when it already has it.
QColor ReadableOn(const QColor &text, const QColor &background, double ratio = ReadableContrast);

// Gives the window's disabled captions, labels, check boxes and box texts a
// readable colour on their backgrounds, so a greyed control can still be read.
// Call it after the window's own colours are set; its controls follow.
void MakeDisabledTextReadable(QWidget *window);
