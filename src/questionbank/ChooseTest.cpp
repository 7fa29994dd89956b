/*
 * Turns what the bank readers collect as text and weights into finished marks and choose-correct
 * questions, or into the reason why none can be made. A reader calls RightAnswer first and puts
 * its index in the parts, then ChooseTest builds the rich text, takes the mark through ChooseMark
 * and fills a Question. MatchingMarks serves matching questions instead, sharing one total among
 * the pairs. Both mark functions parse with wholeMark and then apply their own 16-bit limit. A
 * non-empty refusal or reason means failure, whatever number comes back with it.
 */
#include "BankReaders.h"

#include "BankRichText.h"
#include "Numbers.h"

#include <cmath>
#include <limits>

namespace QuestionBank {

namespace {

// The whole points of a mark, or the refusal; a fraction of a point gives a warning.
qint64 wholeMark(const QString &text, qint64 least, const QString &leastReason, Marks &m)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 1;
    bool ok = false;
    // A decimal comma reads as a point, as Vietnamese write fractions.
    const double mark = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(mark)) {
        m.refusal = QStringLiteral("điểm \"%1\" không phải một số.").arg(FirstWords(t));
        return 0;
    }
    if (mark < 0) {
        m.refusal = QStringLiteral("điểm %1 âm: đề không trừ điểm.").arg(t);
        return 0;
    }
    // Keeps the cast to qint64 in range. The tighter 32767 limit is left to the callers, since a
    // matching total may exceed it while each pair's share does not.
    if (mark > 1e9) {
        m.refusal = QStringLiteral("điểm %1 quá lớn: ô Điểm giữ được đến 32767.").arg(t);
        return 0;
    }
    // The minimum is tested after rounding: 0.6 becomes 1 and passes with a warning, 0.4 becomes 0
    // and is refused.
    const double rounded = Numbers::RoundHalfEven(mark, 0);
    if (rounded < double(least)) {
        m.refusal = QStringLiteral("điểm %1 %2").arg(t, leastReason);
        return 0;
    }
    if (rounded != mark)
        m.warning = QStringLiteral("điểm %1 không phải số nguyên, lấy %2").arg(t).arg(qint64(rounded));
    return qint64(rounded);
}

} // namespace

Marks ChooseMark(const QString &text)
{
    Marks m;
    const qint64 points = wholeMark(text, 1, QStringLiteral("nhỏ hơn 1: đề chọn đúng cần ít nhất 1 điểm."), m);
    if (!m.refusal.isEmpty())
        return m;
    if (points > std::numeric_limits<qint16>::max()) {
        m.refusal = QStringLiteral("điểm %1 quá lớn: ô Điểm giữ được đến 32767.").arg(text.trimmed());
        // The rounding warning says which value is taken, which would contradict the refusal.
        m.warning.clear();
        return m;
    }
    m.points = {qint16(points)};
    return m;
}

Marks MatchingMarks(const QString &text, int pairs, const QList<qint16> &written)
{
    Marks m;
    const qint64 total =
        wholeMark(text, 1, QStringLiteral("nhỏ hơn 1: đề ghép đôi cần ít nhất 1 điểm cho cả câu."), m);
    if (!m.refusal.isEmpty() || pairs <= 0)
        return m;
    // Written points are kept only when there is one per pair and they add up to the total;
    // otherwise the total is split anew below.
    if (written.size() == pairs) {
        qint64 sum = 0;
        bool whole = true;
        for (qint16 p : written) {
            sum += p;
            whole = whole && p >= 0;
        }
        if (whole && sum == total) {
            m.points = written;
            return m;
        }
    }
    // The largest share is the total divided by the pairs, rounded up: 100000 over 3 pairs gives
    // 33334, too much for a qint16.
    if (total / pairs + (total % pairs ? 1 : 0) > std::numeric_limits<qint16>::max()) {
        m.refusal = QStringLiteral("điểm %1 quá lớn: mỗi ô Điểm cặp giữ được đến 32767.").arg(text.trimmed());
        m.warning.clear();
        return m;
    }
    // The remainder goes one point each to the first pairs, so 7 over 3 pairs becomes 3, 2, 2 and
    // the sum stays exact.
    for (int i = 0; i < pairs; ++i)
        m.points << qint16(total / pairs + (i < total % pairs ? 1 : 0));
    return m;
}

int RightAnswer(const QList<double> &weights, QString &reason)
{
    int right = -1;
    int full = 0;
    int partial = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const double w = weights[i];
        if (std::abs(w - 100) < 1e-6) {
            ++full;
            right = int(i);
        } else if (std::abs(w) > 1e-6) {
            ++partial;
        }
    }
    // Two weights of 50 count as several right answers, while 100 with -50 falls to the
    // partial-credit reason below.
    if (full > 1 || (full == 0 && partial > 1)) {
        reason = QStringLiteral("Câu nhiều câu trả lời đúng: đề chọn đúng chỉ có một câu đúng.");
        return -1;
    }
    if (partial > 0) {
        reason = QStringLiteral("Có câu trả lời được một phần điểm hoặc bị trừ điểm: đề chọn đúng không chấm như vậy.");
        return -1;
    }
    if (full == 0) {
        reason = QStringLiteral("Không có câu trả lời nào đúng.");
        return -1;
    }
    return right;
}

Question ChooseTest(const ChooseParts &parts)
{
    Question q;
    q.bankKind = parts.bankKind;
    RichTextBuilder question(parts.questionFiles, true);
    question.add(parts.question, parts.questionFormat);
    // Taken before the answers join the same builder, so a name made from it holds the question's
    // words only.
    const QString stem = question.plainText();
    for (qsizetype i = 0; i < parts.answers.size(); ++i)
        question.addNumbered(int(i) + 1, parts.answers[i], parts.answerFormats.value(i, TextFormat::Plain));
    RichTextBuilder answer(parts.feedbackFiles);
    answer.add(parts.feedback, parts.feedbackFormat);
    q.name = parts.name.trimmed().isEmpty() ? FirstWords(stem) : parts.name.trimmed();

    if (parts.answers.size() < 2)
        q.reason = QStringLiteral("Câu chọn đúng cần ít nhất hai câu trả lời.");
    else if (parts.right < 0 || parts.right >= parts.answers.size())
        q.reason = QStringLiteral("Không có câu trả lời nào đúng.");
    else if (!question.error().isEmpty())
        q.reason = question.error();
    else if (!answer.error().isEmpty())
        q.reason = answer.error();
    const Marks mark = ChooseMark(parts.mark);
    if (q.reason.isEmpty() && !mark.refusal.isEmpty())
        q.reason = mark.refusal.left(1).toUpper() + mark.refusal.mid(1);
    if (!q.reason.isEmpty())
        return q;
    q.points = mark.points.value(0);
    if (!mark.warning.isEmpty())
        q.warnings << mark.warning;
    if (!question.sidePicture().isEmpty() && !ProgramPicture(question.sidePicture(), q.picture)) {
        q.reason = QStringLiteral("Không đọc được hình \"%1\".").arg(question.sidePicture().name);
        return q;
    }
    // Set only once nothing can fail any more; the early returns leave it at Nothing, which marks
    // the question as left out.
    q.becomes = Becomes::Choose;
    q.question = question.rtf();
    q.answer = answer.rtf();
    q.right = parts.right + 1;
    return q;
}

} // namespace QuestionBank
