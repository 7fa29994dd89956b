#include "Csv.h"

#include "RtfCodePages.h"
#include "Tcvn3.h"

#include <QHash>
#include <QStringDecoder>

namespace Csv {

namespace {

bool startsWith(const QByteArray &bytes, const char *mark)
{
    return bytes.startsWith(QByteArray(mark));
}

QString utf16(const QByteArray &bytes)
{
    const bool bigEndian = startsWith(bytes, "\xFE\xFF");
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
    QString text = decoder(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Whether bytes that are not all UTF-8 are still a UTF-8 file with a few bad
// bytes: over the whole file, its well-formed sequences of two to four bytes
// far outnumber the bytes that fit none. TCVN3 and Windows-1258 text almost
// never forms such a sequence, so one bad byte in a UTF-8 list does not make
// it read as one of those.
bool mostlyUtf8(const QByteArray &bytes)
{
    qsizetype sequences = 0, bad = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        const int length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        bool whole = length > 0 && i + length <= n;
        for (int k = 1; whole && k < length; ++k)
            whole = (p[i + k] & 0xC0) == 0x80;
        if (!whole) {
            ++bad;
            ++i;
            continue;
        }
        sequences += length > 1;
        i += length;
    }
    return sequences >= 4 * bad;
}

QString cp1258(const QByteArray &bytes)
{
    const char16_t *high = RtfCodePages::highBytes(1258);
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b < 0x80 ? char16_t(b) : high[b - 0x80]);
    }
    return Tcvn3::composed(text);
}

bool isToneMark(char16_t c)
{
    return c == 0x0300 || c == 0x0301 || c == 0x0303 || c == 0x0309 || c == 0x0323;
}

int toneMarks(QChar c)
{
    int n = 0;
    for (const QChar part : c.decomposition())
        n += isToneMark(part.unicode()) ? 1 : 0;
    return n;
}

// How Vietnamese a reading looks: each word with letters beyond ASCII counts
// for it when it could be a Vietnamese word (letters only, at most one tone
// mark) and against it when it could not.
int vietnameseScore(const QString &text)
{
    int score = 0;
    bool beyondAscii = false, plausible = true;
    int tones = 0;
    const auto endWord = [&] {
        if (beyondAscii)
            score += plausible && tones <= 1 ? 1 : -1;
        beyondAscii = false;
        plausible = true;
        tones = 0;
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            if (!c.isLetter())
                endWord();
            continue;
        }
        beyondAscii = true;
        if (!c.isLetter() || Tcvn3::encodeChar(c.unicode()) < 0)
            plausible = false;
        tones += toneMarks(c);
    }
    endWord();
    return score;
}

} // namespace

std::optional<Encoding> encodingNamed(const QString &name)
{
    static const QHash<QString, Encoding> names = {
        {QStringLiteral("auto"), Encoding::Auto},   {QStringLiteral("utf-8"), Encoding::Utf8},
        {QStringLiteral("utf-16"), Encoding::Utf16}, {QStringLiteral("tcvn3"), Encoding::Tcvn3},
        {QStringLiteral("1258"), Encoding::Cp1258},
    };
    const auto found = names.constFind(name.toLower());
    if (found == names.cend())
        return std::nullopt;
    return *found;
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Auto:
        return QStringLiteral("auto");
    case Encoding::Utf8:
        return QStringLiteral("utf-8");
    case Encoding::Utf16:
        return QStringLiteral("utf-16");
    case Encoding::Tcvn3:
        return QStringLiteral("tcvn3");
    case Encoding::Cp1258:
        return QStringLiteral("1258");
    }
    return {};
}

Decoded decode(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Auto) {
        if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
            encoding = Encoding::Utf16;
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(bytes);
            // A few bad bytes become U+FFFD, which the lines holding them are refused for.
            if (!utf8.hasError() || mostlyUtf8(bytes)) {
                if (text.startsWith(QChar(0xFEFF)))
                    text.remove(0, 1);
                return {text, Encoding::Utf8};
            } else {
                const QString tcvn3 = Tcvn3::decode(bytes);
                const QString windows = cp1258(bytes);
                if (vietnameseScore(windows) > vietnameseScore(tcvn3))
                    return {windows, Encoding::Cp1258};
                return {tcvn3, Encoding::Tcvn3};
            }
        }
    }
    switch (encoding) {
    case Encoding::Utf16:
        return {utf16(bytes), encoding};
    case Encoding::Tcvn3:
        return {Tcvn3::decode(bytes), encoding};
    case Encoding::Cp1258:
        return {cp1258(bytes), encoding};
    default: {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return {text, Encoding::Utf8};
    }
    }
}

namespace {

QChar separatorOf(const QString &text)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++comma;
        else if (!quoted && c == u';')
            ++semicolon;
        else if (!quoted && c == u'\t')
            ++tab;
    }
    if (semicolon > comma && semicolon >= tab)
        return u';';
    if (tab > comma)
        return u'\t';
    return u',';
}

} // namespace

QList<Record> parse(const QString &text)
{
    const QChar separator = separatorOf(text);
    QList<Record> records;
    Record record{1, {}};
    QString field;
    bool quoted = false;      // inside a quoted field
    int quoteLine = 0;        // the line its quote opened on
    bool recordOpen = false;  // something of the current record was read
    int line = 1;
    qsizetype recordStart = 0;
    const qsizetype n = text.size();
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    auto endRecord = [&] {
        if (recordOpen) {
            endField();
            records.append(record);
        }
        record = Record{line, {}};
        recordOpen = false;
    };
    // A quote never closed, or closed only by a quote of a later line that more
    // text follows (a quote of that line's own cell): the record is its first line alone, and reading goes on from
    // the line after it.
    auto unclosed = [&](qsizetype &i) {
        qsizetype lineEnd = recordStart;
        while (lineEnd < n && text.at(lineEnd) != u'\n' && text.at(lineEnd) != u'\r')
            ++lineEnd;
        records.append(Record{record.line, {text.mid(recordStart, lineEnd - recordStart)}, true});
        if (lineEnd < n && text.at(lineEnd) == u'\r' && lineEnd + 1 < n && text.at(lineEnd + 1) == u'\n')
            ++lineEnd;
        line = record.line + 1;
        record = Record{line, {}};
        field.clear();
        quoted = false;
        recordOpen = false;
        recordStart = lineEnd + 1;
        i = lineEnd;
    };
    for (qsizetype i = 0; i < n || quoted; ++i) {
        if (i >= n) {
            unclosed(i);
            continue;
        }
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else if (line != quoteLine && i + 1 < n && text.at(i + 1) != separator
                           && text.at(i + 1) != u'\n' && text.at(i + 1) != u'\r') {
                    unclosed(i);
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endRecord();
            recordStart = i + 1;
            continue;
        }
        recordOpen = true;
        if (c == separator)
            endField();
        else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
        }
        else
            field.append(c);
    }
    endRecord();
    return records;
}

QString line(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields) {
        const bool quote = f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')
                           || f.contains(u';') || f.startsWith(u' ') || f.endsWith(u' ');
        if (!quote) {
            out << f;
            continue;
        }
        QString q = f;
        q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out << u'"' + q + u'"';
    }
    return out.join(u',');
}

} // namespace Csv
