/*
 * Turns one cell of an old file into the value to store, or into a reason for refusing it. convert
 * settles unreadable and null cells first, then numeric and yes/no targets by what the column
 * wants, and the remaining targets by what the cell holds. numberOf and wholeNumber serve the
 * numeric targets, textBytes and stored the text ones. Refusals travel in the Result and are not
 * thrown, so a caller can go on to the next cell.
 */
#include "JetConvert.h"

#include "AppError.h"
#include "Numbers.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

using Kind = JetColumn::Kind;
using Target = JetTargets::Kind;
using JetConvert::Result;

Result refused(const QString &why)
{
    return {QVariant(), why};
}

QString numberText(const QVariant &cell, Kind from)
{
    if (from == Kind::Integer)
        return QString::number(cell.toLongLong());
    if (from == Kind::YesNo)
        return cell.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    // The shortest digits that read back as the same double: 0.1 gives "0.1", not a long tail of
    // decimals.
    return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
}

// A number from a cell of any kind that holds one; false when it holds none.
bool numberOf(const QVariant &cell, Kind from, double *value)
{
    switch (from) {
    case Kind::YesNo:
        *value = cell.toBool() ? -1 : 0;
        return true;
    case Kind::Integer:
    // Infinity and NaN count as holding no number, so they cannot reach a column.
    case Kind::Real:
        *value = cell.toDouble();
        return std::isfinite(*value);
    case Kind::Text: {
        // Text comes either as a string or as raw bytes; for digits the Latin-1 reading of the
        // bytes is enough.
        const QString text = cell.typeId() == QMetaType::QString ? cell.toString()
                                                                  : QString::fromLatin1(cell.toByteArray());
        // Reads in the C locale whatever the system's: " 7.5 " gives 7.5, while "7,5" and an empty
        // text are refused. The parser also accepts "inf" and "nan", hence the finite test below.
        bool ok = false;
        *value = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(*value);
    }
    // Dates and binary data end here and are refused for numeric columns.
    default:
        return false;
    }
}

Result wholeNumber(const QVariant &cell, Kind from, Target to)
{
    double v = 0;
    if (!numberOf(cell, from, &v))
        return refused(QStringLiteral("not a number"));
    // An AppError from the rounding becomes a refusal of this one value and does not end the whole
    // import. Both widths are handed back as qint64.
    try {
        if (to == Target::Int16)
            return {qint64(Numbers::RoundToInt16(v)), {}};
        return {qint64(Numbers::RoundToInt32(v)), {}};
    } catch (const AppError &) {
        return refused(to == Target::Int16 ? QStringLiteral("%1 is outside -32768..32767").arg(numberText(cell, from))
                                           : QStringLiteral("%1 is outside the 32-bit range").arg(numberText(cell, from)));
    }
}

QVariant stored(const QByteArray &bytes)
{
    // An empty text stays empty: an empty password is not a missing one.
    if (bytes.isEmpty())
        return QStringLiteral("");
    // Each byte becomes the character of the same value, 0xB8 as U+00B8, so the bytes can be
    // recovered exactly.
    return QString::fromLatin1(bytes);
}

} // namespace

namespace JetConvert {

std::optional<QByteArray> textBytes(const QVariant &cell, JetCodePage::Page page, QString *refusal)
{
    // A cell that is not a string already holds the typed bytes, so the page plays no part.
    if (cell.typeId() != QMetaType::QString)
        return cell.toByteArray();
    const QString text = cell.toString();
    qsizetype bad = 0;
    if (auto bytes = JetCodePage::bytesOf(text, page, &bad))
        return bytes;
    // The caller may pass no place for the reason. The position is given from 1: U+1EA1 at index 2
    // is reported as "U+1EA1 at 3".
    if (refusal) {
        *refusal = QStringLiteral("character U+%1 at %2 is no byte of code page %3")
                       .arg(QString::number(text.at(bad).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                       .arg(bad + 1)
                       .arg(JetCodePage::number(page));
    }
    return std::nullopt;
}

Result convert(const QVariant &cell, Kind from, Target to, JetCodePage::Page page)
{
    // Comes before the conversions so that an unreadable cell is reported with its own reason and
    // not taken for a zero or an empty text.
    if (cell.metaType() == QMetaType::fromType<JetUnreadable>())
        return refused(cell.value<JetUnreadable>().reason);
    // Null stays Null, whatever the column.
    if (!cell.isValid() || cell.isNull())
        return {};
    // The numeric and yes/no targets return inside this switch; the others break out and are
    // settled by the cell's kind below.
    switch (to) {
    case Target::Int16:
    case Target::Int32:
        return wholeNumber(cell, from, to);
    case Target::Real: {
        double v = 0;
        if (!numberOf(cell, from, &v))
            return refused(QStringLiteral("not a number"));
        return {v, {}};
    }
    case Target::YesNo:
        if (from == Kind::YesNo)
            return {qint64(cell.toBool() ? -1 : 0), {}};
        // Any number but zero is yes, stored as -1: both 1 and -1 give -1. A text is refused, even
        // one of digits.
        if (from == Kind::Integer || from == Kind::Real)
            return {qint64(cell.toDouble() != 0 ? -1 : 0), {}};
        return refused(QStringLiteral("not a yes/no value"));
    case Target::Text:
    case Target::RichText:
    case Target::Picture:
    case Target::Secret:
    case Target::Any:
        break;
    }
    switch (from) {
    case Kind::Text: {
        QString why;
        const auto bytes = textBytes(cell, page, &why);
        if (!bytes) {
            // A password is never shown, not even one of its characters.
            if (to == Target::Secret)
                why = QStringLiteral("a character is no byte of code page %1").arg(JetCodePage::number(page));
            return refused(why);
        }
        return {stored(*bytes), {}};
    }
    case Kind::YesNo:
        // A column of kind Any keeps the number as a number, where a text column gets its digits:
        // yes is -1 in the first and "-1" in the second.
        if (to == Target::Any)
            return {qint64(cell.toBool() ? -1 : 0), {}};
        return {numberText(cell, from), {}};
    case Kind::Integer:
    case Kind::Real:
        if (to == Target::Any)
            return {cell, {}};
        return {numberText(cell, from), {}};
    case Kind::DateTime:
        // Kept to the second as a text that sorts in time order, for Any as well as for text
        // columns.
        return {cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), {}};
    case Kind::Binary:
        if (to == Target::Any)
            return {cell.toByteArray(), {}};
        return refused(QStringLiteral("binary data where a text belongs"));
    }
    // Reached by a kind that has no case above.
    return refused(QStringLiteral("unknown kind of value"));
}

} // namespace JetConvert
