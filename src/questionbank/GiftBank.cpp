/*
 * Reads GIFT text line by line into blocks parted by blank lines and turns each block into a
 * question or a left-out entry with its reason. Escapes are hidden over the whole text first, so
 * the later searches for braces, '=', '~' and '#' meet only real markup; restore brings the
 * characters back once a piece has been cut out. ReadGift keeps the file line of each block line
 * beside the block, and readQuestion uses those to say where a fault stands. Multiple choice and
 * true/false go on to ChooseTest; the other kinds are left out.
 */
#include "BankReaders.h"

#include "BankRichText.h"

#include <QRegularExpression>

namespace QuestionBank {

namespace {

// GIFT's escaped characters stand in the text as private-use characters while
// the question is taken apart, and come back as themselves afterwards.
constexpr char16_t EscapeBase = 0xE000;
// A character's position here is its code: '=' at index 1 is hidden as 0xE001 and restore reads it
// back by the same index. Reordering is harmless, but the string must stay shorter than 16
// characters or its codes would run into NewLine.
const QString Escapable = QStringLiteral("~=#{}:\\");
constexpr char16_t NewLine = 0xE010;

// A backslash before a character that is neither in Escapable nor 'n' stays as ordinary text, and
// so does one at the very end.
QString hideEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            const qsizetype k = Escapable.indexOf(next);
            if (k >= 0) {
                out += QChar(char16_t(EscapeBase + k));
                ++i;
                continue;
            }
            if (next == QLatin1Char('n')) {
                out += QChar(NewLine);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Call it only on a piece already cut out of the block: a restored '}' or '=' could no longer be
// told from markup.
QString restore(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= EscapeBase && u < EscapeBase + Escapable.size())
            c = Escapable[u - EscapeBase];
        else if (u == NewLine)
            c = QLatin1Char('\n');
    }
    return out;
}

// A text that may open with its own format tag ("[html]..."), else in the given one.
struct Part {
    QString text;
    TextFormat format;
};

// Trimming comes before restoring, so a line break written as an escape at either end of the text
// survives.
Part partOf(const QString &raw, TextFormat otherwise)
{
    static const QRegularExpression tag(QStringLiteral("^\\s*\\[(html|moodle|plain|markdown)\\]"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tag.match(raw);
    if (m.hasMatch())
        return {restore(raw.mid(m.capturedEnd()).trimmed()), TextFormatNamed(m.captured(1), otherwise)};
    return {restore(raw.trimmed()), otherwise};
}

struct Answer {
    QString text;
    double weight = 0;
};

// "=right ~wrong ~%50%half" with each answer's feedback after '#'.
QList<Answer> answersOf(const QString &block)
{
    // Matches only at the very start of an answer and allows a sign and decimals, as in "%-50%" or
    // "%33.333%".
    static const QRegularExpression weight(QStringLiteral("^%(-?\\d+(?:\\.\\d+)?)%"));
    QList<Answer> answers;
    qsizetype i = 0;
    // Anything before the first '=' or '~' is skipped, as it belongs to no answer.
    while (i < block.size()) {
        const QChar c = block[i];
        if (c != QLatin1Char('=') && c != QLatin1Char('~')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < block.size() && block[j] != QLatin1Char('=') && block[j] != QLatin1Char('~'))
            ++j;
        QString body = block.mid(i + 1, j - i - 1);
        Answer a;
        // The sign gives the default weight and an explicit percentage replaces it:
        // "~%50%half#almost" becomes weight 50 with the text "half".
        a.weight = c == QLatin1Char('=') ? 100 : 0;
        if (const QRegularExpressionMatch m = weight.match(body); m.hasMatch()) {
            a.weight = m.captured(1).toDouble();
            body = body.mid(m.capturedEnd());
        }
        // The feedback of a single answer is dropped; only the question's general feedback is
        // carried on.
        const qsizetype feedback = body.indexOf(QLatin1Char('#'));
        a.text = feedback >= 0 ? body.left(feedback) : body;
        answers << a;
        i = j;
    }
    return answers;
}

// Where a block's characters stand in the file: the line of each of its lines.
struct BlockLines {
    QList<int> numbers;
    int at(const QString &block, qsizetype position) const
    {
        // Counting line breaks before the position gives an index into numbers, not a file line.
        // With a comment line between two block lines numbers may be {5, 7}, so a position on the
        // second line gives 7.
        const qsizetype line = block.left(position).count(QLatin1Char('\n'));
        return numbers.value(line, numbers.isEmpty() ? 0 : numbers.last());
    }
};

// One question of GIFT, its kind found as the LMS finds it: no braces a
// description, empty braces an essay, '#' first a numerical question, a '~' among
// the answers multiple choice, '=' with "->" matching, T/TRUE/F/FALSE (capitals)
// true/false, anything else short answer.
Question readQuestion(const QString &block, const BlockLines &lines, const QString &pointsComment)
{
    const int first = lines.numbers.value(0);
    QString text = block;
    qsizetype base = 0; // where `text` starts in the block
    QString name;
    if (text.startsWith(QLatin1String("::"))) {
        const qsizetype end = text.indexOf(QLatin1String("::"), 2);
        // Without a closing "::" the opening one stays in the text, and the name is made from the
        // first words instead.
        if (end > 0) {
            name = restore(text.mid(2, end - 2)).trimmed();
            base = end + 2;
            // base moves past the skipped spaces too, so that base plus a position in text is
            // still a position in block, as lines.at expects.
            while (base < text.size() && text[base].isSpace())
                ++base;
            text = text.mid(base);
        }
    }
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (open < 0 && close < 0)
        return LeftOutAt(QStringLiteral("description"), name.isEmpty() ? FirstWords(restore(text)) : name, first,
                         KindReason(QStringLiteral("description")));
    // Cut at whichever brace exists, so that even a question refused for a missing brace can be
    // named by its first words.
    const Part stem = partOf(text.left(open >= 0 ? open : close), TextFormat::Auto);
    if (name.isEmpty())
        name = FirstWords(PlainOf(stem.text, stem.format));
    if (open < 0)
        return LeftOutAt(QStringLiteral("GIFT"), name, lines.at(block, base + close),
                         QStringLiteral("có dấu } mà thiếu dấu { mở các câu trả lời."));
    if (close < 0)
        return LeftOutAt(QStringLiteral("GIFT"), name, lines.at(block, base + open),
                         QStringLiteral("thiếu dấu } đóng các câu trả lời."));
    if (close < open)
        return LeftOutAt(QStringLiteral("GIFT"), name, lines.at(block, base + close),
                         QStringLiteral("dấu } đứng trước dấu { mở các câu trả lời."));
    // Another brace after the answers: two questions with no blank line between
    // them (or two blanks in one question, which GIFT has not). The LMS would glue
    // them into one question; they are refused, so that nothing is glued.
    const qsizetype again = [&] {
        const qsizetype o = text.indexOf(QLatin1Char('{'), close + 1);
        const qsizetype c = text.indexOf(QLatin1Char('}'), close + 1);
        return o < 0 ? c : (c < 0 ? o : std::min(o, c));
    }();
    if (again >= 0)
        return LeftOutAt(QStringLiteral("GIFT"), name, lines.at(block, base + again),
                         QStringLiteral("thêm một khối câu trả lời sau khối đầu (dòng %1): hai câu hỏi không có dòng "
                                        "trống ngăn cách, hoặc một câu có hai chỗ trống, điều GIFT không có.")
                             .arg(lines.at(block, base + close)));
    const QString after = text.mid(close + 1).trimmed();
    QString inside = text.mid(open + 1, close - open - 1);
    QString general;
    // Cut off before the answers are read, since a '~' or '=' inside the general feedback would
    // otherwise start another answer.
    if (const qsizetype g = inside.lastIndexOf(QLatin1String("####")); g >= 0) {
        general = inside.mid(g + 4);
        inside = inside.left(g);
    }
    const QString trimmed = inside.trimmed();

    ChooseParts parts;
    parts.name = name;
    parts.question = stem.text;
    parts.questionFormat = stem.format;
    // Text after the braces makes the answers a gap in the sentence: "Sông {=A ~B} dài" becomes
    // "Sông _____ dài".
    if (!after.isEmpty())
        parts.question += QStringLiteral(" _____ ") + partOf(after, stem.format).text;
    const Part feedback = partOf(general, stem.format);
    parts.feedback = feedback.text;
    parts.feedbackFormat = feedback.format;
    parts.mark = pointsComment;

    const auto kindLeftOut = [&](const QString &kind, const QString &reason) {
        return LeftOutAt(kind, name, first, reason);
    };
    // The order of these tests decides the kind. General feedback is already gone, so braces that
    // hold nothing else count as an essay.
    if (trimmed.isEmpty())
        return kindLeftOut(QStringLiteral("essay"), KindReason(QStringLiteral("essay")));
    if (trimmed.startsWith(QLatin1Char('#')))
        return kindLeftOut(QStringLiteral("numerical"), KindReason(QStringLiteral("numerical")));
    // With no '~' the block cannot be multiple choice, even when it has several '=' answers; those
    // end up as matching or short answer.
    if (!trimmed.contains(QLatin1Char('~'))) {
        if (trimmed.contains(QLatin1Char('=')) && trimmed.contains(QLatin1String("->")))
            return kindLeftOut(QStringLiteral("matching"),
                               QStringLiteral("Câu ghép đôi của GIFT không có hình: đề ghép đôi ghép hình với lời."));
        // Only what stands before the first '#' is compared, so "TRUE#sai rồi" is still read as
        // true/false.
        const QString answer = trimmed.section(QLatin1Char('#'), 0, 0).trimmed();
        static const QStringList trueFalse{QStringLiteral("T"), QStringLiteral("TRUE"), QStringLiteral("F"),
                                           QStringLiteral("FALSE")};
        if (!trueFalse.contains(answer))
            return kindLeftOut(QStringLiteral("shortanswer"), KindReason(QStringLiteral("shortanswer")));
        parts.bankKind = QStringLiteral("truefalse");
        parts.answers = {QStringLiteral("Đúng"), QStringLiteral("Sai")};
        parts.answerFormats = {TextFormat::Plain, TextFormat::Plain};
        // The index follows the fixed order of the two answers above: 0 is "Đúng", 1 is "Sai".
        parts.right = answer.startsWith(QLatin1Char('T')) ? 0 : 1;
        return AtLine(ChooseTest(parts), first);
    }
    parts.bankKind = QStringLiteral("multichoice");
    QList<double> weights;
    for (const Answer &a : answersOf(inside)) {
        const Part p = partOf(a.text, stem.format);
        parts.answers << p.text;
        parts.answerFormats << p.format;
        weights << a.weight;
    }
    QString reason;
    parts.right = RightAnswer(weights, reason);
    // Leaves here with the exact reason from RightAnswer; ChooseTest would only report that no
    // answer is right.
    if (parts.right < 0)
        return kindLeftOut(parts.bankKind, reason);
    return AtLine(ChooseTest(parts), first);
}

} // namespace

Bank ReadGift(const QString &text)
{
    static const QRegularExpression pointsLine(QStringLiteral("^//\\s*Điểm\\s*:\\s*(.*)$"));
    Bank bank;
    bank.format = Format::Gift;
    // Has to come before any splitting: an escaped line break then stays inside its line and an
    // escaped brace opens nothing.
    QString all = hideEscapes(text);
    // "\r\n" goes first. Replacing a lone '\r' first would double each line break of such a file,
    // and the blank lines would part every line from the next.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList block;
    BlockLines lines;
    QString points;
    const auto finish = [&] {
        const QString joined = block.join(QLatin1Char('\n'));
        // Several blank lines in a row, or a block of comments alone, give an empty text and add
        // no question.
        if (!joined.trimmed().isEmpty() && !joined.trimmed().startsWith(QLatin1String("$CATEGORY:")))
            bank.questions << readQuestion(joined, lines, points);
        // All three belong to one question: numbers must stay in step with block, and a mark must
        // not pass to the next question.
        block.clear();
        lines.numbers.clear();
        points.clear();
    };
    // Questions are parted by blank lines; a comment line parts nothing.
    const QStringList fileLines = all.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < fileLines.size(); ++i) {
        const QString t = fileLines[i].trimmed();
        if (t.startsWith(QLatin1String("//"))) {
            // The mark counts for the block it stands in or directly above; a blank line in
            // between drops it. With two such lines the later one holds.
            if (const QRegularExpressionMatch m = pointsLine.match(t); m.hasMatch())
                points = m.captured(1);
            continue;
        }
        if (t.isEmpty()) {
            finish();
            continue;
        }
        block << t;
        lines.numbers << int(i) + 1;
    }
    // The last question may end with the file instead of a blank line.
    finish();
    return bank;
}

} // namespace QuestionBank
