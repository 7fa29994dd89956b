/*
 * Turns the bytes of a bank into text and prepares pieces of it for use. Decoding looks for a
 * byte-order mark first, then for the zero bytes of unmarked UTF-16, and falls back to UTF-8; a
 * decoding error gives false rather than damaged text. HTML is cleaned by a scan that asks, at
 * each '<', how long the markup there is, and escapes the '<' when the answer is 0. The other
 * functions are small independent helpers for formats, short titles and questions left out with a
 * reason.
 */
#include "BankText.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace QuestionBank {

namespace {

// Checks for errors only after all the bytes are decoded, so text ends up as the whole result or
// empty, never a part.
bool decodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes, QString &text)
{
    QStringDecoder decoder(encoding);
    text = decoder.decode(bytes);
    if (decoder.hasError()) {
        text.clear();
        return false;
    }
    return true;
}

// UTF-16 without a byte-order mark shows itself by the zero bytes of its Latin
// letters: in the even places for big-endian, in the odd ones for little-endian.
int zerosAt(QByteArrayView bytes, int parity)
{
    int zeros = 0;
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    for (qsizetype i = parity; i < n; i += 2)
        zeros += bytes[i] == 0;
    return zeros;
}

} // namespace

bool DecodeText(const QByteArray &content, QString &text)
{
    const QByteArrayView bytes(content);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringDecoder::Utf8, bytes.sliced(3), text);
    if (bytes.startsWith("\xFF\xFE"))
        return decodeAs(QStringDecoder::Utf16LE, bytes.sliced(2), text);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeAs(QStringDecoder::Utf16BE, bytes.sliced(2), text);
    // UTF-16 needs an even number of bytes. For 48 00 69 00, half is 2, even 0 and odd 2; the
    // threshold 2 / 4 is 0, so the text is little-endian. A full sample of 4096 bytes needs more
    // than 512 zeros on one side and none on the other.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0) {
        const int half = int(std::min<qsizetype>(bytes.size(), 4096) / 2);
        const int even = zerosAt(bytes, 0);
        const int odd = zerosAt(bytes, 1);
        if (even > half / 4 && odd == 0)
            return decodeAs(QStringDecoder::Utf16BE, bytes, text);
        if (odd > half / 4 && even == 0)
            return decodeAs(QStringDecoder::Utf16LE, bytes, text);
    }
    // An empty file ends here too and succeeds with an empty text.
    return decodeAs(QStringDecoder::Utf8, bytes, text);
}

namespace {

// The elements of HTML that a bank's text may use (the LMS's cleaner keeps these).
bool isKnownTag(QStringView name)
{
    static const QSet<QString> known = [] {
        QSet<QString> s;
        for (const char *n :
             {"a", "abbr", "acronym", "address", "area", "article", "aside", "audio", "b", "bdi", "bdo", "big",
              "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col", "colgroup", "dd",
              "del", "details", "dfn", "div", "dl", "dt", "em", "embed", "figcaption", "figure", "font", "footer",
              "form", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header", "hr", "html", "i", "iframe", "img",
              "input", "ins", "kbd", "label", "li", "link", "main", "map", "mark", "math", "meta", "nav", "nobr",
              "noscript", "object", "ol", "optgroup", "option", "p", "param", "picture", "pre", "q", "rp", "rt",
              "ruby", "s", "samp", "script", "section", "select", "small", "source", "span", "strike", "strong",
              "style", "sub", "summary", "sup", "svg", "table", "tbody", "td", "textarea", "tfoot", "th", "thead",
              "title", "tr", "track", "tt", "u", "ul", "var", "video", "wbr"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return known.contains(name.toString().toLower());
}

// Where the tag that starts at `at` ends (the index of its '>'), quotes
// respected; -1 when none closes it.
qsizetype tagEnd(const QString &html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i;
        } else if (c == QLatin1Char('<')) {
            // A new '<' outside quotes means the earlier one was never closed: in "<b <i>" the
            // first is text and the second is judged on its own.
            return -1;
        }
    }
    return -1;
}

// The length of the markup that starts at html[at] == '<'; 0 when that '<' is text.
qsizetype markupAt(const QString &html, qsizetype at)
{
    const QStringView rest = QStringView(html).mid(at);
    if (rest.startsWith(QLatin1String("<!--"))) {
        // Searching from at + 4 keeps the opening dashes from counting as the closing ones.
        // "<!--a-->" at 0 has its end at 5 and gives 8.
        const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
        return end < 0 ? 0 : end + 3 - at;
    }
    // A document's <!DOCTYPE ...> and <?xml ...?>, as a whole HTML page pasted in has them.
    if (rest.size() > 2 && (rest[1] == QLatin1Char('?') || (rest[1] == QLatin1Char('!') && rest[2].isLetter()))) {
        const qsizetype end = tagEnd(html, at);
        return end < 0 ? 0 : end + 1 - at;
    }
    qsizetype i = at + 1;
    if (i < html.size() && (html[i] == QLatin1Char('/')))
        ++i;
    const qsizetype nameStart = i;
    while (i < html.size() && html[i].unicode() < 128 && html[i].isLetterOrNumber())
        ++i;
    // A letter must follow '<' or '</' directly, so "3 < 5" and "x<=3" are text. Testing i ==
    // nameStart first also keeps html[nameStart] in range when '<' is the last character.
    if (i == nameStart || !html[nameStart].isLetter() || !isKnownTag(QStringView(html).mid(nameStart, i - nameStart)))
        return 0;
    if (i < html.size() && !html[i].isSpace() && html[i] != QLatin1Char('/') && html[i] != QLatin1Char('>'))
        return 0;
    // tagEnd starts one past the index it gets, so i - 1 makes it look right behind the name: for
    // "<b>" at 0, i is 2, '>' is found at 2 and the length is 3.
    const qsizetype end = tagEnd(html, i - 1);
    return end < 0 ? 0 : end + 1 - at;
}

} // namespace

QString StrayAnglesAsText(const QString &html)
{
    if (!html.contains(QLatin1Char('<')))
        return html;
    QString out;
    out.reserve(html.size() + 16);
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, lt - i);
        const qsizetype markup = markupAt(html, lt);
        if (markup == 0) {
            // Only this character is replaced and the scan resumes just behind it, so a later '<'
            // is still judged by itself.
            out += QLatin1String("&lt;");
            i = lt + 1;
        } else {
            out += QStringView(html).mid(lt, markup);
            i = lt + markup;
        }
    }
    return out;
}

