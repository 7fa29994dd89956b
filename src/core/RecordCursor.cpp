/*
 * Runs a query, holds its whole result in memory and lets callers walk, search and edit it row by
 * row. bind stores the database and query, and refresh fills m_rows, a flat list of cells beside a
 * list of rowids; moves and finds then only change m_position. To write, call addNew or edit, then
 * setField, then update, which sends the changed columns and copies the buffer into the held rows.
 * Cells stay in stored form: toStoredValue converts on the way in and fromStoredValue on the way
 * out.
 */
#include "RecordCursor.h"

#include "AppError.h"
#include "AppState.h"
#include "Database.h"
#include "Tcvn3.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Strings are converted to the stored encoding, an empty string is stored as null, and true
// becomes -1. Search values pass through here too, so they compare equal to cells written the same
// way.
QVariant toStoredValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(Tcvn3::toStored(s));
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? -1 : 0);
    default:
        return value;
    }
}

QVariant fromStoredValue(const QVariant &raw)
{
    if (raw.isNull())
        return QVariant();
    if (raw.typeId() == QMetaType::QString)
        return Tcvn3::fromStored(raw.toString());
    return raw;
}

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

AppError notOpen()
{
    return AppError(ErrorNumber::NotOpen, QStringLiteral("Bảng dữ liệu chưa được mở"));
}

// Values are bound by position, so their order must be that of the placeholders in the SQL.
void bindValues(QSqlQuery &q, const QVariantList &values)
{
    for (const QVariant &v : values)
        q.addBindValue(toStoredValue(v));
}

} // namespace

void RecordCursor::Rows::clear()
{
    rowids = {};
    cells = {};
    width = 0;
}

// The list must hold exactly width values; one more or less would shift the cells of every row
// added after it.
void RecordCursor::Rows::append(qint64 rowid, const QVariantList &values)
{
    rowids.push_back(rowid);
    cells.insert(cells.end(), values.begin(), values.end());
}

void RecordCursor::Rows::assign(qsizetype row, const QVariantList &values)
{
    std::copy(values.begin(), values.end(), cells.begin() + row * width);
}

// A row's cells lie side by side: with width 3, row 2 is cells 6 to 8.
QVariantList RecordCursor::Rows::values(qsizetype row) const
{
    return QVariantList(cells.begin() + row * width, cells.begin() + (row + 1) * width);
}

void RecordCursor::Rows::erase(qsizetype row)
{
    rowids.erase(rowids.begin() + row);
    cells.erase(cells.begin() + row * width, cells.begin() + (row + 1) * width);
}

void RecordCursor::bind(const QString &databaseName, const Query &source)
{
    close();
    m_databaseName = databaseName;
    m_source = source;
    refresh();
}

void RecordCursor::refresh()
{
    if (m_source.isEmpty())
        throw notOpen();
    // The cursor counts as closed until the whole result has been read, so a query that throws
    // midway does not leave a partial result open for use.
    m_open = false;
    m_rows.clear();
    m_columns.clear();
    m_editMode = EditMode::None;
    QSqlDatabase db = Database::connection(m_databaseName);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = m_source.selectText();
    if (!q.prepare(sql))
        Database::raise(q.lastError(), sql);
    bindValues(q, m_source.values);
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    const QSqlRecord record = q.record();
    const int n = record.count();
    // Column 0 of the select is taken as the rowid and kept apart. Field positions therefore start
    // at the second selected column, which is field 0.
    for (int i = 1; i < n; ++i)
        m_columns << record.fieldName(i);
    m_rows.width = n - 1;
    while (q.next()) {
        m_rows.rowids.push_back(q.value(0).toLongLong());
        for (int i = 1; i < n; ++i)
            m_rows.cells.push_back(q.value(i));
    }
    // next() returns false both at the end and on an error, so the error has to be checked after
    // the loop.
    if (q.lastError().isValid())
        Database::raise(q.lastError(), sql);
    m_open = true;
    m_position = 0;
    m_currentDeleted = false;
    m_noMatch = false;
}

