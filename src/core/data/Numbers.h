#pragma once

#include <QString>

// The number rules every window uses when it reads a box or writes a message.
namespace Numbers {

// The number at the start of a text, as the older program read boxes: blanks are
// skipped anywhere, reading stops at the first character that cannot continue a
// number; no number gives 0.
double LeadingNumber(const QString &text);

// To a 16-bit integer, halves to the even neighbour; out of range throws Overflow.
qint16 RoundToInt16(double value);
// The same for 32-bit integers.
qint32 RoundToInt32(double value);

// A number as messages write it: a blank in front of a non-negative value
// (" 7", "-3", " 2.5", " .5").
QString SignedNumber(double value);

} // namespace Numbers
