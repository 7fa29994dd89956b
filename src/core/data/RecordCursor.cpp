/*
 * Loads the whole result of a Query into memory and lets callers walk, search and change it row by
 * row. refresh fills the rows through SQLite's own calls, or through readFromServer on a
 * PostgreSQL connection, and both leave the cells in the same stored form. Reads decode a cell on
 * its way out. Changes gather in m_buffer between addNew or edit and update, which writes to the
 * database first and to the loaded rows only after that. Moves and searches drop a pending edit.
 */
#include "RecordCursor.h"

#include "AppError.h"
#include "Database.h"
#include "Schema.h"
#include "Store.h"
#include "Tcvn3.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <sqlite3.h>

namespace {

// A BLOB as the engine holds it. Nothing of the program writes one, but an outside
// tool or an old file may have: it is carried through unchanged and compared as
// the bytes it is.
struct StoredBlob {
    // The bytes have a type of their own because a bare QByteArray in a cell means TCVN3 text.
    QByteArray bytes;
};

} // namespace

Q_DECLARE_METATYPE(StoredBlob)

namespace {

// Inside the cursor a stored text is its TCVN3 bytes (a QByteArray), so a row
// costs one small allocation per text and a text is decoded only when read.
QVariant toStoredValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        // An empty text is stored as Null. A search for an empty text therefore looks for Null,
        // which matches never accepts.
        return s.isEmpty() ? QVariant() : QVariant(Tcvn3::encode(s));
    }
    case QMetaType::Bool:
        // A Yes is -1, as in Access; on reading, yes() takes any number but 0 for true.
        return QVariant(value.toBool() ? -1 : 0);
    default:
        return value;
    }
}

bool isBlob(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<StoredBlob>();
}

QVariant fromStoredValue(const QVariant &raw)
{
    if (raw.isNull())
        return QVariant();
    if (raw.typeId() == QMetaType::QByteArray)
        return Tcvn3::decode(raw.toByteArray());
    if (isBlob(raw))
        return Tcvn3::decode(raw.value<StoredBlob>().bytes);
    if (raw.typeId() == QMetaType::QString) {
        // Each character with a byte reads as that byte's letter; the others as themselves.
        QString text = raw.toString();
        for (QChar &ch : text)
            if (ch.unicode() < 0x100)
                ch = QChar(Tcvn3::decodeByte(uchar(ch.unicode())));
        return text;
    }
    return raw;
}

// SQLite holds a stored text as the UTF-8 of its bytes' Latin-1 reading. A text
// beyond Latin-1 (written by another tool) has no TCVN3 bytes: it stays the
// text it is, so that it is shown as stored and the row stays writable.
QVariant storedText(const unsigned char *utf8, int size)
{
    // The bytes are never more than the UTF-8 they come from, so size is room enough; truncate
    // cuts the rest.
    QByteArray out(size, Qt::Uninitialized);
    char *dst = out.data();
    int n = 0;
    for (int i = 0; i < size;) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            dst[n++] = char(c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < size) {
            // The lead bytes C2 and C3 cover U+0080 to U+00FF: C3 A9 gives (3 << 6) | 0x29, which
            // is the byte E9.
            dst[n++] = char(((c & 0x03) << 6) | (utf8[i + 1] & 0x3F));
            i += 2;
        } else {
            // One character outside that range makes the whole text stay a QString, since a cell
            // is either bytes or text, not a mixture.
            return QString::fromUtf8(reinterpret_cast<const char *>(utf8), size);
        }
    }
    out.truncate(n);
    return out;
}

// What the engine is given for a stored value: texts as their Latin-1 reading,
// a BLOB as a BLOB.
QVariant engineValue(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(stored.toByteArray());
    if (isBlob(stored))
        return stored.value<StoredBlob>().bytes;
    return stored;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The driver gives its handle as a QVariant whose type depends on the driver, so the type name
    // is checked before the cast. The connection keeps owning the handle; it must not be closed
    // here.
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Trình điều khiển cơ sở dữ liệu không phải SQLite"));
}

