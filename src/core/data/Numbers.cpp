/*
 * Turns typed text into numbers and numbers into text. The reading is done by one scanner,
 * scanNumber: LeadingNumber takes whatever number it found, while the box readers also insist that
 * the number took in the whole text. Narrowing to 16 or 32 bits goes through roundChecked, which
 * throws instead of wrapping round.
 */
#include "Numbers.h"

#include "AppError.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// Rounds first and tests the range afterwards: for qint16, 32767.4 becomes 32767 and passes, while
// 32767.5 goes to the even 32768 and throws. NaN needs a test of its own, because both range
// comparisons are false for it.
template <class T>
T roundChecked(double value, const QString &box = QString())
{
    const double r = std::nearbyint(value); // the default mode rounds halves to even
    if (std::isnan(value) || r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) {
        if (box.isEmpty())
            throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số"));
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số: ô \"%1\" chỉ nhận số từ %2 đến %3")
                                                  .arg(box)
                                                  .arg(std::numeric_limits<T>::min())
                                                  .arg(std::numeric_limits<T>::max()));
    }
    return T(r);
}

struct Scan {
    double value = 0;
    bool whole = true; // every character but blanks belonged to the number
};

Scan scanNumber(const QString &text)
{
    QByteArray s;
    s.reserve(text.size());
    bool digits = false, point = false, exponent = false, expDigits = false;
    Scan scan;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const bool atStart = s.isEmpty();
        const char last = s.isEmpty() ? '\0' : s.back();
        if (c >= u'0' && c <= u'9') {
            (exponent ? expDigits : digits) = true;
            s.append(char(c));
        } else if ((c == u'+' || c == u'-') && (atStart || (exponent && (last == 'e')))) {
            // A sign counts only at the very start or right after the exponent letter; in "5-3" it
            // ends the number, which is 5.
            s.append(char(c));
        } else if ((c == u'.' || c == u',') && !point && !exponent) {
            point = true;
            s.append('.');
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            // The exponent letter d is written as e, so "1d3" reads as 1000.
            s.append('e');
        } else {
            scan.whole = false;
            break;
        }
    }
    // An exponent that got no digits is taken back: "3e+" is cut to "3", which gives the value 3
    // but not a whole text.
    if (exponent && !expDigits) {
        scan.whole = false;
        while (!s.isEmpty() && (s.back() == 'e' || s.back() == '+' || s.back() == '-'))
            s.chop(1);
    }
    if (!digits) {
        // Only an empty (or blank) text stands for no number at all.
        scan.whole = scan.whole && s.isEmpty();
        return scan;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // A number too large for a double, such as "1e999", leaves the value 0 and is not whole, so a
    // box refuses it.
    if (ok && std::isfinite(v))
        scan.value = v;
    else
        scan.whole = false;
    return scan;
}

} // namespace

namespace Numbers {

double LeadingNumber(const QString &text)
{
    return scanNumber(text).value;
}

double BoxNumber(const QString &text, const QString &box)
{
    const Scan scan = scanNumber(text);
    if (!scan.whole)
        throw AppError(ErrorNumber::TypeMismatch, QStringLiteral("Ô \"%1\" cần một số").arg(box));
    return scan.value;
}

namespace {

// A whole-number box that holds a fraction is refused rather than rounded:
// "2,5" stored as 2 would be a value nobody typed.
double wholeBoxNumber(const QString &text, const QString &box)
{
    const double value = BoxNumber(text, box);
    if (std::isfinite(value) && value != std::trunc(value))
        throw AppError(ErrorNumber::TypeMismatch,
                       QStringLiteral("Ô \"%1\" cần một số nguyên, không nhận %2").arg(box, text.trimmed()));
    return value;
}

} // namespace

qint16 BoxInt16(const QString &text, const QString &box)
{
    return roundChecked<qint16>(wholeBoxNumber(text, box), box);
}

qint32 BoxInt32(const QString &text, const QString &box)
{
    return roundChecked<qint32>(wholeBoxNumber(text, box), box);
}

double LeadingNumber(QStringView text)
{
    // Nine digits make at most 999999999, which fits an int, so the loop cannot overflow. An empty
    // text, a sign, a blank or a decimal takes the full scan below.
    if (!text.isEmpty() && text.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return value;
    }
    return LeadingNumber(text.toString());
}

double RoundHalfEven(double value, int decimals)
{
    // With 2 decimals, 0.125 is scaled to 12.5, rounded to the even 12 and returned as 0.12.
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

qint16 RoundToInt16(double value)
{
    return roundChecked<qint16>(value);
}

qint32 RoundToInt32(double value)
{
    return roundChecked<qint32>(value);
}

QString SignedNumber(double value)
{
    // Seven significant digits are tried first. Where that gives an exponent, six plain decimals
    // are written and their trailing zeros cut: 12345678 goes through "12345678.000000" to
    // "12345678".
    QString s = QString::number(value, 'g', 7);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    // Like the older program, a fraction below one has no zero before the point.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return value >= 0 ? QLatin1Char(' ') + s : s;
}

} // namespace Numbers
