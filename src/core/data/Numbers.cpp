#include "Numbers.h"

#include "AppError.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

template <class T>
T roundChecked(double value)
{
    if (std::isnan(value))
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số"));
    const double r = std::nearbyint(value); // the default mode rounds halves to even
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số"));
    return T(r);
}

} // namespace

namespace Numbers {

double LeadingNumber(const QString &text)
{
    QByteArray s;
    s.reserve(text.size());
    bool digits = false, point = false, exponent = false, expDigits = false;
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
            s.append(char(c));
        } else if (c == u'.' && !point && !exponent) {
            point = true;
            s.append('.');
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            s.append('e');
        } else {
            break;
        }
    }
    if (exponent && !expDigits) {
        while (!s.isEmpty() && (s.back() == 'e' || s.back() == '+' || s.back() == '-'))
            s.chop(1);
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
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
