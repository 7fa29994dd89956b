/*
 * Passes the report's rows through the scratch table and returns them as the table gives them
 * back. Emptying, filling, reading and emptying again share one cursor and happen inside one run
 * of the database's Store, so the steps must keep their order.
 */
#include "ScratchTable.h"

#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

namespace {

using namespace Schema::Diem_TG;

void bindScratch(RecordCursor &cursor, const QString &database)
{
    cursor.bind(database, Query::wholeTable(QString(table)));
}

// Leaves the cursor bound to the emptied table, which is why StageReportRows can add rows straight
// after it.
void deleteAll(RecordCursor &cursor, const QString &database)
{
    bindScratch(cursor, database);
    while (!cursor.atEOF()) {
        cursor.deleteRow();
        cursor.moveNext();
    }
}

// An empty list of scores is stored as NULL, not as empty text.
QVariant listValue(const QString &scores)
{
    return scores.isEmpty() ? QVariant() : QVariant(scores);
}

} // namespace

std::vector<ReportRow> StageReportRows(RecordCursor &cursor, const QString &database, const std::vector<ReportRow> &rows)
{
    std::vector<ReportRow> shown;
    Store::of(database).run(QStringLiteral("grades.stage"), [&](Writes &) {
        deleteAll(cursor, database);
        for (const ReportRow &r : rows) {
            cursor.addNew();
            cursor.setField(Ma_hoc_sinh, r.code);
            cursor.setField(Ten_hoc_sinh, r.name);
            cursor.setField(Diem_he_so_1, listValue(r.coefficient1Scores));
            cursor.setField(Diem_he_so_2, listValue(r.coefficient2Scores));
            cursor.setField(Diem_trung_binh, double(r.average));
            cursor.setField(Diem_thi, r.finalTest);
            cursor.setField(Diem_tong_ket, double(r.finalGrade));
            cursor.setField(Ten_mon, r.subject);
            cursor.setField(Lop, r.className);
            cursor.update();
        }
        // Binding again starts a fresh read from the first of the rows just written.
        bindScratch(cursor, database);
        shown.reserve(rows.size());
        for (; !cursor.atEOF(); cursor.moveNext()) {
            // The values are matched to ReportRow by position, so they must follow the order of
            // its members.
            shown.push_back({cursor.integer(Ma_hoc_sinh), cursor.text(Ten_hoc_sinh), cursor.text(Diem_he_so_1),
                             cursor.text(Diem_he_so_2), float(cursor.number(Diem_trung_binh)), cursor.text(Diem_thi),
                             float(cursor.number(Diem_tong_ket)), cursor.text(Ten_mon), cursor.text(Lop)});
        }
        deleteAll(cursor, database);
        // Closed inside the run, so the cursor does not stay open on the table after it.
        cursor.close();
    });
    return shown;
}

void EmptyScratchTable(RecordCursor &cursor, const QString &database)
{
    Store::of(database).run(QStringLiteral("grades.unstage"), [&](Writes &) {
        deleteAll(cursor, database);
        cursor.close();
    });
}
