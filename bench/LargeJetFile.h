#pragma once

// A school's old file grown large: the school test file with `frames` more
// frames appended, each with a frame content of `contentBytes` bytes of RTF
// kept as a chain of long-value pages, as Access keeps a long memo. The new
// frames' rows go on data pages after the file's last page, named in the
// frame table's map of pages, and the table's definition counts them.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace LargeJetFile {

inline void put16(QByteArray &b, qsizetype at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

inline void put32(QByteArray &b, qsizetype at, quint32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

inline quint32 get16(const QByteArray &b, qsizetype at)
{
    return quint32(static_cast<unsigned char>(b[at])) | quint32(static_cast<unsigned char>(b[at + 1])) << 8;
}

// Where the school file keeps its frames: the table's definition, the page of
// its map of pages, its one data page (whose first row is the template).
constexpr int PageSize = 4096;
constexpr int FrameDefinition = 37;
constexpr int FrameMapPage = 87;
constexpr int FrameDataPage = 86;
constexpr int RowCountAt = 12;

// False when the school file is not the one this knows.
inline bool make(const QString &school, const QString &target, int frames, int contentBytes)
{
    QFile in(school);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray original = in.readAll();
    const QByteArray dataPage = original.mid(qsizetype(FrameDataPage) * PageSize, PageSize);
    if (dataPage.size() != PageSize || dataPage[0] != 1 || get16(dataPage, RowCountAt) != 2)
        return false;
    const int start = int(get16(dataPage, RowCountAt + 2) & 0x1FFF);
    const QByteArray templateRow = dataPage.mid(start, PageSize - start);
    // The row's end: null mask (2), count of variable columns, their offsets; the memo is the third.
    const int varCount = int(get16(templateRow, templateRow.size() - 4));
    if (varCount != 3)
        return false;
    const int memoAt = int(get16(templateRow, templateRow.size() - 4 - 2 * 3));
    constexpr int LaiAt = 8; // Ma_lieu: the fourth whole number after the column count

    // The content, as a Jet 4 memo keeps one byte a character: FF FE, then the bytes.
    QByteArray content("\xFF\xFE{\\rtf1\\ansi{\\fonttbl{\\f0 .VnTime;}}\\f0\\fs24 ");
    while (content.size() < contentBytes + 1)
        content += "\\'44\\'b9y h\\'e4c ch\\'ad\\'acng tr\\'d7nh ho\\'b8 ";
    content.truncate(contentBytes + 1);
    content += '}';
    constexpr int PartBytes = PageSize - 14 - 2 - 4; // one row a page: its offset, the next part's place
    const int partsPerFrame = int((content.size() + PartBytes - 1) / PartBytes);

    const int rowsPerPage = (PageSize - 14) / int(templateRow.size() + 2);
    const int dataPages = (frames + rowsPerPage - 1) / rowsPerPage;
    const quint32 firstData = quint32(original.size() / PageSize);
    const quint32 firstLong = firstData + quint32(dataPages);

    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray head = original;
    put32(head, qsizetype(FrameDefinition) * PageSize + 16, 2 + quint32(frames));
    for (quint32 p = firstData; p < firstLong; ++p) {
        const qsizetype at = qsizetype(FrameMapPage) * PageSize + 4 + p / 8;
        head[at] = char(head[at] | (1 << (p % 8)));
    }
    out.write(head);
    for (int d = 0; d < dataPages; ++d) {
        QByteArray page(PageSize, '\0');
        page[0] = 1;
        page[1] = 1;
        put32(page, 4, FrameDefinition);
        int end = PageSize;
        int n = 0;
        for (int f = d * rowsPerPage; f < frames && n < rowsPerPage; ++f, ++n) {
            QByteArray row = templateRow;
            put16(row, LaiAt, quint32(f + 3));
            put32(row, memoAt, quint32(content.size())); // the length, and 00: a chain of parts
            put32(row, memoAt + 4, (firstLong + quint32(f * partsPerFrame)) << 8);
            end -= int(row.size());
            page.replace(end, row.size(), row);
            put16(page, RowCountAt + 2 + 2 * n, quint32(end));
        }
        put16(page, RowCountAt, quint32(n));
        put16(page, 2, quint32(end - (RowCountAt + 2 + 2 * n)));
        out.write(page);
    }
    for (int f = 0; f < frames; ++f) {
        for (int part = 0; part < partsPerFrame; ++part) {
            QByteArray page(PageSize, '\0');
            page[0] = 1;
            page[1] = 1;
            page.replace(4, 4, "LVAL");
            const QByteArray bytes = content.mid(qsizetype(part) * PartBytes, PartBytes);
            const int at = PageSize - int(bytes.size()) - 4;
            const quint32 self = firstLong + quint32(f * partsPerFrame + part);
            put32(page, at, part + 1 < partsPerFrame ? (self + 1) << 8 : 0);
            page.replace(at + 4, bytes.size(), bytes);
            put16(page, RowCountAt, 1);
            put16(page, RowCountAt + 2, quint32(at));
            out.write(page);
        }
    }
    return out.error() == QFile::NoError;
}

} // namespace LargeJetFile
