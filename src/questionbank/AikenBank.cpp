#include "BankReaders.h"

#include <QRegularExpression>

namespace QuestionBank {

// Aiken, read line by line as the LMS reads it: a line that is neither a choice
// ("A) ...", "A. ..." or "A)..." with a capital letter) nor "ANSWER: X" starts a
// question, its text that one line; blank lines (and lines of one character)
// count for nothing. A question is finished only by its ANSWER line, with two
// choices or more. Whatever the LMS would refuse is left out here with its line:
// a choice or ANSWER line outside any question, a question that the next one
// starts before its ANSWER line, an answer letter that is not one of the choices.
// Every question is single-answer multiple choice of one mark.
Bank ReadAiken(const QString &text)
{
    static const QRegularExpression choice(QStringLiteral("^[A-Z][.)][ \\t]?"));
    Bank bank;
    bank.format = Format::Aiken;
    bool open = false;
    ChooseParts parts;
    int start = 0;
    const auto leftOut = [&](int line, const QString &name, const QString &reason) {
        bank.questions << LeftOutAt(QStringLiteral("Aiken"), name, line, reason);
    };
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        const QString line = lines[i].trimmed();
        // The LMS skips lines shorter than two bytes.
        if (line.isEmpty() || (line.size() == 1 && line[0].unicode() < 0x80))
            continue;
        if (choice.match(line).hasMatch()) {
            if (!open) {
                leftOut(number, FirstWords(line), QStringLiteral("câu trả lời không thuộc câu hỏi nào (chưa có câu hỏi bắt đầu)."));
                continue;
            }
            parts.answers << line.mid(2).trimmed();
            parts.answerFormats << TextFormat::Plain;
            continue;
        }
        if (line.startsWith(QLatin1String("ANSWER:"))) {
            if (!open) {
                leftOut(number, FirstWords(line), QStringLiteral("dòng ANSWER không thuộc câu hỏi nào (chưa có câu hỏi bắt đầu)."));
                continue;
            }
            open = false;
            const QString letter = line.mid(7).trimmed().left(1);
            const QString name = FirstWords(parts.question);
            if (parts.answers.size() < 2) {
                leftOut(number, name, QStringLiteral("câu hỏi cần ít nhất hai câu trả lời."));
                continue;
            }
            parts.right = letter.isEmpty() ? -1 : letter[0].unicode() - 'A';
            if (parts.right < 0 || parts.right >= parts.answers.size()) {
                leftOut(number, name,
                        QStringLiteral("câu trả lời đúng \"%1\" không phải một trong các chữ A đến %2.")
                            .arg(letter, QChar(char16_t('A' + parts.answers.size() - 1))));
                continue;
            }
            bank.questions << AtLine(ChooseTest(parts), start);
            continue;
        }
        if (open)
            leftOut(start, FirstWords(parts.question),
                    QStringLiteral("dòng %1 đã bắt đầu câu sau mà câu này chưa có dòng ANSWER.").arg(number));
        open = true;
        start = number;
        parts = ChooseParts();
        parts.bankKind = QStringLiteral("Aiken");
        parts.question = line;
    }
    if (open)
        leftOut(start, FirstWords(parts.question), QStringLiteral("hết tệp mà câu này chưa có dòng ANSWER."));
    return bank;
}

} // namespace QuestionBank
