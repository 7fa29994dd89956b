/*
 * Finds, saves, discards and reads the rows that belong to one frame, addressed by its four codes.
 * Saving and discarding each run as one store operation under the lock of the frame's subject, and
 * end by naming the frame to that operation as a level 4 node. Reading goes through a cursor lent
 * by the caller instead of a store operation.
 */
#include "FrameRow.h"

#include "AppError.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

namespace {

using namespace Schema::Noi_dung;

// Deletes from the cursor's current row to its end; an empty cursor deletes nothing. The move
// after each delete is what brings the loop to its end.
void deleteAll(RecordCursor &data)
{
    while (!data.atEOF()) {
        data.deleteRow();
        data.moveNext();
    }
}

} // namespace

Query RowsOfFrame(const QString &tableName, const FrameCodes &codes)
{
    // Every table of a frame's rows begins with the four codes, named as in Noi_dung.
    return Query::matching(tableName, {{columnName(Ma_mon), codes.Ma_mon},
                                   {columnName(Ma_chuong_bai), codes.Ma_chuong_bai},
                                   {columnName(Ma_muc), codes.Ma_muc},
                                   {columnName(Ma_lieu), codes.Ma_lieu}});
}

Query FrameRowQuery(const FrameCodes &codes)
{
    return RowsOfFrame(QString(table), codes);
}

void WriteFrameRow(Store &store, const FrameCodes &codes, const FrameWrite &values, MissingRow missing)
{
    store.run(QStringLiteral("frame.save"), [&](Writes &w) {
        RecordCursor &data = w.cursor(FrameRowQuery(codes));
        if (data.atEOF()) {
            if (missing == MissingRow::Fail)
                throw AppError(ErrorNumber::NoCurrentRecord,
                               QStringLiteral("Không tìm thấy liều này trong cơ sở dữ liệu"));
            // The codes are set only on a new row; an existing one already carries them, since the
            // query matched on them.
            data.addNew();
            data.setField(Ma_mon, codes.Ma_mon);
            data.setField(Ma_chuong_bai, codes.Ma_chuong_bai);
            data.setField(Ma_muc, codes.Ma_muc);
            data.setField(Ma_lieu, codes.Ma_lieu);
        } else {
            data.edit();
        }
        // A call with just a pass mark leaves the name, picture, content and coefficient of an
        // existing row alone.
        if (values.name)
            data.setField(Ten_lieu, *values.name);
        if (values.picture)
            data.setField(Hinh_anh, *values.picture);
        if (values.content)
            data.setBytes(Van_ban, *values.content);
        if (values.passMark)
            data.setField(Diem_dat, *values.passMark);
        if (values.coefficient)
            data.setField(He_so, *values.coefficient);
        data.update();
        w.node(4, {codes.Ma_mon, codes.Ma_chuong_bai, codes.Ma_muc, codes.Ma_lieu});
    }, WriteLock::ofSubject(codes.Ma_mon));
}

void DiscardFrame(Store &store, const FrameCodes &codes)
{
    store.run(QStringLiteral("frame.discard"), [&](Writes &w) {
        for (const TestKind kind : {TestKind::Choose, TestKind::Match34, TestKind::Match45})
            deleteAll(w.cursor(FrameTestsQuery(kind, codes)));
        deleteAll(w.cursor(FrameRowQuery(codes)));
        w.node(4, {codes.Ma_mon, codes.Ma_chuong_bai, codes.Ma_muc, codes.Ma_lieu});
    }, WriteLock::ofSubject(codes.Ma_mon));
}

std::optional<StoredFrame> ReadFrameRow(RecordCursor &data, const QString &database, const FrameCodes &codes)
{
    data.bind(database, FrameRowQuery(codes));
    std::optional<StoredFrame> out;
    if (!data.atEOF())
        out = StoredFrame{data.bytes(Van_ban), data.text(Hinh_anh), data.field(Diem_dat), data.field(He_so)};
    // The values are already held in out, so the caller gets its cursor back closed whether or not
    // a row was found.
    data.close();
    return out;
}