// Call it right after the failing call: another call on the same connection could replace the code
// and message it reads.
[[noreturn]] void raiseFrom(sqlite3 *db)
{
    Database::raise(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// The index counts from 1, as SQLite numbers its placeholders. The value must have gone through
// toStoredValue, so that a text arrives as bytes and a Bool as -1 or 0; whatever is not Null,
// bytes or floating point is bound as a 64-bit integer.
void bindEngineValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &stored)
{
    int rc;
    if (!stored.isValid() || stored.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (stored.typeId() == QMetaType::QByteArray) {
        const QByteArray utf8 = QString::fromLatin1(stored.toByteArray()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is gone at the end of this
        // block and the statement runs later.
        rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
        rc = sqlite3_bind_double(stmt, index, stored.toDouble());
    } else {
        rc = sqlite3_bind_int64(stmt, index, stored.toLongLong());
    }
    if (rc != SQLITE_OK)
        raiseFrom(db);
}

// Chooses how matches compares a wanted value: numbers as doubles, so that 5 finds a stored 5.0,
// other values as bytes.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

AppError rowGone()
{
    return AppError(ErrorNumber::RecordDeleted, QStringLiteral("Bản ghi đã bị xoá hoặc bị thay đổi ở nơi khác"));
}

AppError notOpen()
{
    return AppError(ErrorNumber::NotOpen, QStringLiteral("Bảng dữ liệu chưa được mở"));
}

} // namespace

void RecordCursor::Rows::clear()
{
    rowids = {};
    cells = {};
    width = 0;
}

// All cells lie in one run, width values to a row: with a width of 3, row 2 holds cells 6 to 8.
// The list must have exactly width values, or the rows after it would be read shifted.
void RecordCursor::Rows::append(qint64 rowid, const QVariantList &values)
{
    rowids.push_back(rowid);
    cells.insert(cells.end(), values.begin(), values.end());
}

void RecordCursor::Rows::assign(qsizetype row, const QVariantList &values)
{
    std::copy(values.begin(), values.end(), cells.begin() + row * width);
}

QVariantList RecordCursor::Rows::values(qsizetype row) const
{
    return QVariantList(cells.begin() + row * width, cells.begin() + (row + 1) * width);
}

// The rows behind the erased one move down by one in both containers, so a row number kept from
// before may now mean the next row.
void RecordCursor::Rows::erase(qsizetype row)
{
    rowids.erase(rowids.begin() + row);
    cells.erase(cells.begin() + row * width, cells.begin() + (row + 1) * width);
}

void RecordCursor::bind(const QString &databaseName, const Query &source)
{
    // If the refresh below throws, the cursor is closed but already has the new source, so refresh
    // can be called again without another bind.
    close();
    m_databaseName = databaseName;
    m_source = source;
    refresh();
}

void RecordCursor::refresh()
{
    if (m_source.isEmpty())
        throw notOpen();
    // The cursor counts as open only once the last row is in. A failure halfway thus leaves a
    // cursor that refuses moves and reads, not one with a shortened list.
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_editMode = EditMode::None;
    // Reading goes straight to SQLite through the connection's handle: a list of
    // thousands of names fills within one frame of the screen.
    QSqlDatabase connection = Database::connection(m_databaseName);
    // A PostgreSQL connection has no sqlite3 handle, and handleOf would throw for it.
    if (connection.driverName() == QLatin1String("QPSQL")) {
        readFromServer();
        return;
    }
    sqlite3 *db = handleOf(connection);
    const QByteArray sql = m_source.selectText().toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        raiseFrom(db);
    // From here the statement is finalized on each way out, also when a bind or a step throws.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, sqlite3_finalize);
    for (int i = 0; i < m_source.values.size(); ++i)
        bindEngineValue(db, raw, i + 1, toStoredValue(m_source.values.at(i)));
    const int n = sqlite3_column_count(raw);
    // Result column 0 is the rowid that selectText puts first. It goes to rowids and is no field,
    // so field position 0 is result column 1.
    for (int i = 1; i < n; ++i)
        m_columns << QString::fromUtf8(sqlite3_column_name(raw, i));
    m_rows.width = n - 1;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            raiseFrom(db);
        m_rows.rowids.push_back(sqlite3_column_int64(raw, 0));
        for (int i = 1; i < n; ++i) {
            // SQLite gives a type to each value, not to the column, so the type is asked for cell
            // by cell: one column may hold an integer in one row and a text in the next.
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_NULL:
                m_rows.cells.emplace_back();
                break;
            case SQLITE_INTEGER:
                m_rows.cells.emplace_back(qlonglong(sqlite3_column_int64(raw, i)));
                break;
            case SQLITE_FLOAT:
                m_rows.cells.emplace_back(sqlite3_column_double(raw, i));
                break;
            case SQLITE_BLOB: {
                // For an empty BLOB SQLite returns a null pointer with the length 0, which makes
                // an empty QByteArray.
                const char *blob = static_cast<const char *>(sqlite3_column_blob(raw, i));
                m_rows.cells.emplace_back(
                    QVariant::fromValue(StoredBlob{QByteArray(blob, sqlite3_column_bytes(raw, i))}));
                break;
            }
            default: {
                // The text is fetched before its length, so that sqlite3_column_bytes counts the
                // bytes of the UTF-8 form.
                const unsigned char *text = sqlite3_column_text(raw, i);
                m_rows.cells.emplace_back(storedText(text, sqlite3_column_bytes(raw, i)));
                break;
            }
            }
        }
    }
    m_open = true;
    // A refresh returns to the first row, wherever the cursor stood before. In an empty set this
    // position is already the end.
    m_position = 0;
    m_currentDeleted = false;
    m_noMatch = false;
}

