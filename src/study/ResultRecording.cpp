/*
 * Turns the state a finished run leaves in AppState into a stored result and, for some verdicts, a
 * message to the student. Both entry points build the frame's identity from the same four codes.
 * Both also end in ReportError instead of letting an exception out, so a caller sees a failure
 * only as the error box, or as ordinal 0.
 */
#include "ResultRecording.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameOrder.h"
#include "Messages.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "Store.h"

namespace {

FrameOrder::Frame CurrentFrame()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

} // namespace

int FrameOrdinal(RecordCursor &Data1)
{
    try {
        const int ordinal = FrameOrder::OrdinalOf(
            FrameOrder::SubjectFrames(Data1, AppState.DatabaseName, AppState.Ma_mon), CurrentFrame());
        // Thrown to reach the catch below, so that an absent frame and a failed read end the same
        // way: an error box, then 0.
        if (ordinal == 0)
            throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong môn học"));
        return ordinal;
    } catch (...) {
        ReportError();
        return 0;
    }
}

void RecordResult()
{
    try {
        // What the student is told comes after the write has been committed, so
        // that no box stands open inside the transaction and nothing is
        // announced that was not written.
        switch (WriteFrameResult(Store::of(AppState.DatabaseName), AppState.Ma_hoc_sinh, CurrentFrame(),
                                 AppState.TestCoefficient, AppState.RunScore)) {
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
        // These verdicts add no box of their own; TestRun::finish has already shown the score by
        // the time it calls here.
        case ResultsText::Verdict::First:
        case ResultsText::Verdict::Next:
        case ResultsText::Verdict::NoFrame:
            break;
        }
    } catch (...) {
        ReportError();
    }
}
