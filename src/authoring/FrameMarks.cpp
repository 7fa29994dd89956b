#include "FrameMarks.h"

#include "Numbers.h"
#include "RecordCursor.h"

namespace {

constexpr int DiemDat = 7;
constexpr int HeSo = 8;

Query frameRow(const FrameCodes &codes)
{
    return Query::matching(QStringLiteral("Noi_dung"), {{QStringLiteral("Ma_mon"), codes.Ma_mon},
                                                        {QStringLiteral("Ma_chuong_bai"), codes.Ma_chuong_bai},
                                                        {QStringLiteral("Ma_muc"), codes.Ma_muc},
                                                        {QStringLiteral("Ma_lieu"), codes.Ma_lieu}});
}

} // namespace

double MarkBoxValue(const QString &box)
{
    // The marks are single-precision columns.
    return double(float(Numbers::LeadingNumber(box)));
}

QString MarkBoxText(const QVariant &stored)
{
    return stored.isNull() ? QString() : QString::number(stored.toDouble(), 'g', 7);
}

bool ReadFrameMarks(RecordCursor &cursor, const FrameCodes &codes, QString &passMark, QString &coefficient)
{
    BindRecordSource(cursor, frameRow(codes));
    const bool found = cursor.recordCount() != 0;
    if (found) {
        passMark = MarkBoxText(cursor.field(DiemDat));
        coefficient = MarkBoxText(cursor.field(HeSo));
    }
    cursor.close();
    return found;
}

void WriteFrameMarks(RecordCursor &cursor, const FrameCodes &codes, const FrameMarks &marks)
{
    BindRecordSource(cursor, frameRow(codes));
    if (cursor.recordCount() == 0) {
        cursor.addNew();
        cursor.setField(0, codes.Ma_mon);
        cursor.setField(1, codes.Ma_chuong_bai);
        cursor.setField(2, codes.Ma_muc);
        cursor.setField(3, codes.Ma_lieu);
    } else {
        cursor.edit();
    }
    cursor.setField(DiemDat, marks.passMark);
    cursor.setField(HeSo, marks.coefficient);
    cursor.update();
    cursor.close();
}
