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

// Code points up to the end of the Latin Extended Additional block cover every
// character that has a byte; everything above is '?'.
constexpr char32_t kLimit = 0x1F00;

struct Tables {
    std::array<char16_t, 256> decode{};
    std::array<short, kLimit> encode{};     // byte, or -1
    std::array<bool, kLimit> toneCapital{};

    Tables()
    {
        for (int b = 0; b < 256; ++b)
            decode[b] = char16_t(b);
        encode.fill(-1);
        for (char32_t c = 0; c < 0x80; ++c)
            encode[c] = short(c);
        for (const Entry &e : kTable) {
            decode[e.byte] = e.letter;
            encode[e.letter] = e.byte;
        }
        // A capital with a tone mark is the capital of a small table letter that
        // has no byte of its own (Ă, Â, … have theirs).
        for (const Entry &e : kTable) {
            const char16_t upper = QChar(e.letter).toUpper().unicode();
            if (upper != e.letter && encode[upper] < 0) {
                toneCapital[upper] = true;
                encode[upper] = e.byte;
            }
        }
        // The free Latin-1 characters keep their own byte.
        for (char32_t c = 0xA0; c < 0x100; ++c) {
            if (encode[c] < 0 && decode[c] == char16_t(c))
                encode[c] = short(c);
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

bool needsNormalising(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0300 && u <= 0x036F) || c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

namespace Tcvn3 {

char16_t decodeByte(unsigned char byte)
{
    return tables().decode[byte];
}

bool isToneCapital(char32_t ch)
{
    return ch < kLimit && tables().toneCapital[ch];
}

int encodeChar(char32_t ch, bool smallForCapitals)
{
    if (ch >= kLimit)
        return -1;
    const Tables &t = tables();
    if (!smallForCapitals && t.toneCapital[ch])
        return -1;
    return t.encode[ch];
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

QByteArray encode(const QString &input)
{
    const QString text = needsNormalising(input) ? input.normalized(QString::NormalizationForm_C) : input;
    const Tables &t = tables();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0, len = text.size(); i < len; ++i) {
        const char16_t u = src[i];
        if (QChar::isHighSurrogate(u) && i + 1 < len && QChar::isLowSurrogate(src[i + 1])) {
            ++i; // one character, one '?'
            dst[n++] = '?';
            continue;
        }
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
