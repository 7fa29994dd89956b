/*
 * Decides whether a results text could have come from runs of a subject's frames, and turns such a
 * text into a percentage. SubjectFrameLimits reads each frame's coefficient, score range and tests
 * from the database file; ForgedEntry holds the entries, written coefficient_score_attempts,
 * against them, and MisscoredEntry scores the answers again. Entries, answers and frames are
 * matched by position alone, so all must be in the subject's frame order. ForgedEntry belongs
 * first, because MisscoredEntry passes over entries beyond the last frame and looks at neither
 * coefficient nor attempts.
 */
#include "ResultsEntryCheck.h"

#include "AppError.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "Schema.h"
#include "TestQueries.h"
#include "TestScoring.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

FrameLimits FrameLimitsOf(const QString &coefficient, const QList<double> &points)
{
    FrameLimits limits;
    limits.coefficient = coefficient;
    // Points of 2, 3 and -1 give the range -1 to 5; a zero moves neither end. The sums go through
    // AddPoints, as in ScoreOfAnswers, so limits and scores are added up alike.
    for (const double p : points) {
        if (p > 0)
            limits.highest = TestScoring::AddPoints(limits.highest, p);
        else if (p < 0)
            limits.lowest = TestScoring::AddPoints(limits.lowest, p);
    }
    return limits;
}

// What a run of each frame can give, as the package the file came from runs
// it: the frame's coefficient and the points of its in-use tests.
QList<FrameLimits> SubjectFrameLimits(RecordCursor &cursor, const QString &file, const QList<FrameOrder::Frame> &frames)
{
    QList<FrameLimits> limits;
    for (const FrameOrder::Frame &f : frames) {
        using namespace Schema::Noi_dung;
        // The coefficient alone: the frame's row also holds its whole rich text.
        Query q = Query::matching(table, {{columnName(Ma_mon), f.Ma_mon},
                                          {columnName(Ma_chuong_bai), f.Ma_chuong_bai},
                                          {columnName(Ma_muc), f.Ma_muc},
                                          {columnName(Ma_lieu), f.Ma_lieu}});
        q.columns = QString(columnName(He_so));
        cursor.bind(file, q);
        // A missing row and a Null coefficient both give an empty text, for which ForgedEntry
        // refuses any entry of the frame.
        const QString coefficient = cursor.atEOF() || cursor.isNull(0)
                                        ? QString()
                                        : ResultsText::FormatCoefficient(float(cursor.number(0)));
        cursor.close();
        QList<double> points;
        QList<ScoredTest> tests;
        const FrameCodes codes{f.Ma_mon, f.Ma_chuong_bai, f.Ma_muc, f.Ma_lieu};
        // The order of the kinds, and of the rows within each, becomes the order of the tests.
        // Answers are matched to tests by place, so changing it would score them against the wrong
        // tests.
        for (const TestKind kind : AllTestKinds) {
            cursor.bind(file, InUseTestsQuery(kind, codes));
            for (; !cursor.atEOF(); cursor.moveNext()) {
                ScoredTest test;
                test.kind = kind;
                if (kind == TestKind::Choose) {
                    test.right = cursor.field(Schema::Chon_dung_135::Cau_dung);
                    // A test without points still joins the list, because an answer is expected in
                    // its place; it just wins nothing.
                    if (!cursor.isNull(Schema::Chon_dung_135::Diem)) {
                        test.points = cursor.number(Schema::Chon_dung_135::Diem);
                        points << *test.points;
                    }
                    tests << test;
                    continue;
                }
                const int count = kind == TestKind::Match34 ? 3 : 4;
                // Between Hinh_1 and the first points column lie the pictures and one phrase more
                // than pictures: 7 columns on for three pairs, 9 for four.
                const int firstPoints = Schema::Ghep_doi_34::Hinh_1 + 2 * count + 1;
                for (int j = 0; j < count; ++j) {
                    qint16 pair = 0;
                    // A pair's points are whole numbers before a run adds them.
                    if (!cursor.isNull(firstPoints + j)) {
                        // A number that RoundToInt16 refuses counts as 0 for its pair, like a
                        // Null, and stays out of the limits.
                        try {
                            pair = Numbers::RoundToInt16(cursor.number(firstPoints + j));
                            points << pair;
                        } catch (const AppError &) {
                        }
                    }
                    test.pairPoints << pair;
                }
                tests << test;
            }
            cursor.close();
        }
        limits << FrameLimitsOf(coefficient, points);
        limits.last().tests = tests;
    }
    return limits;
}

