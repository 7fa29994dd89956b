#include "ResultWrite.h"

#include "AppError.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Transaction.h"

#include <optional>

ResultsText::Verdict WriteFrameResult(RecordCursor &frames, RecordCursor &results, const QString &databaseName,
                                      qint32 student, const FrameOrder::Frame &frame, float coefficient,
                                      qint16 score)
{
    using namespace Schema::Diem_mon_hoc;
    Transaction transaction(databaseName);
    const int ordinal =
        FrameOrder::OrdinalOf(FrameOrder::SubjectFrames(frames, databaseName, frame.Ma_mon), frame);
    if (ordinal == 0)
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong môn học"));
    try {
        results.bind(databaseName, Query::matching(table, {{columnName(Ma_mon), frame.Ma_mon},
                                                           {columnName(Ma_hoc_sinh), student}}));
        std::optional<QString> stored;
        if (!results.atEOF())
            stored = results.text(Ket_qua);
        const ResultsText::Change change = ResultsText::Apply(stored, ordinal, coefficient, score);
        if (!change.text.isEmpty()) {
            if (stored) {
                results.edit();
            } else {
                results.addNew();
                results.setField(Ma_hoc_sinh, student);
                results.setField(Ma_mon, frame.Ma_mon);
            }
            results.setField(Ket_qua, change.text);
            results.update();
        }
        results.close();
        transaction.commit();
        return change.verdict;
    } catch (...) {
        results.close();
        throw;
    }
}
