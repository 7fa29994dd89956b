/*
 * Turns the students' results texts into figures for each frame and lays them out as text cells
 * and as an export table. Entries are matched to frames by position alone, so the frames must come
 * in the order the texts list them. The texts are first summed into counters per frame; means and
 * shares follow from those, and the hardest frames are picked last, because that needs the pass
 * rate of the whole class.
 */
#include "FrameStatistics.h"

#include "GradeExport.h"
#include "Numbers.h"

#include <QStringView>
#include <algorithm>

namespace {

// Running totals of one frame over the texts; students is the divisor for its means and shares.
struct Sums {
    int students = 0;
    double score = 0;
    int passed = 0;
    double attempts = 0;
    int retakes = 0;
    int stopped = 0;
};

// Walks the entries of one text ("c_s_a c_s_a ..."): the score is the token
// after the first "_", the attempts what follows the last one.
template <class Visit>
void forEachEntry(QStringView text, Visit visit)
{
    int index = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.size();
        const QStringView entry = text.mid(start, end - start);
        // An empty entry before a blank still takes an index, so later entries keep their frames:
        // with two blanks between them, two entries get indexes 0 and 2. Only an empty tail is
        // skipped, as in an empty text or after a closing blank.
        if (!entry.isEmpty() || end < text.size()) {
            const qsizetype first = entry.indexOf(u'_');
            const qsizetype last = entry.lastIndexOf(u'_');
            QStringView score, attempts;
            // "3_7.5_2" gives score "7.5" and attempts "2". With a single "_", as in "3_7", the
            // same "7" serves as both; with none, both stay empty.
            if (first >= 0) {
                const qsizetype second = entry.indexOf(u'_', first + 1);
                score = entry.mid(first + 1, (second < 0 ? entry.size() : second) - first - 1);
                attempts = entry.mid(last + 1);
            }
            if (!visit(index, Numbers::LeadingNumber(score.trimmed()), Numbers::LeadingNumber(attempts.trimmed())))
                return;
            ++index;
        }
        start = end + 1;
    }
}

QString decimal(const std::optional<double> &value, int decimals)
{
    if (!value)
        return QStringLiteral("—");
    return QString::number(Numbers::RoundHalfEven(*value, decimals), 'f', decimals);
}

QString percent(const std::optional<double> &share)
{
    if (!share)
        return QStringLiteral("—");
    return decimal(*share * 100, 1) + QLatin1Char('%');
}

} // namespace

FrameStatistics ComputeFrameStatistics(const std::vector<FrameFacts> &frames, const std::vector<QString> &resultsTexts)
{
    const int frameCount = int(frames.size());
    std::vector<Sums> sums(frames.size());
    int finished = 0;
    for (const QString &text : resultsTexts) {
        int lastEntry = -1;
        forEachEntry(text, [&](int k, double score, double attempts) {
            // Entries beyond the known frames end the walk, leaving lastEntry at the final frame.
            if (k >= frameCount)
                return false;
            Sums &s = sums[size_t(k)];
            ++s.students;
            s.score += score;
            const std::optional<double> &mark = frames[size_t(k)].passMark;
            // A score equal to the mark passes; a frame without a mark counts no passes.
            if (mark && score >= *mark)
                ++s.passed;
            s.attempts += attempts;
            if (attempts >= 2)
                ++s.retakes;
            lastEntry = k;
            return true;
        });
        // With 4 frames, a text of 4 or more entries is finished, one of 2 entries stops at the
        // second frame, and an empty one counts as neither.
        if (lastEntry == frameCount - 1)
            ++finished;
        else if (lastEntry >= 0)
            ++sums[size_t(lastEntry)].stopped;
    }

    std::vector<FrameStatistic> out(frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        const FrameFacts &f = frames[k];
        const Sums &s = sums[k];
        FrameStatistic &st = out[k];
        st.name = f.name;
        st.students = s.students;
        st.stoppedHere = s.stopped;
        // Without results there is nothing to divide by: the means and shares stay empty and are
        // shown as a dash.
        if (s.students == 0)
            continue;
        const double n = s.students;
        st.meanScore = s.score / n;
        if (f.points > 0)
            st.pointsShare = *st.meanScore / f.points;
        if (f.passMark)
            st.passShare = s.passed / n;
        st.meanAttempts = s.attempts / n;
        st.retakeShare = s.retakes / n;
    }

    // Compared as counts (passed * all < all passed * results), so that a frame
    // level with the class is never "below" it by a rounding.
    qint64 classPassed = 0, classResults = 0;
    // The class rate pools the frames that have both a pass mark and results.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].passShare) {
            classPassed += sums[k].passed;
            classResults += sums[k].students;
        }
    }
    // Cross-multiplied in 64 bits: 1 of 3 is lower than 2 of 5 because 1 * 5 < 2 * 3.
    auto lower = [&](size_t a, size_t b) {
        return qint64(sums[a].passed) * sums[b].students < qint64(sums[b].passed) * sums[a].students;
    };
    std::vector<size_t> candidates;
    for (size_t k = 0; k < out.size(); ++k) {
        // With frames at 1 of 4 and 3 of 4 the class has 4 of 8: the first qualifies (1 * 8 < 4 *
        // 4), the second does not. Frames all at the same rate give no candidates.
        if (out[k].passShare && qint64(sums[k].passed) * classResults < classPassed * sums[k].students)
            candidates.push_back(k);
    }
    std::stable_sort(candidates.begin(), candidates.end(), lower);
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Frames tied with the third are marked too: rates of 10, 20, 30, 30 and 40 percent mark
        // four. The stable sort keeps tied frames in course order.
        if (i >= 3 && lower(candidates[2], candidates[i]))
            break;
        out[candidates[i]].hardest = true;
    }
    return {std::move(out), finished};
}

