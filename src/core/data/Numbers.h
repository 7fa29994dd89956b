#pragma once

#include <QString>
#include <QStringView>

// The number rules every window uses when it reads a box or writes a message.
namespace Numbers {

// The number at the start of a text, as the older program read boxes: blanks are
// skipped anywhere, reading stops at the first character that cannot continue a
// number; no number gives 0. A decimal comma reads as a decimal point ("2,5" is
// 2.5), as Vietnamese write fractions.
double LeadingNumber(const QString &text);
// The same rule for a cell of a results text: the usual cell, a few plain digits,
// is read on the spot, since a large class has millions of them.
double LeadingNumber(QStringView text);

// A value rounded to a number of decimals, halves to the even neighbour, as
// averages are shown.
double RoundHalfEven(double value, int decimals);

// A number box as a person fills it: the whole text must be a number (blanks
// anywhere, a sign, a decimal comma or point); an empty box is 0. Anything else
// throws AppError 13 naming the box: Ô "Điểm" cần một số.
double BoxNumber(const QString &text, const QString &box);
// The same for a whole-number box of a 16-bit (32-bit) column: a fraction
// throws the error that names the box; out of range throws the overflow error
// naming the box and its limits.
qint16 BoxInt16(const QString &text, const QString &box);
qint32 BoxInt32(const QString &text, const QString &box);

// To a 16-bit integer, halves to the even neighbour; out of range throws Overflow.
qint16 RoundToInt16(double value);
// The same for 32-bit integers.
qint32 RoundToInt32(double value);

// A number as messages write it: a blank in front of a non-negative value
// (" 7", "-3", " 2.5", " .5").
QString SignedNumber(double value);

} // namespace Numbers