TextFormat TextFormatNamed(const QString &name, TextFormat otherwise)
{
    // Case and outer blanks do not matter, but brackets do: "[html]" as it stands gives otherwise.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("html"))
        return TextFormat::Html;
    if (n == QLatin1String("moodle_auto_format") || n == QLatin1String("moodle"))
        return TextFormat::Auto;
    if (n == QLatin1String("plain_text") || n == QLatin1String("plain"))
        return TextFormat::Plain;
    if (n == QLatin1String("markdown"))
        return TextFormat::Markdown;
    return otherwise;
}

QString FirstWords(const QString &plain)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString words = plain;
    words.replace(blanks, QStringLiteral(" "));
    words = words.trimmed();
    constexpr int Room = 60;
    // A text over 60 characters keeps at most 59, and the ellipsis makes 60; the second trim
    // avoids a blank before it.
    if (words.size() > Room)
        words = words.left(Room - 1).trimmed() + QChar(0x2026);
    return words;
}

QString KindReason(const QString &bankKind)
{
    const QString k = bankKind.toLower();
    if (k == QLatin1String("essay"))
        return QStringLiteral("Câu tự luận: không có câu trả lời để chấm.");
    if (k == QLatin1String("numerical"))
        return QStringLiteral("Câu trả lời bằng số: chưa có loại đề này.");
    if (k == QLatin1String("shortanswer"))
        return QStringLiteral("Câu trả lời ngắn: chưa có loại đề này.");
    if (k == QLatin1String("cloze") || k == QLatin1String("multianswer"))
        return QStringLiteral("Câu điền nhiều chỗ trống (cloze): chưa có loại đề này.");
    if (k == QLatin1String("description"))
        return QStringLiteral("Đoạn mô tả, không phải câu hỏi.");
    return QStringLiteral("Loại câu hỏi \"%1\": chưa có loại đề này.").arg(bankKind);
}

Question LeftOut(const QString &bankKind, const QString &name, const QString &reason)
{
    Question q;
    q.bankKind = bankKind;
    q.name = name;
    q.reason = reason;
    return q;
}

Question AtLine(Question q, int line)
{
    q.line = line;
    // The reason goes in with the last arg, so a "%1" inside it stays as it is. A second call
    // would put a line in front again.
    if (q.becomes == Becomes::Nothing && !q.reason.isEmpty())
        q.reason = QStringLiteral("Dòng %1: %2").arg(line).arg(q.reason);
    return q;
}

Question LeftOutAt(const QString &bankKind, const QString &name, int line, const QString &reason)
{
    return AtLine(LeftOut(bankKind, name, reason), line);
}

} // namespace QuestionBank