namespace {

// A server gives each value in its column's type; a text arrives as the Latin-1
// reading of its stored bytes, as the file keeps it, and is held as the file's
// reading holds it: its bytes, or beyond Latin-1 the text itself; a BLOB stays
// a BLOB, so that it is written back and compared as one.
QVariant storedFromServer(const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        for (const QChar ch : text)
            if (ch.unicode() >= 0x100)
                return text;
        return text.toLatin1();
    }
    case QMetaType::QByteArray:
        return QVariant::fromValue(StoredBlob{value.toByteArray()});
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return qlonglong(value.toLongLong());
    }
}

// A server folds names to lower case; the cursor names columns as the schema does.
QString schemaSpelling(const QString &name)
{
    // The first table that has the name in any case decides the spelling, whichever table the
    // query reads. A name the schema does not know, such as an alias, stays as the server gave it.
    for (const Schema::TableColumns &table : Schema::tables)
        for (size_t i = 0; i < table.count; ++i)
            if (name.compare(table.columns[i], Qt::CaseInsensitive) == 0)
                return QString(table.columns[i]);
    return name;
}

} // namespace

void RecordCursor::readFromServer()
{
    const QString sql = m_source.selectText();
    // Prepared anew, rows one by one: a whole table's texts are read only once.
    QSqlQuery q(Database::connection(m_databaseName));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Database::raise(q.lastError(), sql);
    for (const QVariant &v : std::as_const(m_source.values))
        q.addBindValue(engineValue(toStoredValue(v)));
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    const QSqlRecord record = q.record();
    // For the result columns rowid, a, b, rowid the count 4 becomes 3, and the loops from 1 take a
    // and b. The test for n > 1 keeps the leading rowid from being taken for the trailing one.
    int n = record.count();
    // A whole table's columns end in the server's row identity, which no window sees.
    if (n > 1 && record.fieldName(n - 1) == QLatin1String("rowid"))
        --n;
    for (int i = 1; i < n; ++i)
        m_columns << schemaSpelling(record.fieldName(i));
    m_rows.width = n - 1;
    while (q.next()) {
        m_rows.rowids.push_back(q.value(0).toLongLong());
        for (int i = 1; i < n; ++i)
            m_rows.cells.push_back(storedFromServer(q.value(i)));
    }
    // next() returns false after an error as well as after the last row, so the end of the loop
    // alone does not show that all rows came.
    if (q.lastError().isValid())
        Database::raise(q.lastError(), sql);
    m_open = true;
    m_position = 0;
    m_currentDeleted = false;
    m_noMatch = false;
}

// The database name and the source are kept, so a later refresh opens the same set again.
void RecordCursor::close()
{
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_position = 0;
}

void RecordCursor::requireOpen() const
{
    if (!m_open)
        throw notOpen();
}

// The position runs from -1, before the first row, to the number of rows, after the last. An empty
// set is at both ends at once, whatever the position.
bool RecordCursor::atEOF() const
{
    requireOpen();
    return m_rows.empty() || m_position >= qsizetype(m_rows.size());
}

