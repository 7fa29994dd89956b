#include "ResultWrite.h"

#include "AppError.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <optional>

ResultsText::Verdict WriteFrameResult(Store &store, qint32 student, const FrameOrder::Frame &frame,
                                      float coefficient, qint16 score)
{
    using namespace Schema::Diem_mon_hoc;
    ResultsText::Verdict verdict = ResultsText::Verdict::NoFrame;
    store.run(QStringLiteral("results.record"), [&](Writes &w) {
        RecordCursor frames;
        const int ordinal = FrameOrder::OrdinalOf(FrameOrder::SubjectFrames(frames, w.file(), frame.Ma_mon), frame);
        if (ordinal == 0)
            throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong môn học"));
        RecordCursor &results = w.cursor(Query::matching(table, {{columnName(Ma_mon), frame.Ma_mon},
                                                                 {columnName(Ma_hoc_sinh), student}}));
        std::optional<QString> stored;
        if (!results.atEOF())
            stored = results.text(Ket_qua);
        const ResultsText::Change change = ResultsText::Apply(stored, ordinal, coefficient, score);
        verdict = change.verdict;
        if (change.text.isEmpty())
            return;
        if (stored) {
            results.edit();
        } else {
            results.addNew();
            results.setField(Ma_hoc_sinh, student);
            results.setField(Ma_mon, frame.Ma_mon);
        }
        results.setField(Ket_qua, change.text);
        results.update();
        w.student(student);
        w.subject(frame.Ma_mon);
    });
    return verdict;
}
