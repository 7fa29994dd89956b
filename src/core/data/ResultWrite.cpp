#include "ResultWrite.h"

#include "AppError.h"
#include "Schema.h"
#include "Store.h"

#include <optional>

namespace {

// In one read: the frame's place among its subject's frames in stored order (0
// when it is not there) and the student's results row of the subject, if any
// (the first in stored order, as a cursor over them would find it). A room of
// students records over a network, where each statement is a round trip.
const QString placeAndResults = QStringLiteral(
    "SELECT frame.place, d.rowid, d.Ket_qua FROM "
    "(SELECT COUNT(*) AS place FROM Noi_dung WHERE Ma_mon = ? AND rowid <= "
    "(SELECT MIN(rowid) FROM Noi_dung WHERE Ma_mon = ? AND Ma_chuong_bai = ? AND Ma_muc = ? AND Ma_lieu = ?)) AS frame "
    "LEFT JOIN Diem_mon_hoc AS d ON d.Ma_mon = ? AND d.Ma_hoc_sinh = ? ORDER BY d.rowid");

} // namespace

ResultsText::Verdict WriteFrameResult(Store &store, qint32 student, const FrameOrder::Frame &frame,
                                      float coefficient, qint16 score)
{
    using namespace Schema::Diem_mon_hoc;
    ResultsText::Verdict verdict = ResultsText::Verdict::NoFrame;
    // Only this student's results of this subject are locked: other students
    // record meanwhile, and no change to the subject's frames can come between
    // the read of the frame's place and the write.
    store.run(
        QStringLiteral("results.record"),
        [&](Writes &w) {
            StoreRows found = w.select(placeAndResults, {frame.Ma_mon, frame.Ma_mon, frame.Ma_chuong_bai, frame.Ma_muc,
                                                         frame.Ma_lieu, frame.Ma_mon, student});
            if (!found.next() || found.integer(0) == 0)
                throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong môn học"));
            const int ordinal = found.integer(0);
            const bool hasRow = !found.isNull(1);
            const qint64 row = found.value(1).toLongLong();
            std::optional<QString> stored;
            if (hasRow)
                stored = found.text(2);
            const ResultsText::Change change = ResultsText::Apply(stored, ordinal, coefficient, score);
            verdict = change.verdict;
            if (change.text.isEmpty())
                return;
            const QString tableName = QString(table);
            if (hasRow)
                w.exec(tableName,
                       QStringLiteral("UPDATE Diem_mon_hoc SET Ket_qua = ? WHERE rowid = ?"),
                       {Writes::storedValue(change.text), row});
            else
                w.insert(tableName, {{QString(columnName(Ma_hoc_sinh)), student},
                                     {QString(columnName(Ma_mon)), frame.Ma_mon},
                                     {QString(columnName(Ket_qua)), change.text}});
            w.student(student);
            w.subject(frame.Ma_mon);
        },
        WriteLock::results(frame.Ma_mon, student));
    return verdict;
}