QString ForgedEntry(const QStringList &entries, const QList<FrameLimits> &frames)
{
    // Fewer entries than frames are fine: the last frames have simply not been run yet.
    if (entries.size() > frames.size())
        return QStringLiteral("có %1 kết quả cho %2 liều của môn").arg(entries.size()).arg(frames.size());
    // Nine digits at most keep the number within an int, whose highest value is 2147483647.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    for (int k = 0; k < entries.size(); ++k) {
        const QString &entry = entries[k];
        const FrameLimits &frame = frames[k];
        const auto named = [&](const QString &why) {
            return QStringLiteral("kết quả thứ %1 (%2): %3").arg(k + 1).arg(entry, why);
        };
        const QStringList parts = entry.split(QLatin1Char('_'));
        if (parts.size() != 3)
            return named(QStringLiteral("không gồm hệ số, điểm và số lần làm"));
        if (frame.coefficient.isEmpty())
            return named(QStringLiteral("liều không có hệ số, không làm bài được"));
        // Compared as text, so the entry must spell the coefficient just as FormatCoefficient
        // does; "1.0" is not "1".
        if (parts[0] != frame.coefficient)
            return named(QStringLiteral("hệ số %1 khác hệ số của liều (%2)").arg(parts[0], frame.coefficient));
        if (!whole.match(parts[1]).hasMatch())
            return named(QStringLiteral("điểm %1 không phải số nguyên").arg(parts[1]));
        const int score = parts[1].toInt();
        if (score < frame.lowest || score > frame.highest)
            return named(QStringLiteral("điểm %1 ngoài khoảng %2 đến %3 của các câu hỏi của liều")
                             .arg(score)
                             .arg(frame.lowest)
                             .arg(frame.highest));
        // Text that is no whole number becomes 0 and so meets the same refusal as 0 or 100
        // attempts.
        const int attempts = whole.match(parts[2]).hasMatch() ? parts[2].toInt() : 0;
        if (attempts < 1 || attempts > 99)
            return named(QStringLiteral("số lần làm %1 không phải số nguyên từ 1 đến 99").arg(parts[2]));
    }
    return {};
}

std::optional<qint16> ScoreOfAnswers(const QList<ScoredTest> &tests, const QJsonValue &answers)
{
    static const QRegularExpression typed(QStringLiteral("^[0-9]{0,2}$"));
    const QJsonArray list = answers.toArray();
    // A value that is no array converts to an empty list, which would match a frame without tests;
    // hence the check of the type as well.
    if (!answers.isArray() || list.size() != tests.size())
        return std::nullopt;
    qint16 score = 0;
    for (int t = 0; t < tests.size(); ++t) {
        const ScoredTest &test = tests[t];
        if (test.kind == TestKind::Choose) {
            // Empty text passes the pattern and stands for a question left unanswered.
            if (!list[t].isString() || !typed.match(list[t].toString()).hasMatch())
                return std::nullopt;
            if (test.points && TestScoring::IsRightChoice(test.right, list[t].toString()))
                score = TestScoring::AddPoints(score, *test.points);
            continue;
        }
        const QJsonArray lastOn = list[t].toArray();
        const int count = int(test.pairPoints.size());
        if (!list[t].isArray() || lastOn.size() != count)
            return std::nullopt;
        // Room for four pairs, the most SubjectFrameLimits gives a test; a longer pairPoints list
        // would run past these arrays.
        qint16 pairPoints[4] = {}, slotRight[4] = {};
        for (int j = 0; j < count; ++j) {
            // With three pairs the values 0 to 4 are taken: 0 for a slot never filled, 4 for the
            // extra phrase that belongs to no picture.
            const double phrase = lastOn[j].toDouble(-1);
            // The phrases of the test are Lời 1 to one more than its pictures.
            if (!lastOn[j].isDouble() || phrase != std::floor(phrase) || phrase < 0 || phrase > count + 1)
                return std::nullopt;
            pairPoints[j] = test.pairPoints[j];
            // Slot j is right when it holds phrase j + 1: the answers 1, 3, 2 make only the first
            // slot right.
            slotRight[j] = phrase == j + 1 ? 1 : 0;
        }
        // The running score goes in and comes back with this test added, so the order of the tests
        // is kept as in a run.
        score = TestScoring::MatchPoints(score, pairPoints, slotRight, count);
    }
    return score;
}

QString MisscoredEntry(const QStringList &entries, const QJsonArray &answers, const QList<FrameLimits> &frames)
{
    for (int k = 0; k < entries.size() && k < frames.size(); ++k) {
        const auto named = [&](const QString &why) {
            return QStringLiteral("kết quả thứ %1 (%2): %3").arg(k + 1).arg(entries[k], why);
        };
        if (k >= answers.size() || answers[k].isNull())
            return named(QStringLiteral("không kèm các câu trả lời"));
        const std::optional<qint16> score = ScoreOfAnswers(frames[k].tests, answers[k]);
        if (!score)
            return named(QStringLiteral("các câu trả lời kèm theo không khớp với %1 câu hỏi đang dùng của liều")
                             .arg(frames[k].tests.size()));
        // The middle part is compared as text, so a score written "05" is refused even where the
        // answers give 5.
        const QString given = entries[k].section(QLatin1Char('_'), 1, 1);
        if (given != QString::number(*score))
            return named(QStringLiteral("điểm %1 khác điểm %2 mà các câu trả lời kèm theo được chấm").arg(given).arg(*score));
    }
    return {};
}

// Say two frames have coefficients 1 and 2 and highest scores 10 and 5. The entries 1_8_1 and
// 2_5_1 win 8 + 10 of 10 + 10, which gives 90; with the first entry alone it is 8 of 20, or 40.
std::optional<double> WeightedShare(const QStringList &entries, const QList<FrameLimits> &frames)
{
    double possible = 0, won = 0;
    for (int k = 0; k < frames.size(); ++k) {
        const double weight = frames[k].coefficient.toDouble();
        // An empty coefficient converts to 0 and drops the frame. Every frame kept adds more than
        // 0, so the division below never has a zero divisor once the sum is checked.
        if (frames[k].highest <= 0 || !(weight > 0))
            continue;
        possible += weight * frames[k].highest;
        if (k < entries.size())
            won += weight * entries[k].section(QLatin1Char('_'), 1, 1).toDouble();
    }
    if (possible == 0)
        return std::nullopt;
    // A negative total counts as 0. Rounding is done on hundredths of a percent: 2/3 becomes 6667
    // and then 66.67.
    return std::round(std::clamp(won / possible, 0.0, 1.0) * 10000) / 100;
}
