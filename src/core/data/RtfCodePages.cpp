/*
 * Translates between bytes and letters through Qt's converters. Single-byte pages are turned into
 * tables once and shared by highBytes and encodeChar; double-byte pages are split by the caller
 * with isLeadByte, then read pair by pair through decodeDoubleByte or byte by byte through
 * loneByte. The tables are function-local statics behind mutexes, filled on first use and never
 * emptied.
 */
#include "RtfCodePages.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Both directions of one page: high is indexed by byte - 0x80, bytes leads from a letter back to
// its byte.
struct SingleByte {
    std::array<char16_t, 128> high{};
    QHash<char16_t, unsigned char> bytes;
};

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1361: return "johab";
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Made once per code page the system's converters know; without converters
// bytes read as Latin-1.
std::unique_ptr<SingleByte> makeTable(const QByteArray &name)
{
    auto table = std::make_unique<SingleByte>();
    for (int b = 0x80; b < 0x100; ++b) {
        char16_t letter = char16_t(b);
        // A fresh decoder for each byte, so that an incomplete or invalid byte leaves no state
        // behind for the next one.
        QStringDecoder one(name.constData());
        if (one.isValid()) {
            const QString s = one(QByteArray(1, char(b)));
            if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                letter = s[0].unicode();
        }
        table->high[b - 0x80] = letter;
        // Where two bytes read as the same letter, the lower byte is the one encodeChar gives
        // back.
        if (!table->bytes.contains(letter))
            table->bytes.insert(letter, (unsigned char)b);
    }
    return table;
}

// A document may name any number from 1 to 65535 as its code page. Each page is
// looked up once (one byte of state per number); only the pages the system knows
// get a table of their own, and every unknown page shares the one of 1252.
const SingleByte *singleByte(int codePage)
{
    enum : std::uint8_t { Unseen, Known, Unknown };
    static std::mutex lock;
    static std::vector<std::uint8_t> seen(65536, Unseen);
    static std::map<int, std::unique_ptr<SingleByte>> tables;
    const std::lock_guard<std::mutex> guard(lock);
    if (codePage <= 0 || codePage > 65535)
        codePage = 1252;
    if (seen[size_t(codePage)] == Unseen)
        seen[size_t(codePage)] = QStringDecoder(codecName(codePage).constData()).isValid() ? Known : Unknown;
    // The switch to 1252 comes before the lookup, so a document naming many unknown pages adds no
    // tables.
    if (seen[size_t(codePage)] == Unknown)
        codePage = 1252;
    auto found = tables.find(codePage);
    if (found == tables.end())
        found = tables.emplace(codePage, makeTable(codecName(codePage))).first;
    // The pointer stays good after the lock is released: entries are never erased, and each table
    // sits in its own heap block.
    return found->second.get();
}

} // namespace

namespace RtfCodePages {

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0; // default and symbol sets: the document's code page
    }
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

bool isLeadByte(int codePage, unsigned char byte)
{
    // The gap from A0 to DF holds single bytes, among them the half-width katakana; taking them as
    // lead bytes would swallow the byte that follows.
    if (codePage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return isDoubleByte(codePage) && byte >= 0x81 && byte <= 0xFE;
}

const char16_t *highBytes(int codePage)
{
    if (isDoubleByte(codePage))
        return nullptr;
    return singleByte(codePage)->high.data();
}

char16_t loneByte(int codePage, unsigned char byte)
{
    // Besides being ASCII, these bytes would give a negative index into the table below.
    if (byte < 0x80)
        return byte;
    static std::mutex lock;
    static std::map<int, std::array<char16_t, 128>> tables;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = tables.find(codePage);
    if (found == tables.end()) {
        std::array<char16_t, 128> table{};
        const QByteArray name = codecName(codePage);
        for (int b = 0x80; b < 0x100; ++b) {
            QStringDecoder one(name.constData());
            // Lead bytes keep the 0 they start with, which tells the caller that the byte has no
            // character of its own.
            if (!one.isValid() || isLeadByte(codePage, (unsigned char)b))
                continue;
            const QString s = one(QByteArray(1, char(b)));
            if (!one.hasError() && s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                table[b - 0x80] = s[0].unicode();
        }
        found = tables.emplace(codePage, table).first;
    }
    return found->second[byte - 0x80];
}

QString decodeDoubleByte(int codePage, const QByteArray &bytes)
{
    QStringDecoder decoder(codecName(codePage).constData());
    // Without a converter each byte becomes one Latin-1 character, so a pair comes back as two.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

int encodeChar(int codePage, char16_t ch)
{
    if (ch < 0x80)
        return ch;
    // No reverse table exists for these pages, so anything beyond ASCII counts as not encodable.
    if (isDoubleByte(codePage))
        return -1;
    const SingleByte *table = singleByte(codePage);
    const auto found = table->bytes.constFind(ch);
    return found == table->bytes.cend() ? -1 : int(found.value());
}

} // namespace RtfCodePages
