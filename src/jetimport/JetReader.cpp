#include "JetReader.h"

#include "AppError.h"
#include "JetFile.h"
#include "JetLongValue.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <cstring>
#include <mdbtools.h>
#include <optional>
#include <vector>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw AppError(ErrorNumber::DatabaseError, text);
}

// Types not listed, OLE among them, count as Binary. This does not promise that their values can
// be read: cell gives JetUnreadable for a type it does not know.
JetColumn::Kind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
        return JetColumn::Kind::YesNo;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return JetColumn::Kind::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return JetColumn::Kind::Real;
    case MDB_DATETIME:
        return JetColumn::Kind::DateTime;
    case MDB_TEXT:
    case MDB_MEMO:
        return JetColumn::Kind::Text;
    default:
        return JetColumn::Kind::Binary;
    }
}

// Goes from the highest byte down, as the file stores the lowest first. The last cast brings back
// the sign. A currency cell holding D4 30 and six zero bytes gives 12500, which cell turns into
// 1.25.
qint64 int64At(const unsigned char *p)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return qint64(v);
}

quint32 uint16At(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}

quint32 uint32At(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint16At(u) | uint16At(u + 2) << 16;
}

// Jet counts days from 30 December 1899; the fraction is the time of day, also
// for days before that date.
QDateTime dateOf(double days)
{
    static const QDate base(1899, 12, 30);
    const double whole = std::trunc(days);
    // The fraction counts forwards even when the day is negative, hence the absolute value: -1.25
    // is 29 December 1899 at 06:00. Rounding can reach a full 86400000 ms, which is no valid time
    // of day, so the next line holds it to the last millisecond.
    const qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    return QDateTime(base.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999))),
                     Qt::UTC);
}

// Rows are cracked in libmdb's page buffer, where this reader copies the pages
// it reads itself: libmdb must not take the buffer for the page it last read.
void forgetPageBuffer(MdbHandle *mdb)
{
    mdb->cur_pg = 0;
}

MdbTableDef *openTable(MdbHandle *mdb, const QString &name)
{
    forgetPageBuffer(mdb);
    QByteArray utf8 = name.toUtf8();
    MdbTableDef *table = mdb_read_table_by_name(mdb, utf8.data(), MDB_TABLE);
    if (!table)
        fail(QStringLiteral("Không đọc được bảng %1 của tệp cũ").arg(name));
    if (!mdb_read_columns(table)) {
        mdb_free_tabledef(table);
        fail(QStringLiteral("Không đọc được các cột của bảng %1 trong tệp cũ").arg(name));
    }
    return table;
}

// Frees the definition on every way out of the scope, also when the caller's row function throws.
struct TableCloser {
    MdbTableDef *table;
    ~TableCloser() { mdb_free_tabledef(table); }
};

// A Jet 4 text: UCS-2, or "compressed" (after FF FE, runs of one byte a
// character, switched to and from two bytes a character by a zero byte).
std::optional<QString> jet4Text(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        text.resize(n);
        char16_t *o = reinterpret_cast<char16_t *>(text.data());
        qsizetype length = 0;
        bool single = true;
        for (qsizetype i = 2; i < n;) {
            if (p[i] == 0) {
                single = !single;
                ++i;
            } else if (single) {
                o[length++] = char16_t(p[i++]);
            } else if (i + 1 < n) {
                o[length++] = char16_t(p[i] | p[i + 1] << 8);
                i += 2;
            } else {
                return std::nullopt;
            }
        }
        text.truncate(length);
        return text;
    }
    if (n % 2 != 0)
        return std::nullopt;
    text.resize(n / 2);
    for (qsizetype i = 0; i < n / 2; ++i)
        text[i] = QChar(char16_t(p[2 * i] | p[2 * i + 1] << 8));
    return text;
}

QVariant unreadable(const QString &reason)
{
    return QVariant::fromValue(JetUnreadable{reason});
}

} // namespace

struct JetReader::Handle {
    MdbHandle *mdb = nullptr;
    quint32 pageCount = 0;

