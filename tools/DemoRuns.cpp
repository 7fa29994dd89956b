/*
 * Replays the listed runs through WriteFrameResult inside one Store run. For each run the
 * subject's frames are listed, the run's place picks one of them, FrameCoefficient reads that
 * frame's coefficient, and the returned verdict decides whether to go on. A place outside the
 * list, or a verdict other than First, Next or Retake, throws out of the whole run.
 */
#include "DemoRuns.h"

#include "AppError.h"
#include "FrameOrder.h"
#include "Query.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "Schema.h"
#include "Store.h"

#include <QJsonArray>

namespace {

// Finds the frame's row by its four codes. It borrows the caller's cursor and closes it, since the
// caller uses the same cursor to list the frames of the next run.
float FrameCoefficient(RecordCursor &cursor, const QString &databaseFile, const FrameOrder::Frame &frame)
{
    using namespace Schema::Noi_dung;
    cursor.bind(databaseFile, Query::matching(table, {{columnName(Ma_mon), frame.Ma_mon},
                                                      {columnName(Ma_chuong_bai), frame.Ma_chuong_bai},
                                                      {columnName(Ma_muc), frame.Ma_muc},
                                                      {columnName(Ma_lieu), frame.Ma_lieu}}));
    const float coefficient = float(cursor.number(He_so));
    cursor.close();
    return coefficient;
}

} // namespace

void RecordDemoRuns(const QString &databaseFile, const QJsonObject &runs)
{
    Store &store = Store::of(databaseFile);
    // The Writes argument goes unused, because the rows are written by WriteFrameResult, which is
    // given the store itself.
    store.run(QStringLiteral("demo.runs"), [&](Writes &) {
        RecordCursor frames;
        for (const QJsonValue &v : runs.value(QLatin1String("runs")).toArray()) {
            const QJsonObject run = v.toObject();
            const qint16 subject = qint16(run.value(QLatin1String("subject")).toInt());
            const int place = run.value(QLatin1String("frame")).toInt();
            const QList<FrameOrder::Frame> subjectFrames = FrameOrder::SubjectFrames(frames, databaseFile, subject);
            // Places count from 1: with 5 frames, 1 to 5 pass and place 5 reads index 4. An entry
            // without "frame" gives 0 and is refused here.
            if (place < 1 || place > subjectFrames.size())
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("demo-runs.json: môn %1 không có liều thứ %2").arg(subject).arg(place));
            const FrameOrder::Frame frame = subjectFrames[place - 1];
            const ResultsText::Verdict verdict =
                WriteFrameResult(store, run.value(QLatin1String("student")).toInt(), frame,
                                 FrameCoefficient(frames, databaseFile, frame),
                                 qint16(run.value(QLatin1String("score")).toInt()));
            if (verdict != ResultsText::Verdict::First && verdict != ResultsText::Verdict::Next
                && verdict != ResultsText::Verdict::Retake)
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("demo-runs.json: kết quả của học sinh %1 không theo thứ tự các liều")
                                   .arg(run.value(QLatin1String("student")).toInt()));
        }
    });
}
