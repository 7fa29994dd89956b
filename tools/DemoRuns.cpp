/*
 * Replays a list of demo runs from JSON as results in the database. For each run, in array order,
 * RecordDemoRuns finds the frame by its place, RunScore works out the score from the tests in use
 * and the parts listed as missed, and WriteFrameResult records it with the frame's coefficient.
 * The order matters because a result is judged against those recorded before it. One cursor serves
 * all the reading, so RunScore and FrameCoefficient close it when they are done. A run that does
 * not fit the database ends the whole call with an AppError.
 */
#include "DemoRuns.h"

#include "AppError.h"
#include "FrameOrder.h"
#include "Query.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "Schema.h"
#include "Store.h"
#include "TestQueries.h"
#include "TestRecordRules.h"
#include "TestScoring.h"

#include <QJsonArray>
#include <QSet>
#include <array>

namespace {

float FrameCoefficient(RecordCursor &cursor, const QString &databaseFile, const FrameOrder::Frame &frame)
{
    using namespace Schema::Noi_dung;
    cursor.bind(databaseFile, Query::matching(table, {{columnName(Ma_mon), frame.Ma_mon},
                                                      {columnName(Ma_chuong_bai), frame.Ma_chuong_bai},
                                                      {columnName(Ma_muc), frame.Ma_muc},
                                                      {columnName(Ma_lieu), frame.Ma_lieu}}));
    // The value is taken out before close, while the cursor still stands on the row that matches
    // all four codes.
    const float coefficient = float(cursor.number(He_so));
    cursor.close();
    return coefficient;
}

// Builds the names the "missed" lists must use, letter for letter: test 3 of the first kind is
// "choose 3". For matching tests RunScore adds the slot, as in "match34 5/2".
QString partName(TestKind kind, const QString &number)
{
    switch (kind) {
    case TestKind::Choose:
        return QStringLiteral("choose ") + number;
    case TestKind::Match34:
        return QStringLiteral("match34 ") + number;
    case TestKind::Match45:
        return QStringLiteral("match45 ") + number;
    }
    return {};
}

// The score of one run of the frame, as the test run counts it: every in-use
// test is given, a choose-correct test answered with its right choice or, when
// missed, the next one; a matching test's slots hold the right phrase unless missed.
qint16 RunScore(RecordCursor &cursor, const QString &databaseFile, const FrameOrder::Frame &frame,
                QSet<QString> missed, const QString &run)
{
    // The set of missed parts is this function's own copy, and a part is struck off when its test
    // is met. What remains at the end matched nothing.
    const FrameCodes codes{frame.Ma_mon, frame.Ma_chuong_bai, frame.Ma_muc, frame.Ma_lieu};
    qint16 score = 0;
    for (TestKind kind : AllTestKinds) {
        cursor.bind(databaseFile, InUseTestsQuery(kind, codes));
        for (; !cursor.atEOF(); cursor.moveNext()) {
            const TestValues test = ReadTestRow(cursor, kind);
            const QString part = partName(kind, test.number);
            if (kind == TestKind::Choose) {
                const QString right = test.numbers.value(0);
                // remove both answers whether the part was missed and strikes it off. A right
                // choice of 2 is typed as 3 when missed, so it differs from the right one.
                const QString typed = missed.remove(part) ? QString::number(right.toInt() + 1) : right;
                if (TestScoring::IsRightChoice(right, typed))
                    score = TestScoring::AddPoints(score, test.numbers.value(1).toDouble());
                // In a choose test the first number is the right choice and the second its points;
                // the code below reads the numbers as points of pairs, so it must not see such a
                // test.
                continue;
            }
            // Both arrays start at zero and hold four slots. A test with three numbers uses three
            // of them, and numbers past the fourth are not read.
            std::array<qint16, 4> pairPoints{}, slotRight{};
            const int slotCount = int(std::min<qsizetype>(test.numbers.size(), pairPoints.size()));
            for (int k = 0; k < slotCount; ++k) {
                pairPoints[size_t(k)] = qint16(test.numbers[k].toInt());
                // Slots are named from 1 but stored from 0: with "match34 5/2" missed, slotRight
                // begins 1, 0, 1.
                slotRight[size_t(k)] = missed.remove(part + QStringLiteral("/%1").arg(k + 1)) ? 0 : 1;
            }
            score = TestScoring::MatchPoints(score, pairPoints.data(), slotRight.data(), slotCount);
        }
        cursor.close();
    }
    // A leftover is a misspelled part, a test not in use or a slot the test does not have, such as
    // "/4" with three numbers. Without this stop the run would silently score higher than the list
    // intends. The message names one leftover, whichever the set yields first.
    if (!missed.isEmpty())
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("demo-runs.json: %1: liều không có đề đang dùng %2").arg(run, *missed.begin()));
    return score;
}

} // namespace

void RecordDemoRuns(const QString &databaseFile, const QJsonObject &runs)
{
    Store &store = Store::of(databaseFile);
    store.run(QStringLiteral("demo.runs"), [&](Writes &) {
        RecordCursor frames;
        for (const QJsonValue &v : runs.value(QLatin1String("runs")).toArray()) {
            const QJsonObject run = v.toObject();
            const int student = run.value(QLatin1String("student")).toInt();
            const qint16 subject = qint16(run.value(QLatin1String("subject")).toInt());
            const int place = run.value(QLatin1String("frame")).toInt();
            const QList<FrameOrder::Frame> subjectFrames = FrameOrder::SubjectFrames(frames, databaseFile, subject);
            // Places count from 1, so place 1 is index 0. An absent "frame" reads as 0 and is
            // refused here too, before the index below could go out of range.
            if (place < 1 || place > subjectFrames.size())
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("demo-runs.json: môn %1 không có liều thứ %2").arg(subject).arg(place));
            const FrameOrder::Frame frame = subjectFrames[place - 1];
            QSet<QString> missed;
            for (const QJsonValue &m : run.value(QLatin1String("missed")).toArray())
                missed.insert(m.toString());
            const qint16 score = RunScore(frames, databaseFile, frame, missed,
                                          QStringLiteral("học sinh %1, liều thứ %2").arg(student).arg(place));
            // The coefficient is an argument, so it is read and the cursor closed before
            // WriteFrameResult starts.
            const ResultsText::Verdict verdict =
                WriteFrameResult(store, student, frame, FrameCoefficient(frames, databaseFile, frame), score);
            // Three verdicts let the replay go on. The check follows the call that gives the
            // verdict but is still inside store.run, so the error leaves the transaction as well.
            if (verdict != ResultsText::Verdict::First && verdict != ResultsText::Verdict::Next
                && verdict != ResultsText::Verdict::Retake)
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("demo-runs.json: kết quả của học sinh %1 không theo thứ tự các liều")
                                   .arg(student));
        }
    });
}
