/*
 * Finds out what kind of bank a file holds from its content and hands it to the matching reader,
 * then sums up and words the result for display. Read decodes the bytes, asks DetectFormat and
 * always returns a Bank; when the file cannot be decoded or recognised, that Bank holds only an
 * error. CountsOf and BecomesText both tell a taken question from a left-out one by its becomes
 * value.
 */
#include "QuestionBank.h"

#include "BankReaders.h"
#include "Numbers.h"

#include <QRegularExpression>

namespace QuestionBank {

Format DetectFormat(const QByteArray &content)
{
    QString text;
    if (!DecodeText(content, text))
        return Format::Unknown;
    const QString start = text.left(4096).trimmed();
    // Leading space is trimmed, but the XML or quiz tag must then come first; a "<quiz" further
    // down does not count.
    if (start.startsWith(QLatin1String("<?xml")) || start.startsWith(QLatin1String("<quiz")))
        return Format::MoodleXml;
    static const QRegularExpression answerLine(QStringLiteral("^\\s*ANSWER\\s*:\\s*[A-Z]\\s*$"),
                                               QRegularExpression::MultilineOption
                                                   | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression choiceLine(QStringLiteral("^\\s*[A-Z][.)]\\s"), QRegularExpression::MultilineOption);
    // Aiken needs both kinds of line and is tried before GIFT, whose test is loose: a single '{'
    // in an Aiken question would otherwise make the file GIFT.
    if (answerLine.match(text).hasMatch() && choiceLine.match(text).hasMatch())
        return Format::Aiken;
    static const QRegularExpression categoryLine(QStringLiteral("^\\s*\\$CATEGORY:"), QRegularExpression::MultilineOption);
    if (text.contains(QLatin1Char('{')) || text.contains(QLatin1String("::")) || categoryLine.match(text).hasMatch())
        return Format::Gift;
    return Format::Unknown;
}

Bank Read(const QByteArray &content)
{
    QString text;
    if (!DecodeText(content, text)) {
        Bank bank;
        bank.error = QStringLiteral("Tệp không phải văn bản UTF-8 hay UTF-16.");
        return bank;
    }
    switch (DetectFormat(content)) {
    case Format::Aiken:
        return ReadAiken(text);
    case Format::Gift:
        return ReadGift(text);
    case Format::MoodleXml:
        // XML gets the raw bytes, because its parser reads the encoding from the file itself.
        return ReadMoodleXml(content);
    case Format::Unknown:
        break;
    }
    Bank bank;
    bank.error = QStringLiteral("Không nhận ra tệp: không phải Aiken, GIFT hay Moodle XML.");
    return bank;
}

BankCounts CountsOf(const Bank &bank)
{
    BankCounts n;
    for (const Question &q : bank.questions) {
        if (q.becomes == Becomes::Nothing) {
            ++n.leftOut;
        } else {
            ++n.taken;
            // The comparison adds 0 or 1, so a question with three warnings still counts once.
            n.warned += !q.warnings.isEmpty();
        }
    }
    // Warnings outside the questions add one in total, however many there are. Warned can
    // therefore exceed taken, as when no question was taken but the file has a warning.
    n.warned += bank.warnings.isEmpty() ? 0 : 1;
    return n;
}

QString Describe(const Question &q)
{
    // Number 0 means the question has no test number, as when it comes from a bank, so its name
    // stands alone.
    if (q.number == 0)
        return q.name;
    const QString number = QStringLiteral("Đề%1").arg(Numbers::SignedNumber(q.number));
    return q.name.isEmpty() ? number : number + QStringLiteral(" (") + q.name + QLatin1Char(')');
}

QString BecomesText(const Question &q)
{
    QStringList points;
    for (qint16 p : q.pairPoints)
        points << QString::number(p);
    const QString notes =
        q.warnings.isEmpty() ? QString() : QStringLiteral(" (lưu ý: %1)").arg(q.warnings.join(QLatin1String("; ")));
    switch (q.becomes) {
    case Becomes::Choose:
        return QStringLiteral("Chọn đúng 1-n: câu đúng %1, %2 điểm%3")
                   .arg(q.right)
                   .arg(q.points)
                   .arg(q.picture.isEmpty() ? QString() : QStringLiteral(", hình %1").arg(q.picture.name))
               + notes;
    case Becomes::Match34:
        return QStringLiteral("Ghép đôi 3-4: điểm các cặp %1").arg(points.join(QLatin1String(", "))) + notes;
    case Becomes::Match45:
        return QStringLiteral("Ghép đôi 4-5: điểm các cặp %1").arg(points.join(QLatin1String(", "))) + notes;
    case Becomes::Nothing:
        break;
    }
    // Reached only for Nothing, where the reason is shown and the notes are left out.
    return QStringLiteral("Không nhập: ") + q.reason;
}

} // namespace QuestionBank
