#include "Tcvn3Stream.h"

#include "Tcvn3.h"

#include <QString>
#include <array>
#include <cstring>

namespace {

constexpr char32_t Invalid = 0xFFFD;
constexpr qsizetype MaxPending = 1 << 16;

// The byte of each character below U+1F00 (where all Vietnamese letters are),
// -1 for none.
const std::array<qint16, 0x1F00> &byteTable()
{
    static const std::array<qint16, 0x1F00> table = [] {
        std::array<qint16, 0x1F00> t{};
        for (char32_t c = 0; c < t.size(); ++c)
            t[c] = qint16(Tcvn3::encodeChar(c));
        return t;
    }();
    return table;
}

// One character of UTF-8 at p: its code and length. A sequence cut short by
// the end has length 0; a byte that starts none reads as U+FFFD, length 1.
inline char32_t decodeAt(const unsigned char *p, qsizetype avail, int *length)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        *length = 1;
        return b;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        if (avail < 2) {
            *length = 0;
            return Invalid;
        }
        if ((p[1] & 0xC0) != 0x80) {
            *length = 1;
            return Invalid;
        }
        *length = 2;
        return char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
    }
    int n = 0;
    char32_t c = 0, min = 0;
    if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        *length = 1;
        return Invalid;
    }
    for (int i = 1; i < n; ++i) {
        if (i >= avail) {
            *length = 0;
            return Invalid;
        }
        if ((p[i] & 0xC0) != 0x80) {
            *length = 1;
            return Invalid;
        }
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *length = 1;
        return Invalid;
    }
    *length = n;
    return c;
}

// A character that belongs to the letter before it.
bool isMark(char32_t c)
{
    if (c < 0x0300)
        return false;
    if (c <= 0x036F)
        return true;
    if (c >= 0x1EA0 && c <= 0x1EFF)
        return false;
    return QChar::combiningClass(c) != 0 || QChar::category(c) == QChar::Mark_NonSpacing;
}

// Whether the character at `at` is a mark. Every character below U+0300 (a lead
// byte below 0xCC) and the Vietnamese letters (E1 BA, E1 BB) are none: most
// text never gets past the first test.
inline bool markAt(const unsigned char *p, qsizetype at, qsizetype end)
{
    if (at >= end || p[at] < 0xCC)
        return false;
    if (p[at] == 0xE1 && at + 1 < end && (p[at + 1] == 0xBA || p[at + 1] == 0xBB))
        return false;
    int length = 0;
    const char32_t c = decodeAt(p + at, end - at, &length);
    return length > 0 && isMark(c);
}

// Whether eight bytes hold a line feed.
inline bool hasLineEnd(const unsigned char *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    w ^= 0x0A0A0A0A0A0A0A0AULL;
    return ((w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) != 0;
}

inline bool asciiWord(const unsigned char *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ULL) == 0;
}

} // namespace

namespace Tcvn3Stream {

inline void Encoder::put(char32_t ch, char *&o)
{
    const auto &table = byteTable();
    const int byte = ch < table.size() ? table[ch] : Tcvn3::encodeChar(ch);
    ++m_column;
    if (byte < 0) {
        if (m_unencodable.count++ == 0)
            m_unencodable = {1, ch, m_line, m_column};
        *o++ = '?';
        return;
    }
    *o++ = char(byte);
    if (ch == U'\n') {
        ++m_line;
        m_column = 0;
    }
}

void Encoder::encode(const unsigned char *p, qsizetype end, QByteArray &out)
{
    const qsizetype start = out.size();
    // Never more bytes than characters.
    out.resize(start + end);
    char *o = out.data() + start;
    qsizetype i = 0;
    while (i < end) {
        // Eight letters of ASCII without a line end and without a mark after them.
        if (i + 8 <= end && asciiWord(p + i) && !hasLineEnd(p + i) && !markAt(p, i + 8, end)) {
            std::memcpy(o, p + i, 8);
            o += 8;
            i += 8;
            m_column += 8;
            continue;
        }
        const unsigned char b = p[i];
        char32_t c;
        int length;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < end && (p[i + 1] & 0xC0) == 0x80) {
            c = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
            length = 2;
        } else if (b == 0xE1 && i + 2 < end && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            // U+1000-U+1FFF: the Vietnamese letters U+1EA0-U+1EF9 among them.
            c = 0x1000 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            length = 3;
        } else {
            c = decodeAt(p + i, end - i, &length);
            if (length == 0) // cut short by the end of the text: one U+FFFD
                length = int(end - i);
        }
        i += length;
        if (!markAt(p, i, end)) {
            put(c, o);
            continue;
        }
        // A letter and its marks: composed first, as typed text is.
        QString letter = QString::fromUcs4(&c, 1);
        while (markAt(p, i, end)) {
            c = decodeAt(p + i, end - i, &length);
            letter += QString::fromUcs4(&c, 1);
            i += length;
        }
        const QString composed = Tcvn3::composed(letter);
        for (qsizetype k = 0; k < composed.size(); ++k) {
            char32_t ch = composed[k].unicode();
            if (composed[k].isHighSurrogate() && k + 1 < composed.size() && composed[k + 1].isLowSurrogate()) {
                ch = QChar::surrogateToUcs4(composed[k], composed[k + 1]);
                ++k;
            }
            put(ch, o);
        }
    }
    out.resize(o - out.constData());
}

void Encoder::feed(const char *data, qsizetype size, bool last, QByteArray &out)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype n = size;
    if (!m_pending.isEmpty()) {
        m_pending.append(data, size);
        p = reinterpret_cast<const unsigned char *>(m_pending.constData());
        n = m_pending.size();
    }
    qsizetype from = 0;
    if (!m_started && (n >= 3 || last)) {
        m_started = true;
        // A byte-order mark is no character of the text.
        if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            from = 3;
    } else if (!m_started) {
        if (m_pending.isEmpty())
            m_pending = QByteArray(data, size);
        return;
    }
    qsizetype end = n;
    if (!last) {
        // Back to the start of the last letter that is no mark: it and what
        // follows wait for the next block.
        qsizetype k = n;
        while (k > from) {
            --k;
            while (k > from && (p[k] & 0xC0) == 0x80)
                --k;
            // A character cut short by the block may yet be a mark.
            int length = 0;
            decodeAt(p + k, n - k, &length);
            if (length > 0 && !markAt(p, k, n))
                break;
        }
        end = k;
        if (end <= from && n - from > MaxPending)
            end = n; // marks without a letter: nothing to wait for
    }
    encode(p + from, end - from, out);
    m_pending = QByteArray(reinterpret_cast<const char *>(p + end), n - end);
}

void decode(const char *data, qsizetype size, QByteArray &out)
{
    // The UTF-8 of each byte's letter: its length, then up to three bytes.
    static const std::array<std::array<char, 4>, 256> utf8 = [] {
        std::array<std::array<char, 4>, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QByteArray one = QString(QChar(Tcvn3::decodeByte(static_cast<unsigned char>(b)))).toUtf8();
            t[b][0] = char(one.size());
            std::memcpy(t[b].data() + 1, one.constData(), size_t(one.size()));
        }
        return t;
    }();
    const qsizetype start = out.size();
    out.resize(start + 3 * size);
    char *o = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        const auto &letter = utf8[static_cast<unsigned char>(data[i])];
        std::memcpy(o, letter.data() + 1, 3);
        o += letter[0];
    }
    out.resize(o - out.constData());
}

} // namespace Tcvn3Stream
