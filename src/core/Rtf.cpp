/*
 * Converts between RTF and the plain text of a QTextDocument. Reading sets plain text only, so no
 * formatting reaches the document, and input without the RTF signature is taken as text. Writing
 * starts from the document's plain text and emits pure ASCII with a single font.
 */
#include "Rtf.h"

#include "Tcvn3.h"

#include <QTextDocument>

namespace Rtf {

bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

bool isRtf(const QString &text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

QByteArray bytesOf(const QString &rtf)
{
    QByteArray out(rtf.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char16_t u = rtf[i].unicode();
        // Units below 0x100 are taken as bytes already; the others go through TCVN3, where a
        // negative result becomes '?', so every unit yields exactly one byte.
        const int b = u < 0x100 ? int(u) : Tcvn3::encodeChar(u);
        out[i] = char(b < 0 ? '?' : b);
    }
    return out;
}

void read(const QByteArray &rtf, QTextDocument *document)
{
    document->setPlainText(plainText(rtf));
}

void read(const QString &rtf, QTextDocument *document)
{
    if (!isRtf(rtf))
        document->setPlainText(rtf);
    else
        read(bytesOf(rtf), document);
}

QString plainText(const QByteArray &rtf)
{
    if (!isRtf(rtf))
        return QString::fromLatin1(rtf);
    QString out;
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        else if (c == '\\') {
            ++i;
            while (i < rtf.size() && QChar::isLetterOrNumber(uchar(rtf[i])))
                ++i;
        } else if (c != '\r' && c != '\n')
            out += QLatin1Char(c);
    }
    return out;
}

QString plainText(const QString &rtf)
{
    return isRtf(rtf) ? plainText(bytesOf(rtf)) : rtf;
}

QByteArray write(const QTextDocument &document)
{
    QByteArray out("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 .VnTime;}}\n");
    for (QChar c : document.toPlainText()) {
        if (c == u'\n')
            out += "\\par\n";
        else if (c == u'\\' || c == u'{' || c == u'}')
            out.append('\\').append(char(c.unicode()));
        else if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    out += "}\n";
    return out;
}

QString writeString(const QTextDocument &document)
{
    // Latin-1 loses nothing here, since write() emits only ASCII.
    return QString::fromLatin1(write(document));
}

} // namespace Rtf