bool RecordCursor::atBOF() const
{
    requireOpen();
    return m_rows.empty() || m_position < 0;
}

// An empty set is no error here or in moveLast; the first read of a field throws instead, in
// currentRow.
void RecordCursor::moveFirst()
{
    requireOpen();
    cancelUpdate();
    m_position = 0;
    m_currentDeleted = false;
}

void RecordCursor::moveLast()
{
    requireOpen();
    cancelUpdate();
    m_position = m_rows.empty() ? 0 : qsizetype(m_rows.size()) - 1;
    m_currentDeleted = false;
}

void RecordCursor::moveNext()
{
    requireOpen();
    cancelUpdate();
    // The step off a deleted row is allowed even at the end: when the only row was deleted the set
    // is empty and atEOF is true, yet a loop that deletes and then moves on must come to its end
    // without an error.
    if (!m_currentDeleted && atEOF())
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không có bản ghi hiện thời"));
    m_position = std::min<qsizetype>(m_position + 1, qsizetype(m_rows.size()));
    m_currentDeleted = false;
}

void RecordCursor::movePrevious()
{
    requireOpen();
    cancelUpdate();
    if (!m_currentDeleted && atBOF())
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không có bản ghi hiện thời"));
    // deleteRow has already put the position on the row before the deleted one. With row 2 deleted
    // it is 1, and it stays 1 here; a further step back would skip a row.
    m_position = m_currentDeleted ? m_position : std::max<qsizetype>(m_position - 1, -1);
    m_currentDeleted = false;
}

// Counts the loaded rows: those added or deleted through this cursor are reckoned in, while rows
// written elsewhere appear only after a refresh.
int RecordCursor::recordCount() const
{
    requireOpen();
    return int(m_rows.size());
}

int RecordCursor::fieldCount() const
{
    requireOpen();
    return int(m_columns.size());
}

QString RecordCursor::fieldName(int position) const
{
    return m_columns.at(checkedPosition(position));
}

int RecordCursor::checkedPosition(int position) const
{
    requireOpen();
    if (position < 0 || position >= m_columns.size())
        throw AppError(ErrorNumber::FieldNotFound,
                       QStringLiteral("Không có cột thứ %1 trong bảng %2").arg(position).arg(m_source.table));
    return position;
}

// Case is ignored, and when a join gives two columns of the same name, the first one is taken.
int RecordCursor::columnOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw AppError(ErrorNumber::FieldNotFound,
                   QStringLiteral("Không có cột %1 trong bảng %2").arg(name, m_source.table));
}

// Gives the row that reads, edit and deleteRow work on, or throws. The deletion mark is tested
// first: after a deletion the position points at the row before, which is valid and would be read
// or changed by mistake.
qsizetype RecordCursor::currentRow() const
{
    requireOpen();
    if (m_currentDeleted)
        throw AppError(ErrorNumber::RecordDeleted, QStringLiteral("Bản ghi đã bị xoá"));
    if (m_position < 0 || m_position >= qsizetype(m_rows.size()))
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không có bản ghi hiện thời"));
    return m_position;
}

QVariant RecordCursor::field(int position) const
{
    const int pos = checkedPosition(position);
    // During an addNew or edit the value comes from the buffer, so a field just set reads back
    // before update. In a new row a field not yet set reads as Null, and no current row is needed.
    if (m_editMode != EditMode::None)
        return fromStoredValue(m_buffer.at(pos));
    return fromStoredValue(m_rows.cell(currentRow(), pos));
}

QString RecordCursor::text(int position) const
{
    const QVariant v = field(position);
    return v.isNull() ? QString() : v.toString();
}

// A Null gives 0, and so does a text that is no number; where the difference matters, ask isNull
// first.
qint32 RecordCursor::integer(int position) const
{
    return field(position).toInt();
}

double RecordCursor::number(int position) const
{
    return field(position).toDouble();
}

bool RecordCursor::yes(int position) const
{
    const QVariant v = field(position);
    return !v.isNull() && v.toDouble() != 0;
}

bool RecordCursor::isNull(int position) const
{
    return field(position).isNull();
}

