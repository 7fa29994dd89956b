#include "ZipArchive.h"

#include "AppError.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// 1 January 2020, 00:00, in the archive's DOS form.
constexpr quint32 kDosTime = 0;
constexpr quint32 kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
// Bit 11: the names are UTF-8.
constexpr quint32 kUtf8Names = 1 << 11;

// What the local header and the central directory both say of an entry: the
// version needed (1.0 stored, 2.0 deflated), UTF-8 names, the method, the
// time, the CRC, both sizes and the name's length.
void putEntryFields(QByteArray &out, bool deflated, quint32 crc, qsizetype written, qsizetype size, qsizetype nameLength)
{
    put16(out, deflated ? 20 : 10);
    // Bit 1 of a deflated entry: compressed at the highest level.
    put16(out, kUtf8Names | (deflated ? 1 << 1 : 0));
    put16(out, deflated ? 8 : 0);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, crc);
    put32(out, quint32(written));
    put32(out, quint32(size));
    put16(out, quint32(nameLength));
}

// Raw deflate, as a zip entry holds it: zlib's stream (qCompress) without its
// 4-byte length, its 2-byte header and its 4-byte Adler-32 check.
QByteArray deflate(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    if (zlib.size() < 4 + 2 + 4)
        return {};
    return zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4);
}

} // namespace

quint32 Crc32(const QByteArray &data)
{
    quint32 c = 0xffffffffu;
    for (const char byte : data)
        c = kCrcTable[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void ZipArchive::add(const QString &name, const QByteArray &data)
{
    // Without the zip64 records an archive ends at 4 GB and 65535 entries.
    m_size += 76 + 2 * name.toUtf8().size() + data.size();
    if (m_size > 0xffffffffLL || m_entries.size() >= 0xffff)
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Gói quá lớn (quá 4 GB hoặc quá 65535 tệp)"));
    Entry entry{name.toUtf8(), data, data.size(), false, Crc32(data)};
    if (const QByteArray packed = deflate(data); !packed.isEmpty() && packed.size() < data.size()) {
        entry.data = packed;
        entry.deflated = true;
    }
    m_entries.append(entry);
}

QByteArray ZipArchive::bytes() const
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &e : m_entries) {
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        putEntryFields(out, e.deflated, e.crc, e.data.size(), e.size, e.name.size());
        put16(out, 0); // extra
        out.append(e.name).append(e.data);

        put32(directory, 0x02014b50);
        put16(directory, 0x0300 | 20); // made by Unix, zip 2.0
        putEntryFields(directory, e.deflated, e.crc, e.data.size(), e.size, e.name.size());
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, quint32(0100644) << 16); // a plain file, rw-r--r--
        put32(directory, offset);
        directory.append(e.name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(m_entries.size()));
    put16(out, quint32(m_entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}
