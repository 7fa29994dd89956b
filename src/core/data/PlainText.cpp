/*
 * Brings typed text into the characters that can be stored and finds the first one that cannot.
 * The forms build on each other: nameForm calls oneLineForm, which calls storableForm.
 * firstUnstorable applies storableForm itself, so a character that will be replaced, such as a
 * long dash, is not reported.
 */
#include "PlainText.h"

#include "Tcvn3.h"

#include <QList>

namespace PlainText {

QString storableForm(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x2013: // en dash
        case 0x2014: // em dash
            out += QLatin1Char('-');
            break;
        case 0x2026: // ellipsis
            out += QLatin1String("...");
            break;
        case 0x2018:
        case 0x2019:
            out += QLatin1Char('\'');
            break;
        case 0x201C:
        case 0x201D:
            out += QLatin1Char('"');
            break;
        case 0x00A0: // no-break space
            out += QLatin1Char(' ');
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString oneLineForm(const QString &text)
{
    QString out = storableForm(text);
    // The pair goes first, so that it leaves one blank; the loop below would make two of it.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : out) {
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return out;
}

QString nameForm(const QString &text)
{
    return oneLineForm(text).simplified();
}

QString firstUnstorable(const QString &text)
{
    // Letters typed in decomposed form ("tổ hợp" as base letter and marks) are
    // storable once composed.
    const QString composed = Tcvn3::composed(storableForm(text));
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed.at(i);
        // A character beyond U+FFFF takes two QChars, and both are returned so that the message
        // can show it whole.
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate())
            return composed.mid(i, 2);
        if (Tcvn3::encodeChar(c.unicode()) < 0 || c.isSurrogate())
            return QString(c);
    }
    return QString();
}

bool isStorable(const QString &text)
{
    return firstUnstorable(text).isEmpty();
}

QString unstorableMessage(const QString &character)
{
    // toUcs4 joins such a pair into one code: D83D DE00 is shown as U+1F600.
    const char32_t code = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const QString hex = QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("Ký tự \"%1\" (U+%2) không lưu được trong cơ sở dữ liệu. Hãy sửa lại.").arg(character, hex);
}

} // namespace PlainText