// Gives the cell undecoded: a text as its TCVN3 bytes, a BLOB as its own bytes, and a text beyond
// Latin-1 as UTF-8. Null and an empty value both give an empty array.
QByteArray RecordCursor::bytes(int position) const
{
    const int pos = checkedPosition(position);
    const QVariant &raw = m_editMode != EditMode::None ? m_buffer.at(pos) : m_rows.cell(currentRow(), pos);
    if (raw.isNull())
        return QByteArray();
    if (isBlob(raw))
        return raw.value<StoredBlob>().bytes;
    if (raw.typeId() == QMetaType::QString)
        return raw.toString().toUtf8();
    return raw.toByteArray();
}

// Column names are looked up and values encoded once, before the rows are gone through. An unknown
// column throws here, even when the set is empty.
QList<QPair<int, QVariant>> RecordCursor::prepare(const Criteria &criteria) const
{
    QList<QPair<int, QVariant>> terms;
    for (const Criterion &c : criteria)
        terms.append({columnOf(c.column), toStoredValue(c.value)});
    return terms;
}

bool RecordCursor::matches(qsizetype row, const QList<QPair<int, QVariant>> &terms) const
{
    for (const auto &[pos, wanted] : terms) {
        const QVariant &have = m_rows.cell(row, pos);
        // Null equals nothing, not even another Null, as with = in SQL.
        if (have.isNull() || wanted.isNull())
            return false;
        if (isNumber(wanted)) {
            bool ok = false;
            const double h = have.toDouble(&ok);
            if (!ok || h != wanted.toDouble())
                return false;
        } else if (have.toByteArray() != wanted.toByteArray()) {
            // Texts are compared byte by byte in their stored form, with no folding of case.
            return false;
        }
    }
    return true;
}

void RecordCursor::findFrom(qsizetype start, const Criteria &criteria)
{
    requireOpen();
    // A move leaves a pending edit unwritten, as moving off a row always has.
    cancelUpdate();
    const auto terms = prepare(criteria);
    for (qsizetype i = std::max<qsizetype>(start, 0); i < qsizetype(m_rows.size()); ++i) {
        if (matches(i, terms)) {
            m_position = i;
            m_currentDeleted = false;
            m_noMatch = false;
            return;
        }
    }
    // The position stays where it was when nothing is found, so the caller must look at the
    // no-match mark before it reads a field.
    m_noMatch = true;
}

void RecordCursor::findFirst(const Criteria &criteria)
{
    findFrom(0, criteria);
}

void RecordCursor::findNext(const Criteria &criteria)
{
    // After a deletion the position is one before the row that followed, so that row is the first
    // one tested.
    findFrom(m_position + 1, criteria);
}

void RecordCursor::addNew()
{
    requireOpen();
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không ghi được vào một bảng ghép"));
    // The buffer starts with a Null for each column and no column marked, and update names only
    // the marked ones in its INSERT. The position does not change.
    m_buffer = QVariantList(m_columns.size());
    m_dirty.assign(size_t(m_columns.size()), false);
    m_editMode = EditMode::Adding;
}

void RecordCursor::edit()
{
    const qsizetype row = currentRow();
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không ghi được vào một bảng ghép"));
    // The edit works on a copy. The loaded row must keep what was read, because update uses the
    // old values to find the row in the database; cancelUpdate only has to drop the copy.
    m_buffer = m_rows.values(row);
    m_dirty.assign(size_t(m_columns.size()), false);
    m_editMode = EditMode::Editing;
}

