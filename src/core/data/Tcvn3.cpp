#include "Tcvn3.h"

#include <array>

namespace {

struct Entry {
    unsigned char byte;
    char16_t letter;
};

constexpr Entry kTable[] = {
    {0xA1, u'Ă'}, {0xA2, u'Â'}, {0xA3, u'Ê'}, {0xA4, u'Ô'}, {0xA5, u'Ơ'}, {0xA6, u'Ư'}, {0xA7, u'Đ'},
    {0xA8, u'ă'}, {0xA9, u'â'}, {0xAA, u'ê'}, {0xAB, u'ô'}, {0xAC, u'ơ'}, {0xAD, u'ư'}, {0xAE, u'đ'},
    {0xB5, u'à'}, {0xB6, u'ả'}, {0xB7, u'ã'}, {0xB8, u'á'}, {0xB9, u'ạ'}, {0xBB, u'ằ'}, {0xBC, u'ẳ'},
    {0xBD, u'ẵ'}, {0xBE, u'ắ'}, {0xC6, u'ặ'}, {0xC7, u'ầ'}, {0xC8, u'ẩ'}, {0xC9, u'ẫ'}, {0xCA, u'ấ'},
    {0xCB, u'ậ'}, {0xCC, u'è'}, {0xCE, u'ẻ'}, {0xCF, u'ẽ'}, {0xD0, u'é'}, {0xD1, u'ẹ'}, {0xD2, u'ề'},
    {0xD3, u'ể'}, {0xD4, u'ễ'}, {0xD5, u'ế'}, {0xD6, u'ệ'}, {0xD7, u'ì'}, {0xD8, u'ỉ'}, {0xDC, u'ĩ'},
    {0xDD, u'í'}, {0xDE, u'ị'}, {0xDF, u'ò'}, {0xE1, u'ỏ'}, {0xE2, u'õ'}, {0xE3, u'ó'}, {0xE4, u'ọ'},
    {0xE5, u'ồ'}, {0xE6, u'ổ'}, {0xE7, u'ỗ'}, {0xE8, u'ố'}, {0xE9, u'ộ'}, {0xEA, u'ờ'}, {0xEB, u'ở'},
    {0xEC, u'ỡ'}, {0xED, u'ớ'}, {0xEE, u'ợ'}, {0xEF, u'ù'}, {0xF1, u'ủ'}, {0xF2, u'ũ'}, {0xF3, u'ú'},
    {0xF4, u'ụ'}, {0xF5, u'ừ'}, {0xF6, u'ử'}, {0xF7, u'ữ'}, {0xF8, u'ứ'}, {0xF9, u'ự'}, {0xFA, u'ỳ'},
    {0xFB, u'ỷ'}, {0xFC, u'ỹ'}, {0xFD, u'ý'}, {0xFE, u'ỵ'},
};

// The 60 capitals with tone marks at the bytes VN3 leaves free (TCVN 5712:1993
// VN1); the 7 capitals with other marks (Ă Â Ê Ô Ơ Ư Đ) have their VN3 bytes.
constexpr Entry kCapitals[] = {
    {0x01, u'Ú'}, {0x02, u'Ụ'}, {0x04, u'Ừ'}, {0x05, u'Ử'}, {0x06, u'Ữ'}, {0x11, u'Ứ'}, {0x12, u'Ự'},
    {0x13, u'Ỳ'}, {0x14, u'Ỷ'}, {0x15, u'Ỹ'}, {0x16, u'Ý'}, {0x17, u'Ỵ'}, {0x80, u'À'}, {0x81, u'Ả'},
    {0x82, u'Ã'}, {0x83, u'Á'}, {0x84, u'Ạ'}, {0x85, u'Ặ'}, {0x86, u'Ậ'}, {0x87, u'È'}, {0x88, u'Ẻ'},
    {0x89, u'Ẽ'}, {0x8A, u'É'}, {0x8B, u'Ẹ'}, {0x8C, u'Ệ'}, {0x8D, u'Ì'}, {0x8E, u'Ỉ'}, {0x8F, u'Ĩ'},
    {0x90, u'Í'}, {0x91, u'Ị'}, {0x92, u'Ò'}, {0x93, u'Ỏ'}, {0x94, u'Õ'}, {0x95, u'Ó'}, {0x96, u'Ọ'},
    {0x97, u'Ộ'}, {0x98, u'Ờ'}, {0x99, u'Ở'}, {0x9A, u'Ỡ'}, {0x9B, u'Ớ'}, {0x9C, u'Ợ'}, {0x9D, u'Ù'},
    {0x9E, u'Ủ'}, {0x9F, u'Ũ'}, {0xAF, u'Ằ'}, {0xBA, u'Ẳ'}, {0xBF, u'Ẵ'}, {0xC0, u'Ắ'}, {0xC1, u'Ầ'},
    {0xC2, u'Ẩ'}, {0xC3, u'Ẫ'}, {0xC4, u'Ấ'}, {0xC5, u'Ề'}, {0xCD, u'Ể'}, {0xD9, u'Ễ'}, {0xDA, u'Ế'},
    {0xDB, u'Ồ'}, {0xE0, u'Ổ'}, {0xF0, u'Ỗ'}, {0xFF, u'Ố'},
};

// Code points up to the end of the Latin Extended Additional block cover every
// character that has a byte; everything above has none.
constexpr char32_t kLimit = 0x1F00;

struct Tables {
    std::array<char16_t, 256> decode{};    // plain-text columns
    std::array<short, kLimit> encode{};    // byte, or -1
    std::array<char16_t, 256> decodeVn3{}; // .Vn fonts inside RTF
    std::array<short, kLimit> encodeVn3{}; // byte, or -1; a tone capital its small letter's
    std::array<bool, kLimit> toneCapital{};

