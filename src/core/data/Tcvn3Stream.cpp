#include "Tcvn3Stream.h"

#include "Tcvn3.h"

#include <QString>
#include <array>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char32_t Invalid = 0xFFFD;
constexpr qsizetype MaxPending = 1 << 16;
// The bytes of a new block joined to those that waited: enough to settle them
// unless a letter has more marks than that.
constexpr qsizetype SettleBytes = 64;
// The output has room for the sixteen bytes the ASCII copy stores at once.
constexpr qsizetype Slack = 16;

// The byte of each character below U+1F00 (where all Vietnamese letters are),
// -1 for none.
constexpr char32_t TableLimit = 0x1F00;
const std::array<qint16, TableLimit> &byteTable()
{
    static const std::array<qint16, TableLimit> table = [] {
        std::array<qint16, TableLimit> t{};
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

// Whether the character at p (before end) is a mark. Every character below
// U+0300 (a lead byte below 0xCC) and the Vietnamese letters (E1 BA, E1 BB) are
// none: most text never gets past the first test.
inline bool markAt(const unsigned char *p, const unsigned char *end)
{
    if (p >= end || p[0] < 0xCC)
        return false;
    if (p[0] == 0xE1 && p + 1 < end && (p[1] == 0xBA || p[1] == 0xBB))
        return false;
    int length = 0;
    const char32_t c = decodeAt(p, end - p, &length);
    return length > 0 && isMark(c);
}

// How many of the sixteen bytes at p, from the first, are printable ASCII
// (0x20-0x7F, each its own byte). All sixteen are copied to o.
inline int printableRun(const unsigned char *p, char *o)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
    // As signed bytes, 0x80-0xFF are below zero.
    const unsigned printable = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F))));
    return __builtin_ctz(~printable);
#else
    std::memcpy(o, p, 16);
    int n = 0;
    while (n < 16 && p[n] >= 0x20 && p[n] < 0x80)
        ++n;
    return n;
#endif
}

// The line feeds in [p, end).
qint64 lineFeeds(const char *p, const char *end)
{
    qint64 n = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        // Each byte of the sum counts up to 255 rounds.
        __m128i sum = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16)
            sum = _mm_sub_epi8(sum, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), lf));
        const __m128i total = _mm_sad_epu8(sum, _mm_setzero_si128());
        n += _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8));
    }
#endif
    for (; p < end; ++p)
        n += *p == '\n';
    return n;
}

// Line and column (in characters, 0 before the first) after the bytes [first,
// o) that follow `line`, `column`: one byte a character, '\n' only for itself.
void advance(qint64 &line, qint64 &column, const char *first, const char *o)
{
    const qint64 feeds = lineFeeds(first, o);
    if (feeds == 0) {
        column += o - first;
        return;
    }
    line += feeds;
    column = o - (static_cast<const char *>(memrchr(first, '\n', size_t(o - first))) + 1);
}

} // namespace

