#include "Csv.h"

#include "AppError.h"
#include "FileWriter.h"
#include "RtfCodePages.h"
#include "Tcvn3.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <array>
#include <utility>

namespace Csv {

namespace {

// Whether bytes that are not all UTF-8 are still a UTF-8 file with a few bad
// bytes: over the whole file, its well-formed sequences of two to four bytes
// far outnumber the bytes that fit none. TCVN3 and Windows-1258 text almost
// never forms such a sequence, so one bad byte in a UTF-8 list does not make
// it read as one of those. Counted a block at a time.
struct Utf8Count {
    qsizetype sequences = 0, bad = 0;

    // Counts the bytes, but for a sequence the block may cut short when more
    // follow: gives how many bytes were counted.
    qsizetype count(const QByteArray &bytes, bool last)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
        const qsizetype n = bytes.size();
        qsizetype i = 0;
        while (i < n && (last || i + 4 <= n)) {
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
        return i;
    }
    bool mostlyUtf8() const { return sequences >= 4 * bad; }
};

// Bytes after which a text may be cut into pieces read on their own: each is
// its own character in every reading, never part of a letter (so neither a
// UTF-8 sequence, a Windows-1258 letter with its tone mark nor a word is split).
const std::array<bool, 256> &cutBytes()
{
    static const std::array<bool, 256> cuts = [] {
        std::array<bool, 256> c{};
        for (int b = 0; b < 0x80; ++b)
            c[size_t(b)] = Tcvn3::decodeByte(uchar(b)) == b && !QChar(b).isLetter();
        return c;
    }();
    return cuts;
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
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return TextReader(buffer, encoding, qMax<qsizetype>(bytes.size(), 1)).readAll();
}

Decoded TextReader::readAll()
{
    Decoded decoded{{}, m_encoding};
    for (QString piece = next(); !piece.isEmpty(); piece = next())
        decoded.text += piece;
    return decoded;
}

TextReader::TextReader(QIODevice &device, Encoding encoding, qsizetype blockBytes)
    : m_device(device), m_encoding(encoding), m_blockBytes(blockBytes)
{
    const QByteArray mark = m_device.peek(2);
    const bool utf16Mark = mark == QByteArray("\xFF\xFE") || mark == QByteArray("\xFE\xFF");
    if (m_encoding == Encoding::Auto && utf16Mark)
        m_encoding = Encoding::Utf16;
    if (m_encoding == Encoding::Utf16) {
        m_utf16 = QStringDecoder(mark == QByteArray("\xFE\xFF") ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        return;
    }
    if (m_encoding != Encoding::Auto)
        return;
    // A few bad bytes become U+FFFD, which the lines holding them are refused for.
    Utf8Count utf8;
    for (;;) {
        m_rest += readBlock();
        m_rest.remove(0, utf8.count(m_rest, m_atEnd));
        if (m_atEnd)
            break;
    }
    rewind();
    if (utf8.mostlyUtf8()) {
        m_encoding = Encoding::Utf8;
        return;
    }
    // The reading that gives Vietnamese words decides.
    int tcvn3 = 0, windows = 0;
    m_encoding = Encoding::Tcvn3;
    for (QByteArray piece = nextPiece(); !piece.isEmpty(); piece = nextPiece()) {
        tcvn3 += vietnameseScore(Tcvn3::decode(piece));
        windows += vietnameseScore(cp1258(piece));
    }
    rewind();
    m_encoding = windows > tcvn3 ? Encoding::Cp1258 : Encoding::Tcvn3;
}

QByteArray TextReader::readBlock()
{
    if (m_atEnd)
        return {};
    QByteArray block(m_blockBytes, Qt::Uninitialized);
    const qint64 got = m_device.read(block.data(), block.size());
    if (got < 0)
        cannotRead();
    block.truncate(got);
    if (got == 0)
        m_atEnd = true;
    return block;
}

void TextReader::cannotRead() const
{
    const auto *file = qobject_cast<const QFile *>(&m_device);
    throw AppError(ErrorNumber::FileNotFound,
                   QStringLiteral("Không đọc được tệp %1: %2")
                       .arg(file ? file->fileName() : QString(),
                            file ? FileWriter::readFailure(*file) : QStringLiteral("lỗi khi đọc tệp")));
}

void TextReader::rewind()
{
    if (!m_device.seek(0))
        cannotRead();
    m_rest.clear();
    m_atEnd = false;
    m_first = true;
}

// The bytes up to and with the last that a text may be cut after, or to the end.
QByteArray TextReader::nextPiece()
{
    const std::array<bool, 256> &cuts = cutBytes();
    qsizetype searched = 0;
    for (;;) {
        const auto *p = reinterpret_cast<const unsigned char *>(m_rest.constData());
        for (qsizetype i = m_rest.size(); i-- > searched;) {
            if (cuts[p[i]]) {
                const QByteArray piece = m_rest.first(i + 1);
                m_rest.remove(0, i + 1);
                return piece;
            }
        }
        searched = m_rest.size();
        const QByteArray block = readBlock();
        if (block.isEmpty())
            return std::exchange(m_rest, {});
        m_rest += block;
    }
}

QString TextReader::next()
{
    for (;;) {
        QString text;
        if (m_encoding == Encoding::Utf16) {
            const QByteArray block = readBlock();
            if (block.isEmpty())
                return {};
            text = m_utf16(block);
        } else {
            const QByteArray piece = nextPiece();
            if (piece.isEmpty())
                return {};
            if (m_encoding == Encoding::Tcvn3) {
                text = Tcvn3::decode(piece);
            } else if (m_encoding == Encoding::Cp1258) {
                text = cp1258(piece);
            } else {
                // The decoder leaves out a byte-order mark at the start of what
                // it is given: a later piece is given after a line break that is
                // then taken off again, so that a mark inside the file stays.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                text = m_first ? QString(utf8(piece)) : QString(utf8(QByteArray("\n") + piece)).mid(1);
            }
        }
        if (text.isEmpty())
            continue;
        // A second mark after the one the decoder left out.
        if (m_first && m_encoding != Encoding::Tcvn3 && m_encoding != Encoding::Cp1258 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        m_first = false;
        if (!text.isEmpty())
            return text;
    }
}

std::function<QString()> onePiece(const QString &text)
{
    return [text, given = false]() mutable {
        if (given)
            return QString();
        given = true;
        return text;
    };
}

Records::Records(std::function<QString()> pieces) : m_pieces(std::move(pieces)) {}

// Whether the text holds the character `ahead` of the current one, reading
// pieces until it does or there are none left. What lies before the current
// record is let go first.
bool Records::has(qsizetype ahead)
{
    while (m_i + ahead >= m_text.size() && !m_allRead) {
        if (m_recordStart > 0) {
            m_text.remove(0, m_recordStart);
            m_i -= m_recordStart;
            m_recordStart = 0;
        }
        const QString piece = m_pieces();
        if (piece.isEmpty())
            m_allRead = true;
        else
            m_text += piece;
    }
    return m_i + ahead < m_text.size();
}

void Records::decideSeparator()
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (qsizetype k = 0; has(k); ++k) {
        const QChar c = at(k);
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
    m_separator = semicolon > comma && semicolon >= tab ? u';' : tab > comma ? u'\t' : u',';
}

void Records::endField()
{
    m_record.fields.append(m_field);
    m_field.clear();
}

void Records::endRecord()
{
    if (m_recordOpen) {
        endField();
        m_ready.append(m_record);
    }
    m_record = Record{m_line, {}};
    m_recordOpen = false;
}

// A quote never closed, or closed only by a quote of a later line that more
// text follows (a quote of that line's own cell): the record is its first line
// alone, and reading goes on from the line after it. That line is in the text:
// the current character is past it, or every piece has been read.
void Records::unclosed()
{
    const qsizetype n = m_text.size();
    qsizetype lineEnd = m_recordStart;
    while (lineEnd < n && m_text.at(lineEnd) != u'\n' && m_text.at(lineEnd) != u'\r')
        ++lineEnd;
    m_ready.append(Record{m_record.line, {m_text.mid(m_recordStart, lineEnd - m_recordStart)}, true});
    if (lineEnd < n && m_text.at(lineEnd) == u'\r' && lineEnd + 1 < n && m_text.at(lineEnd + 1) == u'\n')
        ++lineEnd;
    m_line = m_record.line + 1;
    m_record = Record{m_line, {}};
    m_field.clear();
    m_quoted = false;
    m_recordOpen = false;
    m_recordStart = lineEnd + 1;
    m_i = lineEnd;
}

// One character of the text, or its end.
void Records::step()
{
    if (!has(0)) {
        if (m_quoted) {
            unclosed();
            ++m_i;
        } else {
            endRecord();
            m_done = true;
        }
        return;
    }
    const QChar c = at(0);
    if (m_quoted) {
        if (c == u'"') {
            if (has(1) && at(1) == u'"') {
                m_field.append(u'"');
                ++m_i;
            } else if (m_line != m_quoteLine && has(1) && at(1) != m_separator && at(1) != u'\n' && at(1) != u'\r') {
                unclosed();
            } else {
                m_quoted = false;
            }
        } else {
            if (c == u'\n' || (c == u'\r' && !(has(1) && at(1) == u'\n')))
                ++m_line;
            m_field.append(c);
        }
        ++m_i;
        return;
    }
    if (c == u'\r' || c == u'\n') {
        if (c == u'\r' && has(1) && at(1) == u'\n')
            ++m_i;
        ++m_line;
        endRecord();
        m_recordStart = m_i + 1;
        ++m_i;
        return;
    }
    m_recordOpen = true;
    if (c == m_separator)
        endField();
    else if (c == u'"' && m_field.isEmpty()) {
        m_quoted = true;
        m_quoteLine = m_line;
    } else
        m_field.append(c);
    ++m_i;
}

std::optional<Record> Records::next()
{
    if (!m_started) {
        decideSeparator();
        m_started = true;
    }
    while (m_ready.isEmpty() && !m_done)
        step();
    if (m_ready.isEmpty())
        return std::nullopt;
    return m_ready.takeFirst();
}

QList<Record> parse(const QString &text)
{
    Records reader(onePiece(text));
    QList<Record> records;
    while (std::optional<Record> r = reader.next())
        records.append(std::move(*r));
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