// The database name and query are kept, so refresh can open the same result again.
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

// An empty result is at its end and at its beginning at once.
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

void RecordCursor::moveFirst()
{
    requireOpen();
    m_position = 0;
    m_currentDeleted = false;
}

void RecordCursor::moveLast()
{
    requireOpen();
    m_position = m_rows.empty() ? 0 : qsizetype(m_rows.size()) - 1;
    m_currentDeleted = false;
}

// Throws when already past the last row, and otherwise may step to one past it. After a deletion
// the check is skipped, since m_position is then the row before the gap and adding 1 gives the row
// that followed the deleted one.
void RecordCursor::moveNext()
{
    requireOpen();
    if (!m_currentDeleted && atEOF())
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không có bản ghi hiện thời"));
    m_position = std::min<qsizetype>(m_position + 1, qsizetype(m_rows.size()));
    m_currentDeleted = false;
}

void RecordCursor::movePrevious()
{
    requireOpen();
    if (!m_currentDeleted && atBOF())
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không có bản ghi hiện thời"));
    // deleteRow has already stepped back by one, so after a deletion the position is right as it
    // stands. Otherwise the lowest position is -1, before the first row.
    m_position = m_currentDeleted ? m_position : std::max<qsizetype>(m_position - 1, -1);
    m_currentDeleted = false;
}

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

// Column names are compared without regard to case, as SQLite does, and the first match wins.
int RecordCursor::columnOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw AppError(ErrorNumber::FieldNotFound,
                   QStringLiteral("Không có cột %1 trong bảng %2").arg(name, m_source.table));
}

// Guards access to a row: throws after a deletion until the cursor is moved, and when the position
// is before the first row or past the last.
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
    // While a row is being added or edited, reads come from the buffer, so callers see the values
    // they have just set. This also lets a new row be read when there is no current row.
    if (m_editMode != EditMode::None)
        return fromStoredValue(m_buffer.at(pos));
    return fromStoredValue(m_rows.cell(currentRow(), pos));
}

QString RecordCursor::text(int position) const
{
    const QVariant v = field(position);
    return v.isNull() ? QString() : v.toString();
}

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
    // Any number but zero is true, so both -1 and 1 are. Null, and text that is not a number, is
    // false.
    return !v.isNull() && v.toDouble() != 0;
}

bool RecordCursor::isNull(int position) const
{
    return field(position).isNull();
}

// Resolves names and converts values once per search, not once per row. An unknown column throws
// here, before any row is looked at.
QList<QPair<int, QVariant>> RecordCursor::prepare(const Criteria &criteria) const
{
    QList<QPair<int, QVariant>> terms;
    for (const Criterion &c : criteria)
        terms.append({columnOf(c.column), toStoredValue(c.value)});
    return terms;
}

// All terms must match. Null on either side matches nothing, so searching for an empty string,
// which is converted to null, finds no row. A numeric term compares as double, so 5 matches a cell
// holding the text "5"; other values compare as case-sensitive text.
bool RecordCursor::matches(qsizetype row, const QList<QPair<int, QVariant>> &terms) const
{
    for (const auto &[pos, wanted] : terms) {
        const QVariant &have = m_rows.cell(row, pos);
        if (have.isNull() || wanted.isNull())
            return false;
        if (isNumber(wanted)) {
            bool ok = false;
            const double h = have.toDouble(&ok);
            if (!ok || h != wanted.toDouble())
                return false;
        } else if (have.toString() != wanted.toString()) {
            return false;
        }
    }
    return true;
}

void RecordCursor::findFrom(qsizetype start, const Criteria &criteria)
{
    requireOpen();
    const auto terms = prepare(criteria);
    for (qsizetype i = std::max<qsizetype>(start, 0); i < qsizetype(m_rows.size()); ++i) {
        if (matches(i, terms)) {
            m_position = i;
            m_currentDeleted = false;
            m_noMatch = false;
            return;
        }
    }
    // The position is left alone on a miss, so callers must look at the no-match flag and not
    // assume that the cursor moved.
    m_noMatch = true;
}