    // One page of the file, read aside (the row's page stays where it is).
    QByteArray page(quint32 number) const
    {
        // A page read short counts as no page. The result is a copy, because the next call
        // overwrites libmdb's second buffer.
        if (number >= pageCount || mdb_read_alt_pg(mdb, number) != mdb->fmt->pg_size)
            return {};
        return QByteArray(reinterpret_cast<const char *>(mdb->alt_pg_buf), mdb->fmt->pg_size);
    }

    QVariant cell(const MdbColumn *col, const MdbField &field) const;

    // Puts the body of row `number` of the page in the page buffer there (an
    // overflow row's body is on another page) and gives where it is. Empty:
    // found; else why not.
    QString body(int number, int *start, int *end) const;

    // The rows of an open table, and what is wrong with it as a whole.
    QStringList rowsOf(MdbTableDef *table, const std::function<void(const QVariantList &)> &row) const;
};

QVariant JetReader::Handle::cell(const MdbColumn *col, const MdbField &field) const
{
    // A yes/no value lives in the row's null mask.
    if (col->col_type == MDB_BOOL)
        return field.is_null == 0;
    if (field.is_null)
        return {};
    // An empty text is no Null: a password or a memo typed empty stays "".
    if (field.siz == 0) {
        if (col->col_type != MDB_TEXT && col->col_type != MDB_MEMO)
            return {};
        return IS_JET3(mdb) ? QVariant(QByteArray("")) : QVariant(QStringLiteral(""));
    }
    const int start = field.start;
    const int len = field.siz;
    const unsigned char *p = mdb->pg_buf + start;
    switch (col->col_type) {
    case MDB_BYTE:
        return qint64(p[0]);
    case MDB_INT:
        return qint64(qint16(mdb_get_int16(mdb->pg_buf, start)));
    case MDB_LONGINT:
        return qint64(qint32(mdb_get_int32(mdb->pg_buf, start)));
    case MDB_FLOAT:
        return double(mdb_get_single(mdb->pg_buf, start));
    case MDB_DOUBLE:
        return mdb_get_double(mdb->pg_buf, start);
    case MDB_MONEY:
        // Currency is a whole number of ten-thousandths.
        return double(int64At(p)) / 10000.0;
    case MDB_DATETIME:
        return dateOf(mdb_get_double(mdb->pg_buf, start));
    case MDB_NUMERIC: {
        char *text = mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec);
        const double value = QByteArray(text).toDouble();
        g_free(text);
        return value;
    }
    case MDB_BINARY:
    case MDB_REPID:
        return QByteArray(reinterpret_cast<const char *>(p), len);
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_OLE:
        break;
    default:
        return unreadable(QStringLiteral("a value of a kind this reader does not know (type %1)").arg(col->col_type));
    }
    QByteArray bytes(reinterpret_cast<const char *>(p), len);
    if (col->col_type != MDB_TEXT) {
        const JetLongValue::Outcome whole
            = JetLongValue::read(bytes, mdb->fmt->row_count_offset, [this](quint32 n) { return page(n); });
        if (!whole.damage.isEmpty())
            return unreadable(QStringLiteral("damaged long value: ") + whole.damage);
        if (col->col_type == MDB_OLE)
            return whole.bytes;
        bytes = whole.bytes;
    }
    // A Jet 3 file holds the very bytes that were typed.
    if (IS_JET3(mdb))
        return bytes;
    if (const std::optional<QString> text = jet4Text(bytes))
        return *text;
    return unreadable(QStringLiteral("a text of %1 bytes that is no Unicode text").arg(bytes.size()));
}

