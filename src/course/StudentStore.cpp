/*
 * Reads and changes the student table, along with the rows of results and requests that are tied
 * to a student only by the code. The functions that take a Store open their own operation with
 * run, while addRows and moveRows count on one the caller has opened. Each change to a student
 * reports the codes concerned through Writes::student. takenCodes and addRows serve the class
 * list: the first supplies the codes it is checked against, the second writes the accepted rows.
 */
#include "StudentStore.h"

#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

namespace HS = Schema::Hoc_sinh;
namespace Results = Schema::Diem_mon_hoc;
namespace Requests = Schema::TT_Nguoc;

namespace StudentStore {

namespace {

// The rows of a table that carry a code, reading only the code column.
Query rowsWithCode(QLatin1StringView table, QLatin1StringView column, qint32 code)
{
    Query q = Query::wholeTable(table);
    // The code thus becomes field 0, the position moveCodes writes to.
    q.columns = column;
    q.addTerm(column, code);
    return q;
}

int countRows(const QString &database, const Query &source)
{
    RecordCursor c;
    c.bind(database, source);
    return c.recordCount();
}

// Overwrites field 0 of each row, so the source must select the code as its first column.
void moveCodes(const QString &database, const Query &source, qint32 to)
{
    RecordCursor c;
    c.bind(database, source);
    for (; !c.atEOF(); c.moveNext()) {
        c.edit();
        c.setField(0, to);
        c.update();
    }
}

// Every code one column of a table holds.
QSet<qint32> codesOf(const QString &database, QLatin1StringView table, QLatin1StringView column)
{
    Query q = Query::wholeTable(table);
    q.columns = column;
    RecordCursor c;
    c.bind(database, q);
    QSet<qint32> codes;
    codes.reserve(c.recordCount());
    for (; !c.atEOF(); c.moveNext())
        if (!c.isNull(0))
            codes.insert(c.integer(0));
    return codes;
}

} // namespace

// Positions are those of the whole table, so the cursor must be bound with all columns in table
// order. The caller starts the row with addNew or edit and finishes it with update.
void setFields(RecordCursor &cursor, const StudentRow &row)
{
    cursor.setField(HS::Ma_hoc_sinh, row.code);
    cursor.setField(HS::Ten_hoc_sinh, row.name);
    cursor.setField(HS::Lop, row.className);
    cursor.setField(HS::Khoa_hoc, row.course);
    cursor.setField(HS::Gioi_tinh, row.sex);
    cursor.setField(HS::Nam_nhap_hoc, row.year);
}

bool studentHasCode(const QString &database, qint32 code)
{
    return countRows(database, rowsWithCode(HS::table, columnName(HS::Ma_hoc_sinh), code)) > 0;
}

bool codeHasRows(const QString &database, qint32 code)
{
    return countRows(database, rowsWithCode(Results::table, columnName(Results::Ma_hoc_sinh), code)) > 0
           || countRows(database, rowsWithCode(Requests::table, columnName(Requests::Ma_hoc_sinh), code)) > 0;
}

void moveRows(const QString &database, qint32 from, qint32 to)
{
    moveCodes(database, rowsWithCode(Results::table, columnName(Results::Ma_hoc_sinh), from), to);
    moveCodes(database, rowsWithCode(Requests::table, columnName(Requests::Ma_hoc_sinh), from), to);
}

// The sharing of the old code is counted before the edit, while the table still shows all holders
// of it. If 12 becomes 15 and nobody else has 12, the results and requests move to 15; if a second
// student has 12, they stay.
void changeStudent(Store &store, RecordCursor &cursor, const std::function<void()> &writeFields)
{
    // Read before the edit, because afterwards the cursor gives the new code; it is also needed to
    // find the row again after a failure.
    const qint32 oldCode = cursor.integer(HS::Ma_hoc_sinh);
    try {
        store.run(QStringLiteral("student.change"), [&](Writes &w) {
            const QString &database = w.file();
            // Two students may share a code in an older file; their rows stay with the code then.
            const bool codeShared = countRows(database, rowsWithCode(HS::table, columnName(HS::Ma_hoc_sinh), oldCode)) > 1;
            cursor.edit();
            try {
                writeFields();
                const qint32 newCode = cursor.integer(HS::Ma_hoc_sinh);
                if (newCode != oldCode && !codeShared)
                    moveRows(database, oldCode, newCode);
                cursor.update();
                // Both codes are reported, since rows may have left one and joined the other.
                w.student(oldCode);
                w.student(newCode);
            } catch (...) {
                // Ends the pending edit, then passes the error on so that the operation does not
                // finish as a success.
                cursor.cancelUpdate();
                throw;
            }
        });
    } catch (...) {
        // The file keeps the row as it was: the cursor reads it back.
        cursor.refresh();
        cursor.findFirst({{columnName(HS::Ma_hoc_sinh), oldCode}});
        throw;
    }
}

// The two sets never overlap. With students 1 and 2, results for 2 and 5 and requests for 5 and 7,
// the leftovers are 5 and 7.
TakenCodes takenCodes(const QString &database)
{
    TakenCodes taken;
    taken.students = codesOf(database, HS::table, columnName(HS::Ma_hoc_sinh));
    for (const auto &[table, column] : {std::pair{Results::table, columnName(Results::Ma_hoc_sinh)},
                                        std::pair{Requests::table, columnName(Requests::Ma_hoc_sinh)}})
        for (qint32 code : codesOf(database, table, column))
            if (!taken.students.contains(code))
                taken.leftovers.insert(code);
    return taken;
}

QList<StudentRow> students(const QString &database)
{
    RecordCursor c;
    c.bind(database, Query::wholeTable(HS::table));
    QList<StudentRow> rows;
    rows.reserve(c.recordCount());
    for (; !c.atEOF(); c.moveNext())
        rows.append({c.integer(HS::Ma_hoc_sinh), c.text(HS::Ten_hoc_sinh), c.text(HS::Lop), c.text(HS::Khoa_hoc),
                     c.field(HS::Gioi_tinh), c.field(HS::Nam_nhap_hoc)});
    return rows;
}

// Codes are written as given, without a check for repeats, so the rows should come from a plan
// made against current codes.
void addRows(Writes &w, const QList<StudentRow> &rows)
{
    if (rows.isEmpty())
        return;
    Query q = Query::wholeTable(HS::table);
    q.condition = QStringLiteral("1 = 0"); // only the columns are needed, not the rows
    RecordCursor c;
    c.bind(w.file(), q);
    for (const StudentRow &r : rows) {
        c.addNew();
        setFields(c, r);
        c.update();
        w.student(r.code);
    }
}

void addStudent(Store &store, RecordCursor &cursor, const StudentRow &row)
{
    store.run(QStringLiteral("student.add"), [&](Writes &w) {
        cursor.addNew();
        setFields(cursor, row);
        cursor.update();
        w.student(row.code);
    });
}

void deleteStudent(Store &store, RecordCursor &cursor)
{
    store.run(QStringLiteral("student.delete"), [&](Writes &w) {
        // The code has to be read while the row still exists. Results and requests are not deleted
        // here, which is how leftovers arise.
        w.student(cursor.integer(Schema::Hoc_sinh::Ma_hoc_sinh));
        cursor.deleteRow();
    });
}

} // namespace StudentStore
