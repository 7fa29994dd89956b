/*
 * Moves a frame's pass mark and coefficient between its database row and the text of the mark
 * boxes. Reading and writing find the row by the same four codes, using a cursor lent by the
 * caller, which is bound here and closed after use.
 */
#include "FrameMarks.h"

#include "AppState.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "Schema.h"

namespace {

namespace N = Schema::Noi_dung;

Query frameRow(const FrameCodes &codes)
{
    return Query::matching(N::table, {{columnName(N::Ma_mon), codes.Ma_mon},
                                      {columnName(N::Ma_chuong_bai), codes.Ma_chuong_bai},
                                      {columnName(N::Ma_muc), codes.Ma_muc},
                                      {columnName(N::Ma_lieu), codes.Ma_lieu}});
}

} // namespace

double MarkBoxValue(const QString &box)
{
    // The marks are single-precision columns.
    return double(float(Numbers::LeadingNumber(box)));
}

QString MarkBoxText(const QVariant &stored)
{
    // Seven digits hide the single-precision rounding: 0.1 kept as a float widens to about
    // 0.100000001 and still shows as "0.1".
    return stored.isNull() ? QString() : QString::number(stored.toDouble(), 'g', 7);
}

bool ReadFrameMarks(RecordCursor &cursor, const FrameCodes &codes, QString &passMark, QString &coefficient)
{
    BindRecordSource(cursor, frameRow(codes));
    const bool found = cursor.recordCount() != 0;
    // Without a row both strings keep what the caller had in them.
    if (found) {
        passMark = MarkBoxText(cursor.field(N::Diem_dat));
        coefficient = MarkBoxText(cursor.field(N::He_so));
    }
    cursor.close();
    return found;
}

void WriteFrameMarks(RecordCursor &cursor, const FrameCodes &codes, const FrameMarks &marks)
{
    BindRecordSource(cursor, frameRow(codes));
    if (cursor.recordCount() == 0) {
        // A new row needs its four codes, or the next lookup would not find it.
        cursor.addNew();
        cursor.setField(N::Ma_mon, codes.Ma_mon);
        cursor.setField(N::Ma_chuong_bai, codes.Ma_chuong_bai);
        cursor.setField(N::Ma_muc, codes.Ma_muc);
        cursor.setField(N::Ma_lieu, codes.Ma_lieu);
    } else {
        cursor.edit();
    }
    cursor.setField(N::Diem_dat, marks.passMark);
    cursor.setField(N::He_so, marks.coefficient);
    cursor.update();
    cursor.close();
}