// Follows overflow pointers until it meets a row without the flag. The deleted flag is not tested,
// since a moved body carries it too. A word of 0x4F80 means an overflow row at offset 3968, and a
// pointer of 0x00012A05 leads to row 5 of page 298.
QString JetReader::Handle::body(int number, int *start, int *end) const
{
    constexpr quint32 OffsetMask = 0x1FFF;
    constexpr quint32 OverflowRow = 0x4000; // the row holds only where its body went
    const int pageSize = int(mdb->fmt->pg_size);
    const int rco = mdb->fmt->row_count_offset;
    QSet<quint32> seen;
    for (;;) {
        if (number >= int(uint16At(mdb->pg_buf + rco)) || rco + 2 + 2 * number + 2 > pageSize)
            return QStringLiteral("its page has no row %1").arg(number);
        const quint32 word = uint16At(mdb->pg_buf + rco + 2 + 2 * number);
        *start = int(word & OffsetMask);
        *end = number == 0 ? pageSize : int(uint16At(mdb->pg_buf + rco + 2 * number) & OffsetMask);
        if (*start >= *end || *end > pageSize)
            return QStringLiteral("its place on the page is damaged");
        if (!(word & OverflowRow))
            return {};
        if (*start + 4 > *end)
            return QStringLiteral("an overflow row that names no row");
        const quint32 target = mdb_get_int32(mdb->pg_buf, *start);
        // A pointer met before is treated as an unreadable page, which ends a ring of overflow
        // rows.
        const QByteArray page = seen.contains(target) ? QByteArray() : this->page(target >> 8);
        seen.insert(target);
        if (page.isEmpty() || static_cast<unsigned char>(page.at(0)) != 0x01)
            return QStringLiteral("its body on page %1 cannot be read").arg(target >> 8);
        // From here on the buffer holds the other page, and start and end refer to that one. The
        // new row number goes through the same checks in the next round.
        std::memcpy(mdb->pg_buf, page.constData(), size_t(pageSize));
        number = int(target & 0xFF);
    }
}

JetReader::JetReader(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy tệp '%1'").arg(path));
    if (!IsJetFile(path))
        fail(QStringLiteral("Tệp '%1' không phải cơ sở dữ liệu Jet (Access)").arg(path));
    const QByteArray name = QFile::encodeName(path);
    MdbHandle *mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb)
        fail(QStringLiteral("Không mở được tệp cơ sở dữ liệu cũ '%1'").arg(path));
    // Texts are decoded here, not by the code page libmdb would guess; its
    // converters only read the names of tables and columns.
    mdb_iconv_close(mdb);
    // Reading the catalogue converts names through these converters, so they must be in place
    // before mdb_read_catalog runs.
    const char *stored = IS_JET3(mdb) ? "ISO-8859-1" : "UCS-2LE";
    mdb->iconv_in = iconv_open("UTF-8", stored);
    mdb->iconv_out = iconv_open(stored, "UTF-8");
    // The destructor does not run for a constructor that throws, so the handle is closed by hand.
    if (mdb->iconv_in == iconv_t(-1) || mdb->iconv_out == iconv_t(-1) || !mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        fail(QStringLiteral("Không đọc được danh mục bảng của tệp cũ '%1'").arg(path));
    }
    // The division drops an incomplete last page, which page then refuses as beyond the end.
    m_handle = new Handle{mdb, quint32(QFileInfo(path).size() / mdb->fmt->pg_size)};
}

JetReader::~JetReader()
{
    if (m_handle)
        mdb_close(m_handle->mdb);
    delete m_handle;
}

int JetReader::jetVersion() const
{
    return IS_JET3(m_handle->mdb) ? 3 : 4;
}

QStringList JetReader::tableNames() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

// Goes through the same column array as readRows, so cell number c of a row belongs to entry c of
// this list.
QList<JetColumn> JetReader::columns(const QString &tableName) const
{
    MdbTableDef *table = openTable(m_handle->mdb, tableName);
    TableCloser closer{table};
    QList<JetColumn> out;
    for (unsigned c = 0; c < table->num_cols; ++c) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
        out.append({QString::fromUtf8(col->name), kindOf(col->col_type), col->col_type == MDB_MEMO});
    }
    return out;
}

QStringList JetReader::readRows(const QString &tableName, const std::function<void(const QVariantList &)> &row) const
{
    MdbTableDef *table = openTable(m_handle->mdb, tableName);
    TableCloser closer{table};
    return m_handle->rowsOf(table, row);
}

QStringList JetReader::catalogueDamage() const
{
    // The catalogue's own definition is on page 2 of every Jet file, as libmdb
    // finds it; its own row in the catalogue may be the one that is lost.
    MdbHandle *mdb = m_handle->mdb;
    MdbCatalogEntry entry {};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::strncpy(entry.object_name, "MSysObjects", sizeof entry.object_name - 1);
    forgetPageBuffer(mdb);
    MdbTableDef *table = mdb_read_table(&entry);
    if (!table)
        return {QStringLiteral("its definition cannot be read")};
    TableCloser closer{table};
    if (!mdb_read_columns(table))
        return {QStringLiteral("its columns cannot be read")};
    return m_handle->rowsOf(table, [](const QVariantList &) {});
}