// The column order here is shared by FrameStatisticCells, the export rows and percentColumns, so
// they must change together.
QStringList FrameStatisticHeadings()
{
    return {QStringLiteral("Liều"),          QStringLiteral("Số HS có kết quả"), QStringLiteral("Điểm TB"),
            QStringLiteral("TB/Tổng điểm"),  QStringLiteral("Đạt"),              QStringLiteral("Số lần TB"),
            QStringLiteral("Làm lại (≥ 2 lần)"), QStringLiteral("Dừng ở liều này"), QStringLiteral("Khó nhất")};
}

QStringList FrameStatisticCells(const FrameStatistic &s)
{
    return {s.name,
            QString::number(s.students),
            decimal(s.meanScore, 2),
            percent(s.pointsShare),
            percent(s.passShare),
            decimal(s.meanAttempts, 2),
            percent(s.retakeShare),
            QString::number(s.stoppedHere),
            s.hardest ? QStringLiteral("Khó") : QString()};
}

QString FinishedRowName()
{
    return QStringLiteral("Đã học xong");
}

QStringList FinishedCells(int finished)
{
    QStringList cells{FinishedRowName(), QString::number(finished)};
    while (cells.size() < FrameStatisticHeadings().size())
        cells << QString();
    return cells;
}

ExportTable FrameStatisticsTable(const FrameStatistics &statistics)
{
    ExportTable table;
    table.sheet = QStringLiteral("Thống kê liều");
    table.headings = FrameStatisticHeadings();
    // Zero-based positions of the points, pass and retake shares.
    table.percentColumns = {3, 4, 6};
    table.frozenColumns = 1;
    auto value = [](const std::optional<double> &v, int decimals) {
        return v ? QVariant(Numbers::RoundHalfEven(*v, decimals)) : QVariant();
    };
    for (const FrameStatistic &s : statistics.frames) {
        // Shares stay fractions here; three decimals match the one decimal of the text cells,
        // 0.667 against 66.7%.
        table.rows.push_back({s.name, double(s.students), value(s.meanScore, 2), value(s.pointsShare, 3),
                              value(s.passShare, 3), value(s.meanAttempts, 2), value(s.retakeShare, 3),
                              double(s.stoppedHere), s.hardest ? QVariant(QStringLiteral("Khó")) : QVariant()});
    }
    QVariantList finished{FinishedRowName(), double(statistics.finished)};
    // Padded with empty values to the full width of the headings.
    while (finished.size() < table.headings.size())
        finished << QVariant();
    table.rows.push_back(finished);
    return table;
}