    Tables()
    {
        for (int b = 0; b < 256; ++b)
            decodeVn3[b] = char16_t(b);
        encodeVn3.fill(-1);
        for (char32_t c = 0; c < 0x80; ++c)
            encodeVn3[c] = short(c);
        for (const Entry &e : kTable) {
            decodeVn3[e.byte] = e.letter;
            encodeVn3[e.letter] = e.byte;
        }
        // A capital with a tone mark is the capital of a small table letter that
        // has no byte of its own (Ă, Â, … have theirs).
        for (const Entry &e : kTable) {
            const char16_t upper = QChar(e.letter).toUpper().unicode();
            if (upper != e.letter && encodeVn3[upper] < 0) {
                toneCapital[upper] = true;
                encodeVn3[upper] = e.byte;
            }
        }
        // The free Latin-1 characters keep their own byte, as older RTF had them.
        for (char32_t c = 0xA0; c < 0x100; ++c) {
            if (encodeVn3[c] < 0 && decodeVn3[c] == char16_t(c))
                encodeVn3[c] = short(c);
        }

        // The full table: VN3, the capitals at their own bytes, every other byte
        // its Latin-1 reading; encoding is its exact inverse.
        decode = decodeVn3;
        for (const Entry &e : kCapitals)
            decode[e.byte] = e.letter;
        encode.fill(-1);
        for (int b = 0; b < 256; ++b)
            encode[decode[b]] = short(b);
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// Characters below U+0300 and the precomposed Vietnamese letters are already in
// composed form when no combining mark follows them.
bool composedAlone(char16_t u)
{
    return u < 0x0300 || (u >= 0x1E00 && u <= 0x1EFF);
}

char32_t codePointAt(const char16_t *s, qsizetype i, qsizetype n, int *units)
{
    if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        *units = 2;
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    }
    *units = 1;
    return s[i];
}

} // namespace

namespace Tcvn3 {

char16_t decodeByte(unsigned char byte)
{
    return tables().decode[byte];
}

int encodeChar(char32_t ch)
{
    return ch < kLimit ? tables().encode[ch] : -1;
}

char16_t decodeVn3Byte(unsigned char byte)
{
    return tables().decodeVn3[byte];
}

int encodeVn3Char(char32_t ch, bool smallForCapitals)
{
    if (ch >= kLimit)
        return -1;
    const Tables &t = tables();
    if (!smallForCapitals && t.toneCapital[ch])
        return -1;
    return t.encodeVn3[ch];
}

bool isToneCapital(char32_t ch)
{
    return ch < kLimit && tables().toneCapital[ch];
}

QString decode(const QByteArray &bytes)
{
    const Tables &t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        dst[i] = t.decode[src[i]];
    return out;
}

QString composed(const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && composedAlone(s[first]))
        ++first;
    if (first == n)
        return text;
    // The letter before the first mark is composed with it.
    if (first > 0)
        --first;
    // Each letter with the combining marks that follow it is composed on its
    // own: normalising the whole text at once costs time that grows with the
    // square of its length.
    QString out;
    out.reserve(n);
    out.append(QStringView(s, first));
    qsizetype i = first;
    while (i < n) {
        const qsizetype start = i;
        int units = 1;
        codePointAt(s, i, n, &units);
        i += units;
        while (i < n) {
            const char32_t next = codePointAt(s, i, n, &units);
            if (QChar::combiningClass(next) == 0)
                break;
            i += units;
        }
        if (i - start == 1 && composedAlone(s[start]))
            out.append(QChar(s[start]));
        else
            out.append(QStringView(s + start, i - start).toString().normalized(QString::NormalizationForm_C));
    }
    return out;
}

QByteArray encode(const QString &input)
{
    const QString text = composed(input);
    const Tables &t = tables();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0, len = text.size(); i < len; ++i) {
        const char16_t u = src[i];
        if (QChar::isHighSurrogate(u) && i + 1 < len && QChar::isLowSurrogate(src[i + 1]))
            ++i; // one character, one '?'
        const short b = u < kLimit ? t.encode[u] : short(-1);
        dst[n++] = b < 0 ? '?' : char(b);
    }
    out.truncate(n);
    return out;
}

QString toStored(const QString &text)
{
    return QString::fromLatin1(encode(text));
}

QString fromStored(const QString &stored)
{
    return decode(stored.toLatin1());
}

} // namespace Tcvn3
