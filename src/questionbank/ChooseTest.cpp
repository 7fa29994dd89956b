/*
 * Turns the parts collected by a bank reader into one choose-correct test, or into a question
 * carrying the reason it was left out. Readers that have weighted answers call RightAnswer first
 * to settle the right index, then pass the parts to ChooseTest. The checks there run in order and
 * the first one that fails supplies the reason.
 */
#include "BankReaders.h"

#include "AppError.h"
#include "BankRichText.h"
#include "Numbers.h"

#include <cmath>

namespace QuestionBank {

// A mark that the rounding rejects by throwing AppError comes back as false, and points then keeps
// its old value.
bool PointsOf(double mark, qint16 &points)
{
    try {
        points = Numbers::RoundToInt16(mark);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

// Weights are percents, compared within 1e-6. {0, 100, 0} gives index 1, while {100, -25} gives -1
// with a reason.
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
    // Tested before the partial case, so {50, 50} is reported as several right answers and {50, 0}
    // falls through to the next reason.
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
    // Taken before the answers are added, so an unnamed question gets its first words from the
    // question alone.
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
    else if (!PointsOf(parts.points, q.points))
        q.reason = QStringLiteral("Điểm%1 không vừa ô Điểm.").arg(Numbers::SignedNumber(parts.points));
    if (!q.reason.isEmpty())
        return q;
    if (!question.sidePicture().isEmpty() && !ProgramPicture(question.sidePicture(), q.picture)) {
        q.reason = QStringLiteral("Không đọc được hình \"%1\".").arg(question.sidePicture().name);
        return q;
    }
    // Set after the last check: an early return leaves becomes at Nothing.
    q.becomes = Becomes::Choose;
    q.question = question.rtf();
    q.answer = answer.rtf();
    // The index counts from 0 but the numbered answers from 1, so index 2 becomes answer 3.
    q.right = parts.right + 1;
    return q;
}

} // namespace QuestionBank
