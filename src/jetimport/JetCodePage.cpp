/*
 * Translates between bytes and the characters two Windows code pages read them as, and works out
 * which page a set of texts came through. One Table per page holds both directions: charOf indexes
 * it by byte, and bytesOf looks characters up and gives up at the first one without a byte.
 * Chooser runs each non-ASCII text through bytesOf under both pages and scores the resulting bytes
 * with vietnameseLetters; choose does this for a whole list.
 */
#include "JetCodePage.h"

#include "Tcvn3.h"

#include <QHash>
#include <array>

namespace {

using JetCodePage::Page;

// 0x80-0x9F of both pages; undefined bytes hold their own value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// Differs from the cp1252 table at 0x8A, 0x8E, 0x9A and 0x9E, which hold their own value here.
constexpr std::array<char16_t, 32> kCp1258High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x008A,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x009A, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

// Where cp1258 above 0xBF differs from Latin-1: its Vietnamese letters, the
// combining tone marks and the dong sign.
struct Difference {
    unsigned char byte;
    char16_t ch;
};
constexpr Difference kCp1258Letters[] = {
    {0xC3, 0x0102}, {0xCC, 0x0300}, {0xD0, 0x0110}, {0xD2, 0x0309}, {0xD5, 0x01A0}, {0xDD, 0x01AF},
    {0xDE, 0x0303}, {0xE3, 0x0103}, {0xEC, 0x0301}, {0xF0, 0x0111}, {0xF2, 0x0323}, {0xF5, 0x01A1},
    {0xFD, 0x01B0}, {0xFE, 0x20AB},
};

struct Table {
    std::array<char16_t, 256> chars{};
    QHash<char16_t, unsigned char> bytes;

    explicit Table(Page page)
    {
        // Starts as Latin-1 and is then overwritten where the page differs, so the order matters:
        // under cp1258 byte 0xD0 is first U+00D0 and ends as U+0110.
        for (int b = 0; b < 256; ++b)
            chars[b] = char16_t(b);
        const auto &high = page == Page::Cp1252 ? kCp1252High : kCp1258High;
        for (int i = 0; i < 32; ++i)
            chars[0x80 + i] = high[i];
        if (page == Page::Cp1258) {
            for (const Difference &d : kCp1258Letters)
                chars[d.byte] = d.ch;
        }
        // Built from the finished characters. No two bytes of a page share a character, so no
        // entry replaces another and the way back is exact.
        for (int b = 0; b < 256; ++b)
            bytes.insert(chars[b], static_cast<unsigned char>(b));
    }
};

const Table &table(Page page)
{
    // Both tables are built on the first call, whichever page is asked for, and then live until
    // the program ends.
    static const Table cp1252(Page::Cp1252);
    static const Table cp1258(Page::Cp1258);
    return page == Page::Cp1252 ? cp1252 : cp1258;
}

} // namespace

namespace JetCodePage {

int number(Page page)
{
    return page == Page::Cp1252 ? 1252 : 1258;
}

std::optional<Page> fromNumber(int n)
{
    if (n == 1252)
        return Page::Cp1252;
    if (n == 1258)
        return Page::Cp1258;
    return std::nullopt;
}

char16_t charOf(Page page, unsigned char byte)
{
    return table(page).chars[byte];
}

std::optional<QByteArray> bytesOf(const QString &text, Page page, qsizetype *badIndex)
{
    const Table &t = table(page);
    // One byte for each UTF-16 unit, so the size is known beforehand and the loop fills every
    // place unless it returns early. A character outside the basic plane is two surrogates,
    // neither of which is in the table, so it is refused.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *o = out.data();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            o[i] = char(c);
            continue;
        }
        const auto it = t.bytes.constFind(c);
        if (it == t.bytes.cend()) {
            // The index counts from 0 and is written on failure alone; on success the caller's
            // variable is left as it was.
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        o[i] = char(*it);
    }
    return out;
}

int vietnameseLetters(const QByteArray &tcvn3)
{
    int n = 0;
    for (const char c : tcvn3) {
        // char may be signed, and then a byte such as 0xB8 would be negative and fail the test
        // against 0x80.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && Tcvn3::decodeByte(b) != char16_t(b))
            ++n;
    }
    return n;
}

void Chooser::add(const QString &text)
{
    // Plain ASCII (most of a rich text) reads the same under both pages.
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    bool ascii = true;
    for (qsizetype i = 0, n = text.size(); i < n && ascii; ++i)
        ascii = in[i] < 0x80;
    if (ascii) {
        // Counted for both pages, so such a text tips the choice neither way.
        ++m_mapped[0];
        ++m_mapped[1];
        return;
    }
    const Page pages[] = {Page::Cp1252, Page::Cp1258};
    for (int i = 0; i < 2; ++i) {
        // A text that does not map under a page adds neither to its count nor to its letters.
        if (const auto bytes = bytesOf(text, pages[i])) {
            ++m_mapped[i];
            m_letters[i] += vietnameseLetters(*bytes);
        }
    }
}

Page Chooser::chosen() const
{
    // The number of texts mapped decides first: 10 against 9 wins even with fewer letters. Letters
    // count on a tie, and the strict comparison leaves a full tie, or no texts at all, to cp1252.
    if (m_mapped[1] != m_mapped[0])
        return m_mapped[1] > m_mapped[0] ? Page::Cp1258 : Page::Cp1252;
    return m_letters[1] > m_letters[0] ? Page::Cp1258 : Page::Cp1252;
}

Page choose(const QList<QString> &texts)
{
    Chooser chooser;
    for (const QString &text : texts)
        chooser.add(text);
    return chooser.chosen();
}

} // namespace JetCodePage
