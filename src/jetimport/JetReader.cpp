#include "JetReader.h"

#include "AppError.h"
#include "JetFile.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <cstring>
#include <mdbtools.h>

struct JetReader::Handle {
    MdbHandle *mdb = nullptr;
};

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw AppError(ErrorNumber::DatabaseError, text);
}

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

qint64 int64At(const unsigned char *p)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return qint64(v);
}

// Jet counts days from 30 December 1899; the fraction is the time of day, also
// for days before that date.
QDateTime dateOf(double days)
{
    static const QDate base(1899, 12, 30);
    const double whole = std::trunc(days);
    const qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    return QDateTime(base.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999))),
                     Qt::UTC);
}

MdbTableDef *openTable(MdbHandle *mdb, const QString &name)
{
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

struct TableCloser {
    MdbTableDef *table;
    ~TableCloser() { mdb_free_tabledef(table); }
};

} // namespace

JetReader::JetReader(const QString &path)
{
    if (!IsJetFile(path))
        fail(QStringLiteral("Tệp '%1' không phải cơ sở dữ liệu Jet (Access)").arg(path));
    const QByteArray name = QFile::encodeName(path);
    MdbHandle *mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb)
        fail(QStringLiteral("Không mở được tệp cơ sở dữ liệu cũ '%1'").arg(path));
    // A Jet 3 file holds the very bytes that were typed; read them through
    // Latin-1, which gives each byte its own character, instead of the code
    // page libmdb would guess. Jet 4 files hold UCS-2.
    mdb_iconv_close(mdb);
    const char *stored = IS_JET3(mdb) ? "ISO-8859-1" : "UCS-2LE";
    mdb->iconv_in = iconv_open("UTF-8", stored);
    mdb->iconv_out = iconv_open(stored, "UTF-8");
    if (mdb->iconv_in == iconv_t(-1) || mdb->iconv_out == iconv_t(-1) || !mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        fail(QStringLiteral("Không đọc được danh mục bảng của tệp cũ '%1'").arg(path));
    }
    m_handle = new Handle{mdb};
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

void JetReader::readRows(const QString &tableName, const std::function<void(const QVariantList &)> &row) const
{
    MdbHandle *mdb = m_handle->mdb;
    MdbTableDef *table = openTable(mdb, tableName);
    TableCloser closer{table};
    const bool jet3 = IS_JET3(mdb);
    mdb_rewind_table(table);
    QVariantList cells;
    cells.reserve(int(table->num_cols));
    while (mdb_fetch_row(table)) {
        cells.clear();
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            const int start = col->cur_value_start;
            const int len = col->cur_value_len;
            // A yes/no value lives in the row's null mask: a set bit is No.
            if (col->col_type == MDB_BOOL) {
                cells.append(len == 0);
                continue;
            }
            if (len == 0) {
                cells.append(QVariant());
                continue;
            }
            const unsigned char *p = mdb->pg_buf + start;
            switch (col->col_type) {
            case MDB_BYTE:
                cells.append(qint64(p[0]));
                break;
            case MDB_INT:
                cells.append(qint64(qint16(mdb_get_int16(mdb->pg_buf, start))));
                break;
            case MDB_LONGINT:
                cells.append(qint64(qint32(mdb_get_int32(mdb->pg_buf, start))));
                break;
            case MDB_FLOAT:
                cells.append(double(mdb_get_single(mdb->pg_buf, start)));
                break;
            case MDB_DOUBLE:
                cells.append(mdb_get_double(mdb->pg_buf, start));
                break;
            case MDB_MONEY:
                // Currency is a whole number of ten-thousandths.
                cells.append(double(int64At(p)) / 10000.0);
                break;
            case MDB_DATETIME:
                cells.append(dateOf(mdb_get_double(mdb->pg_buf, start)));
                break;
            case MDB_NUMERIC: {
                char *text = mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec);
                cells.append(QByteArray(text).toDouble());
                g_free(text);
                break;
            }
            case MDB_TEXT:
            case MDB_MEMO: {
                char *text = mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len);
                const QString value = QString::fromUtf8(text);
                g_free(text);
                if (jet3)
                    cells.append(value.toLatin1());
                else
                    cells.append(value);
                break;
            }
            default:
                cells.append(QByteArray(reinterpret_cast<const char *>(p), len));
                break;
            }
        }
        row(cells);
    }
}
