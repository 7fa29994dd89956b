/*
 * Turns CSV bytes into records and fields back into CSV lines. A caller decodes the bytes first
 * and hands the text to parse, which picks the separator from the first line and then walks the
 * characters once, while line does the reverse with commas.
 */
#include "Csv.h"

#include "Tcvn3.h"

#include <QStringDecoder>

namespace Csv {

QString decode(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error too, so such a file also
    // goes to TCVN3.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return Tcvn3::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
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
    // "a;b;c,d" has two semicolons against one comma and is split at semicolons. Comma wins its
    // ties and is the answer when no separator occurs; semicolon wins over tab.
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
    bool recordOpen = false;  // something of the current record was read
    int line = 1;
    const qsizetype n = text.size();
    auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    auto endRecord = [&] {
        // A blank line yields no record, but a line holding just a separator yields two empty
        // fields.
        if (recordOpen) {
            endField();
            records.append(record);
        }
        record = Record{line, {}};
        recordOpen = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Two quotes inside a quoted field stand for one; the second is skipped so that it
                // does not close the field.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CR LF counts as one line, at its LF, though both characters stay in the field.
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
            continue;
        }
        recordOpen = true;
        if (c == separator)
            endField();
        else if (c == u'"' && field.isEmpty())
            quoted = true;
        else
            field.append(c);
    }
    // Closes a last line that has no line break.
    endRecord();
    return records;
}

QString line(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields) {
        // Semicolons are quoted too, although commas join the fields, so separatorOf does not
        // count them. The field a"b becomes "a""b".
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
