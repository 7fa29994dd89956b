/*
 * Turns the field of a memo or OLE column into the value's bytes, or into a reason why they cannot
 * be had. read takes length and kind from the header, then cuts the value out of the field itself,
 * fetches one row, or follows a chain of rows. RowFinder turns each pointer into row bytes through
 * the caller's page source. Damage met on the way ends the read, and no partial bytes go out with
 * it.
 */
#include "JetLongValue.h"

#include <QSet>

namespace {

constexpr int HeaderSize = 12;
constexpr unsigned char DataPage = 0x01;
constexpr quint32 OffsetMask = 0x1FFF;

// Little-endian, whatever the host. The bounds are not checked here: four bytes must exist from at
// on, which read makes sure of by its size tests.
quint32 uint32At(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint32 uint16At(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8;
}

// The bytes of one long-value row, found by its page and row number.
struct RowFinder {
    int rowCountOffset;
    const JetLongValue::PageSource &pages;

    // Empty damage: the row's bytes are in *row.
    QString find(quint32 pageRow, QByteArray *row) const
    {
        // The low byte is the row, the rest the page: 0x00001203 is row 3 of page 18.
        const quint32 page = pageRow >> 8;
        const quint32 number = pageRow & 0xFF;
        const QByteArray bytes = page == 0 ? QByteArray() : pages(page);
        if (bytes.isEmpty())
            return QStringLiteral("its page %1 is beyond the end of the file").arg(page);
        if (static_cast<unsigned char>(bytes.at(0)) != DataPage)
            return QStringLiteral("its page %1 is no long-value page").arg(page);
        const quint32 count = uint16At(bytes, rowCountOffset);
        if (number >= count || rowCountOffset + 2 + 2 * qsizetype(count) > bytes.size())
            return QStringLiteral("its page %1 has no row %2").arg(page).arg(number);
        // Row bodies fill the page from its end downwards, so a row ends where the one before it
        // begins, and row 0 ends with the page. The mask takes off the flag bits above the 13-bit
        // offset.
        const quint32 start = uint16At(bytes, rowCountOffset + 2 + 2 * number) & OffsetMask;
        const quint32 end = number == 0 ? quint32(bytes.size())
                                        : uint16At(bytes, rowCountOffset + 2 * number) & OffsetMask;
        if (start >= end || end > quint32(bytes.size()))
            return QStringLiteral("its row %2 of page %1 is damaged").arg(page).arg(number);
        *row = bytes.mid(start, end - start);
        return {};
    }
};

} // namespace

namespace JetLongValue {

Outcome read(const QByteArray &field, int rowCountOffset, const PageSource &pages)
{
    if (field.size() < HeaderSize)
        return {{}, QStringLiteral("its header is cut short")};
    const quint32 word = uint32At(field, 0);
    const qsizetype length = qsizetype(word & 0x00FFFFFF);
    const unsigned kind = word >> 24;
    const auto disagree = [&](qsizetype found) {
        return Outcome{{}, QStringLiteral("%1 bytes are readable of the %2 its header gives").arg(found).arg(length)};
    };
    const RowFinder finder{rowCountOffset, pages};
    QByteArray row;
    switch (kind) {
    case 0x80: { // in the row itself
        const QByteArray bytes = field.mid(HeaderSize);
        if (bytes.size() != length)
            return disagree(bytes.size());
        return {bytes, {}};
    }
    case 0x40: { // one long-value row
        if (const QString damage = finder.find(uint32At(field, 4), &row); !damage.isEmpty())
            return {{}, damage};
        // A longer row is accepted and cut to the length, while the form held in the field must
        // match it exactly.
        if (row.size() < length)
            return disagree(row.size());
        return {row.left(length), {}};
    }
    case 0x00: { // a chain of rows, each naming the next before its part
        QByteArray bytes;
        bytes.reserve(length);
        // Pointers already followed. A row of just four bytes adds nothing to the value, so
        // without this set a ring of such rows would loop for ever.
        QSet<quint32> seen;
        quint32 next = uint32At(field, 4);
        while (bytes.size() < length) {
            if (next == 0)
                return disagree(bytes.size());
            if (seen.contains(next))
                return {{}, QStringLiteral("its chain comes back to page %1").arg(next >> 8)};
            seen.insert(next);
            if (const QString damage = finder.find(next, &row); !damage.isEmpty())
                return {{}, damage};
            if (row.size() < 4)
                return {{}, QStringLiteral("its row on page %1 is cut short").arg(next >> 8)};
            next = uint32At(row, 0);
            // The last row may hold more than is wanted: with a length of 3000 and parts of 2000,
            // the second gives 1000.
            bytes.append(row.constData() + 4, std::min(row.size() - 4, length - bytes.size()));
        }
        return {bytes, {}};
    }
    default:
        return {{}, QStringLiteral("its header is of no known kind (%1)").arg(kind, 2, 16, QLatin1Char('0'))};
    }
}

} // namespace JetLongValue
