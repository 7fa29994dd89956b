#include "ResultRecording.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameOrder.h"
#include "Messages.h"
#include "Query.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "Schema.h"
#include "Transaction.h"

#include <optional>

namespace {

FrameOrder::Frame CurrentFrame()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

int OrdinalOrThrow(RecordCursor &Data1)
{
    const int ordinal = FrameOrder::OrdinalOf(
        FrameOrder::SubjectFrames(Data1, AppState.DatabaseName, AppState.Ma_mon), CurrentFrame());
    if (ordinal == 0)
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong môn học"));
    return ordinal;
}

// Reads, changes and writes the student's row in one transaction; what the
// student is told comes after, so that no box stands open while the change is
// being made and nothing is announced that was not written.
ResultsText::Verdict WriteResult(RecordCursor &Data1, RecordCursor &Data2)
{
    using namespace Schema::Diem_mon_hoc;
    Transaction transaction(AppState.DatabaseName);
    const int ordinal = OrdinalOrThrow(Data1);
    BindRecordSource(Data2, Query::matching(table, {{columnName(Ma_mon), AppState.Ma_mon},
                                                    {columnName(Ma_hoc_sinh), AppState.Ma_hoc_sinh}}));
    std::optional<QString> stored;
    if (!Data2.atEOF())
        stored = Data2.text(Ket_qua);
    const ResultsText::Change change =
        ResultsText::Apply(stored, ordinal, AppState.TestCoefficient, AppState.RunScore);
    if (!change.text.isEmpty()) {
        if (stored) {
            Data2.edit();
        } else {
            Data2.addNew();
            Data2.setField(Ma_hoc_sinh, AppState.Ma_hoc_sinh);
            Data2.setField(Ma_mon, AppState.Ma_mon);
        }
        Data2.setField(Ket_qua, change.text);
        Data2.update();
    }
    Data2.close();
    transaction.commit();
    return change.verdict;
}

} // namespace

int FrameOrdinal(RecordCursor &Data1)
{
    try {
        return OrdinalOrThrow(Data1);
    } catch (...) {
        ReportError();
        return 0;
    }
}

void RecordResult(RecordCursor &Data1, RecordCursor &Data2)
{
    try {
        switch (WriteResult(Data1, Data2)) {
        case ResultsText::Verdict::Retake:
            Messages::notice(QStringLiteral("Bạn đang thi lại\nKết quả trước bị huỷ bỏ, kết quả mới được ghi lại\n"
                                            "Số lần thi được của liều này được ghi lại  !"));
            break;
        case ResultsText::Verdict::NotFromStart:
            Messages::notice(QStringLiteral("Bạn đã không học tuần tự kết quả này không được ghi nhận  !"));
            break;
        case ResultsText::Verdict::Skipped:
            Messages::notice(QStringLiteral("Bạn học không đúng trình tự kết quả này không được ghi nhận  !"));
            break;
        case ResultsText::Verdict::First:
        case ResultsText::Verdict::Next:
        case ResultsText::Verdict::NoFrame:
            break;
        }
    } catch (...) {
        Data2.close();
        ReportError();
    }
}