void RecordCursor::findFirst(const Criteria &criteria)
{
    findFrom(0, criteria);
}

void RecordCursor::findNext(const Criteria &criteria)
{
    // After a deletion this begins at the row that followed the deleted one, because deleteRow has
    // stepped back.
    findFrom(m_position + 1, criteria);
}

void RecordCursor::addNew()
{
    requireOpen();
    // The write statements name a single table and a single rowid, so a joined query can only be
    // read.
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không ghi được vào một bảng ghép"));
    // The buffer starts with a null for every column, and a column that is never set is left out
    // of the INSERT.
    m_buffer = QVariantList(m_columns.size());
    m_dirty.assign(size_t(m_columns.size()), false);
    m_editMode = EditMode::Adding;
}

// Copies the current row into the buffer. The cursor must not be moved before update, which takes
// the rowid from the position it finds then.
void RecordCursor::edit()
{
    const qsizetype row = currentRow();
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không ghi được vào một bảng ghép"));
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
    // A column counts as changed once it is set, even to the value it already had.
    m_dirty[size_t(pos)] = true;
}

void RecordCursor::cancelUpdate()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
}

// Writes the columns marked as set and then brings the held row in line, so no refresh is needed
// to see the change. An INSERT with no column set still adds a row, using DEFAULT VALUES.
void RecordCursor::update()
{
    requireOpen();
    if (m_editMode == EditMode::None)
        throw AppError(ErrorNumber::UpdateWithoutEdit, QStringLiteral("Chưa gọi AddNew hoặc Edit trước khi ghi"));
    QSqlDatabase db = Database::connection(m_databaseName);
    QSqlQuery q(db);
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_dirty[size_t(i)]) {
            names << m_columns.at(i);
            values << m_buffer.at(i);
        }
    }
    QString sql;
    if (m_editMode == EditMode::Adding) {
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_source.table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(m_source.table, names.join(QLatin1Char(',')),
                                         QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // An edit that set no column ends here without touching the database.
        if (names.isEmpty()) {
            cancelUpdate();
            return;
        }
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(m_source.table, sets.join(QLatin1Char(',')));
        values << m_rows.rowids[size_t(currentRow())];
    }
    if (!q.prepare(sql))
        Database::raise(q.lastError(), sql);
    // Bound as they are and not through bindValues: setField has already converted them, and
    // converting twice would garble the text.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    if (m_editMode == EditMode::Adding) {
        // The new row goes to the end of the held rows whatever the query's sort order, and the
        // cursor does not move to it. Columns that were not set read as null until the next
        // refresh.
        m_rows.append(q.lastInsertId().toLongLong(), m_buffer);
    } else {
        m_rows.assign(m_position, m_buffer);
    }
    cancelUpdate();
}

void RecordCursor::deleteRow()
{
    const qsizetype row = currentRow();
    if (!m_source.joins.isEmpty())
        throw AppError(ErrorNumber::ReadOnlyDatabase, QStringLiteral("Không xoá được trong một bảng ghép"));
    QSqlDatabase db = Database::connection(m_databaseName);
    QSqlQuery q(db);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(m_source.table);
    if (!q.prepare(sql))
        Database::raise(q.lastError(), sql);
    q.addBindValue(m_rows.rowids[size_t(row)]);
    if (!q.exec())
        Database::raise(q.lastError(), sql);
    // The held row goes only after the database has deleted its own. For example, deleting row 1
    // of three leaves two rows and position 0; moveNext then gives 1, the former row 2, while
    // movePrevious stays at 0.
    m_rows.erase(row);
    // The next MoveNext lands on the row that followed the deleted one.
    --m_position;
    m_currentDeleted = true;
}

// The cursor keeps the database name it was bound with, so after DatabaseName changes it has to be
// bound again.
void BindRecordSource(RecordCursor &cursor, const Query &source)
{
    cursor.bind(AppState.DatabaseName, source);
}