void RecordCursor::setField(int position, const QVariant &value)
{
    const int pos = checkedPosition(position);
    if (m_editMode == EditMode::None)
        throw AppError(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Chưa gọi AddNew hoặc Edit trước khi ghi"));
    m_buffer[pos] = toStoredValue(value);
    // The call is what counts, not a difference: a column set to the value it already had is
    // written too.
    m_dirty[size_t(pos)] = true;
}

void RecordCursor::setBytes(int position, const QByteArray &bytes)
{
    const int pos = checkedPosition(position);
    if (m_editMode == EditMode::None)
        throw AppError(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Chưa gọi AddNew hoặc Edit trước khi ghi"));
    // The bytes go in as a stored text, not as a BLOB, so they must already be TCVN3. Empty bytes
    // become Null, as an empty text does in setField.
    m_buffer[pos] = bytes.isEmpty() ? QVariant() : QVariant(bytes);
    m_dirty[size_t(pos)] = true;
}

void RecordCursor::cancelUpdate()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
}

// Writes the columns set since addNew or edit. The loaded rows and the edit mode change only after
// the database has taken the write, so after a throw the edit is still pending and can be tried
// again or cancelled.
void RecordCursor::update()
{
    requireOpen();
    if (m_editMode == EditMode::None)
        throw AppError(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Chưa gọi AddNew hoặc Edit trước khi ghi"));
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_dirty[size_t(i)]) {
            names << Query::quoted(m_columns.at(i));
            values << m_buffer.at(i);
        }
    }
    const QString table = Query::quoted(m_source.table);
    QString sql;
    if (m_editMode == EditMode::Adding) {
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QLatin1Char(',')),
                                         QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // An edit that set nothing ends here, without looking whether the row still exists.
        if (names.isEmpty()) {
            cancelUpdate();
            return;
        }
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(table, sets.join(QLatin1Char(',')));
        // The values for the condition are added behind those for SET, in the order of the
        // placeholders. With 2 columns set in a table of 5 plainly named ones there are 2 new
        // values, the rowid and 5 old values, 8 in all.
        sql += sameRowCondition(currentRow(), values);
    }
    if (m_editMode == EditMode::Adding)
        sql = Database::insertTellingRowid(m_databaseName, sql);
    Database::awaitCheck(m_databaseName); // a write waits for the start's check of the file
    const std::shared_ptr<QSqlQuery> statement = Database::statement(m_databaseName, sql, false);
    QSqlQuery &q = *statement;
    // QSqlQuery counts placeholders from 0 here, unlike bindEngineValue, which counts from 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), engineValue(values.at(i)));
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    Store::noteWrite(m_databaseName, m_source.table);
    if (m_editMode == EditMode::Adding) {
        // The new row goes behind the loaded ones and the position stays, so moveLast is the way
        // to reach it.
        m_rows.append(Database::newRowid(q), m_buffer);
    } else {
        // No row was changed when the condition found none: the row is gone or holds other values
        // than those loaded. The loaded row then keeps its old values.
        if (q.numRowsAffected() != 1)
            throw rowGone();
        m_rows.assign(m_position, m_buffer);
    }
    cancelUpdate();
}

QString RecordCursor::sameRowCondition(qsizetype row, QVariantList &values) const
{
    // The row is found by its rowid, and only while it still holds what this
    // cursor read: a row deleted elsewhere, whose rowid a new row then took, is
    // never written in its place.
    QString sql = QStringLiteral("rowid=?");
    values << m_rows.rowids[size_t(row)];
    for (int i = 0; i < m_columns.size(); ++i) {
        // An expression in the select list has a result name such as count(*), which cannot be
        // tested as a column of the table.
        if (!Query::isPlainName(m_columns.at(i)))
            continue;
        // Two Nulls count as equal in this comparison. With a plain = the result would be Null,
        // and an unchanged row with one Null column would never be found.
        sql += QStringLiteral(" AND %1 IS NOT DISTINCT FROM ?").arg(Query::quoted(m_columns.at(i)));
        values << m_rows.cell(row, i);
    }
    return sql;
}

void RecordCursor::deleteRow()
{
    const qsizetype row = currentRow();
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không xoá được trong một bảng ghép"));
    QVariantList values;
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE ").arg(Query::quoted(m_source.table)) + sameRowCondition(row, values);
    Database::awaitCheck(m_databaseName); // a write waits for the start's check of the file
    const std::shared_ptr<QSqlQuery> statement = Database::statement(m_databaseName, sql, false);
    QSqlQuery &q = *statement;
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), engineValue(values.at(i)));
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    if (q.numRowsAffected() != 1)
        throw rowGone();
    Store::noteWrite(m_databaseName, m_source.table);
    // The loaded row goes only after the database row is gone; after a throw above, the rows and
    // the position are as before.
    m_rows.erase(row);
    // The next MoveNext lands on the row that followed the deleted one.
    --m_position;
    // Reads now throw until a move or a successful search. With rows 0 to 3 and row 1 deleted, the
    // position is 0, and moveNext goes to 1, the former row 2.
    m_currentDeleted = true;
}
