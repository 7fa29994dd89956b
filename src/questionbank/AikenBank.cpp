/*
 * Reads the text line by line, gathering question lines, choice letters and answers until an
 * ANSWER line closes the question. That line either hands the gathered parts to ChooseTest or
 * records a left-out question with its reason, and then all gathered state is cleared. Blank lines
 * are skipped, so they never separate questions; only ANSWER does. Choice letters and answers grow
 * together, so a letter's index is also its answer's index.
 */
#include "BankReaders.h"

#include <QRegularExpression>

namespace QuestionBank {

// Aiken: the question (one line or more), its choices one a line ("A) ..." or
// "A. ..."), then "ANSWER: B". Every question is single-answer multiple choice
// of one mark.
Bank ReadAiken(const QString &text)
{
    static const QRegularExpression choice(QStringLiteral("^([A-Z])[.)]\\s+(.*)$"));
    static const QRegularExpression answerLine(QStringLiteral("^ANSWER\\s*:\\s*(\\S*)\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    Bank bank;
    bank.format = Format::Aiken;
    QStringList question;
    QStringList letters;
    ChooseParts parts;
    QString broken;
    const auto reset = [&] {
        question.clear();
        letters.clear();
        parts = ChooseParts();
        broken.clear();
    };
    const auto leftOut = [&](const QString &reason) {
        bank.questions << LeftOut(QStringLiteral("Aiken"), FirstWords(question.join(QLatin1Char(' '))), reason);
    };
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &raw : all.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (const QRegularExpressionMatch m = answerLine.match(line); m.hasMatch()) {
            if (question.isEmpty()) {
                leftOut(QStringLiteral("Dòng \"%1\" không có câu hỏi đứng trước.").arg(line));
            } else if (!broken.isEmpty()) {
                leftOut(broken);
            } else {
                parts.bankKind = QStringLiteral("Aiken");
                parts.question = question.join(QLatin1Char('\n'));
                // The letter's place among the choices is the right answer's index, -1 when
                // absent: with A, B, C read, "answer: b" gives 1.
                parts.right = int(letters.indexOf(m.captured(1).toUpper()));
                if (parts.right < 0 && letters.size() >= 2) {
                    leftOut(QStringLiteral("Câu trả lời đúng \"%1\" không có trong các câu trả lời.").arg(m.captured(1)));
                } else {
                    for (qsizetype i = 0; i < parts.answers.size(); ++i)
                        parts.answerFormats << TextFormat::Plain;
                    bank.questions << ChooseTest(parts);
                }
            }
            reset();
            continue;
        }
        // A line shaped like a choice before any question text falls through and becomes question
        // text.
        if (const QRegularExpressionMatch m = choice.match(line); m.hasMatch() && !question.isEmpty()) {
            letters << m.captured(1);
            parts.answers << m.captured(2).trimmed();
            continue;
        }
        // Once a choice was read, a stray line spoils the whole question. Only the first such line
        // is kept as the reason, reported when ANSWER comes.
        if (!letters.isEmpty()) {
            if (broken.isEmpty())
                broken = QStringLiteral("Dòng \"%1\" đứng sau các câu trả lời mà không phải câu trả lời hay ANSWER.")
                             .arg(FirstWords(line));
            continue;
        }
        question << line;
    }
    // Lines still gathered at the end of the text never met their ANSWER line.
    if (!question.isEmpty())
        leftOut(QStringLiteral("Thiếu dòng ANSWER."));
    return bank;
}

} // namespace QuestionBank