QStringList JetReader::Handle::rowsOf(MdbTableDef *table, const std::function<void(const QVariantList &)> &row) const
{
    constexpr quint32 DeletedRow = 0x8000; // also marks the moved body of an overflow row
    const int pageSize = int(mdb->fmt->pg_size);
    const int rco = mdb->fmt->row_count_offset;
    std::vector<MdbField> fields(table->num_cols);
    QVariantList cells;
    cells.reserve(int(table->num_cols));
    QStringList damage;
    qint64 given = 0;
    const auto give = [&] {
        ++given;
        row(cells);
    };
    const auto damaged = [&](const QString &reason) {
        cells.clear();
        for (unsigned c = 0; c < table->num_cols; ++c)
            cells.append(unreadable(QStringLiteral("damaged row: ") + reason));
        give();
    };
    // Pages in the table's order, rows in page order: the order Access shows.
    const quint32 tablePage = quint32(table->entry->table_pg);
    const auto isDataPage = [&](const QByteArray &page) {
        return page.size() > 8 && page.at(0) == 0x01 && uint32At(page.constData() + 4) == tablePage;
    };
    QByteArray dataPage;
    bool scanning = false; // the map cannot be read: every page of the table, in file order
    for (quint32 pg = 0;;) {
        gint32 next = scanning ? -1 : mdb_map_find_next(mdb, table->usage_map, table->map_sz, pg);
        if (next < 0) {
            if (!scanning)
                damage << QStringLiteral("its map of pages cannot be read");
            scanning = true;
            next = 0;
            for (quint32 n = pg + 1; n < pageCount && next == 0; ++n)
                next = isDataPage(page(n)) ? gint32(n) : 0;
        }
        if (next == 0)
            break;
        // A map's pages only ever go forward; one that comes back would never end.
        if (quint32(next) <= pg) {
            damage << QStringLiteral("its map of pages names page %1 after page %2").arg(next).arg(pg);
            break;
        }
        pg = quint32(next);
        if (pg >= pageCount) {
            damage << QStringLiteral("its map names page %1, beyond the end of the file").arg(pg);
            continue;
        }
        dataPage = page(pg);
        if (!isDataPage(dataPage)) {
            damage << QStringLiteral("its map names page %1, which is not one of its pages").arg(pg);
            continue;
        }
        std::memcpy(mdb->pg_buf, dataPage.constData(), size_t(pageSize));
        const int count = int(uint16At(mdb->pg_buf + rco));
        for (int r = 0; r < count && rco + 2 + 2 * r + 2 <= pageSize; ++r) {
            std::memcpy(mdb->pg_buf, dataPage.constData(), size_t(pageSize));
            if (uint16At(mdb->pg_buf + rco + 2 + 2 * r) & DeletedRow)
                continue;
            int start = 0, end = 0;
            if (const QString why = body(r, &start, &end); !why.isEmpty()) {
                damaged(why);
                continue;
            }
            if (mdb_crack_row(table, start, size_t(end - start), fields.data()) < 0) {
                damaged(QStringLiteral("its columns cannot be told apart"));
                continue;
            }
            cells.clear();
            for (unsigned c = 0; c < table->num_cols; ++c) {
                const MdbField &field = fields[c];
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
                if (!field.is_null && (field.start < start || field.siz < 0 || field.start + field.siz > end))
                    cells.append(unreadable(QStringLiteral("damaged row: a value beyond its end")));
                else
                    cells.append(cell(col, field));
            }
            give();
        }
    }
    // The definition keeps the count of the table's rows: rows its pages do not
    // give are lost, however the pages hide them.
    const qint64 counted = qint64(table->num_rows);
    if (given != counted)
        damage << QStringLiteral("its definition counts %1 rows, its pages give %2").arg(counted).arg(given);
    return damage;
}