namespace Tcvn3Stream {

inline void Encoder::put(char32_t ch, const char *first, char *&o)
{
    const int byte = ch < TableLimit ? byteTable()[ch] : -1;
    if (byte >= 0) {
        *o++ = char(byte);
        return;
    }
    if (m_unencodable.count++ == 0) {
        qint64 line = m_line, column = m_column;
        advance(line, column, first, o);
        m_unencodable = {1, ch, line, column + 1};
    }
    *o++ = '?';
}

// One character at s the general way: what has no byte, what is no UTF-8, a
// letter with its marks. A mark after a letter that went out as its byte takes
// the letter back, and the two are composed.
const unsigned char *Encoder::step(const unsigned char *p, const unsigned char *s, const unsigned char *end,
                                   const unsigned char *limit, const char *first, char *&o)
{
    int length = 0;
    char32_t c = decodeAt(s, limit - s, &length);
    if (length == 0) // cut short by the end of the text: one U+FFFD
        length = int(end - s);
    else if (s > p && isMark(c)) {
        // Only the fast loop leaves a mark for here: the letter before it is
        // one valid sequence that went out as one byte.
        --s;
        while (s > p && (*s & 0xC0) == 0x80)
            --s;
        --o;
        c = decodeAt(s, limit - s, &length);
    }
    s += length;
    if (!markAt(s, end)) {
        put(c, first, o);
        return s;
    }
    // A letter and its marks: composed first, as typed text is.
    QString letter = QString::fromUcs4(&c, 1);
    while (markAt(s, end)) {
        c = decodeAt(s, limit - s, &length);
        letter += QString::fromUcs4(&c, 1);
        s += length;
    }
    const QString composed = Tcvn3::composed(letter);
    for (qsizetype k = 0; k < composed.size(); ++k) {
        char32_t ch = composed[k].unicode();
        if (composed[k].isHighSurrogate() && k + 1 < composed.size() && composed[k + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(composed[k], composed[k + 1]);
            ++k;
        }
        put(ch, first, o);
    }
    return s;
}

// The characters of [p, p + end), where a non-mark starts at end (or the text
// ends); the bytes up to p + avail may be read.
void Encoder::encode(const unsigned char *p, qsizetype end, qsizetype avail, QByteArray &out)
{
    const qsizetype start = out.size();
    // Never more bytes than characters.
    out.resize(start + end + Slack);
    char *const first = out.data() + start;
    char *o = first;
    const auto &table = byteTable();
    const unsigned char *s = p;
    const unsigned char *const e = p + end;
    const unsigned char *const limit = p + avail;
    // The common characters inline: printable ASCII sixteen bytes at a time,
    // then one letter of two bytes or of E1 (U+1000-U+1FFF) that has a byte.
    // A mark comes to the general step, which composes it with its letter.
    while (e - s >= 16) {
        const int ascii = printableRun(s, o);
        s += ascii;
        o += ascii;
        if (ascii == 16)
            continue;
        const unsigned b = s[0];
        if (b >= 0xC2 && b <= 0xDF) {
            const unsigned c1 = s[1];
            if ((c1 & 0xC0) == 0x80) {
                const int byte = table[(b & 0x1F) << 6 | (c1 & 0x3F)];
                if (byte >= 0) {
                    *o++ = char(byte);
                    s += 2;
                    continue;
                }
            }
        } else if (b == 0xE1) {
            const unsigned c1 = s[1], c2 = s[2];
            if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
                const unsigned c = 0x1000 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
                const int byte = c < TableLimit ? table[c] : -1;
                if (byte >= 0) {
                    *o++ = char(byte);
                    s += 3;
                    continue;
                }
            }
        } else if (b < 0x80 && table[b] >= 0) {
            *o++ = char(b);
            ++s;
            continue;
        }
        s = step(p, s, e, limit, first, o);
    }
    while (s < e)
        s = step(p, s, e, limit, first, o);
    if (m_unencodable.count == 0)
        advance(m_line, m_column, first, o);
    out.resize(o - out.constData());
}

// The bytes [p, p + n) as far as they are settled; how many were used (the
// rest waits for more).
qsizetype Encoder::run(const unsigned char *p, qsizetype n, bool last, QByteArray &out)
{
    qsizetype from = 0;
    if (!m_started) {
        if (n < 3 && !last)
            return 0;
        m_started = true;
        // A byte-order mark is no character of the text.
        if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            from = 3;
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
            if (length > 0 && !markAt(p + k, p + n))
                break;
        }
        end = k;
        if (end <= from && n - from > MaxPending)
            end = n; // marks without a letter: nothing to wait for
    }
    encode(p + from, end - from, n - from, out);
    return end;
}

void Encoder::feed(const char *data, qsizetype size, bool last, QByteArray &out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    if (!m_pending.isEmpty()) {
        // What waited, with the start of this block that settles it: the rest
        // of the block is read where it is.
        const qsizetype waited = m_pending.size();
        const qsizetype head = std::min(size, SettleBytes);
        QByteArray joined = std::exchange(m_pending, QByteArray());
        joined.append(data, head);
        const qsizetype used = run(reinterpret_cast<const unsigned char *>(joined.constData()), joined.size(),
                                   last && head == size, out);
        if (used < waited) {
            // A letter with more marks than the head: all of it waits together.
            QByteArray rest = joined.mid(used);
            rest.append(data + head, size - head);
            const qsizetype restUsed =
                run(reinterpret_cast<const unsigned char *>(rest.constData()), rest.size(), last, out);
            m_pending = rest.mid(restUsed);
            return;
        }
        p += used - waited;
        size -= used - waited;
        if (size == 0 && last)
            return;
    }
    const qsizetype used = run(p, size, last, out);
    m_pending = QByteArray(reinterpret_cast<const char *>(p + used), size - used);
}

void decode(const char *data, qsizetype size, QByteArray &out)
{
    // The UTF-8 of each byte's letter in the low three bytes, its length in the
    // high one: one four-byte store a byte, the next letter written over the rest.
    static const std::array<quint32, 256> utf8 = [] {
        std::array<quint32, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QByteArray one = QString(QChar(Tcvn3::decodeByte(static_cast<unsigned char>(b)))).toUtf8();
            quint32 w = 0;
            std::memcpy(&w, one.constData(), size_t(one.size()));
            t[b] = w | quint32(one.size()) << 24;
        }
        return t;
    }();
    const qsizetype start = out.size();
    out.resize(start + 3 * size + Slack);
    char *o = out.data() + start;
    const auto *s = reinterpret_cast<const unsigned char *>(data);
    const auto *const e = s + size;
    const auto letter = [&](unsigned char b) {
        const quint32 w = utf8[b];
        std::memcpy(o, &w, 4);
        o += w >> 24;
    };
    while (e - s >= 16) {
        // Sixteen bytes of printable ASCII are their own UTF-8; any other
        // sixteen go byte by byte, with no test between them.
        if (printableRun(s, o) == 16) {
            o += 16;
        } else {
            for (int k = 0; k < 16; ++k)
                letter(s[k]);
        }
        s += 16;
    }
    for (; s < e; ++s)
        letter(*s);
    out.resize(o - out.constData());
}

} // namespace Tcvn3Stream
