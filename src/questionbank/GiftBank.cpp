/*
 * Reads GIFT text into questions, each one a choose-correct test or a left-out entry with its
 * reason. Escaped characters are hidden in the whole text first, so the plain searches for braces,
 * '=', '~' and '#' meet markup and not escaped text; restore brings them back once a piece has
 * been cut out. The text is then split at blank lines, and readQuestion takes name, question,
 * general feedback and answers off each block before it decides the kind.
 */
#include "BankReaders.h"

#include "BankRichText.h"
#include "Numbers.h"

#include <QRegularExpression>

namespace QuestionBank {

namespace {

// GIFT's escaped characters stand in the text as private-use characters while
// the question is taken apart, and come back as themselves afterwards.
constexpr char16_t EscapeBase = 0xE000;
// A character's position here is its code: '=' at index 1 is hidden as U+E001. hideEscapes and
// restore both depend on this order.
const QString Escapable = QStringLiteral("~=#{}:\\");
// Must stay clear of the range used by Escapable, which now ends at U+E007.
constexpr char16_t NewLine = 0xE010;

// A backslash before any other character, or at the very end of the text, is kept as it stands.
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

// The pieces are cut while escapes are still hidden, and restore runs last on what remains after
// the tag. Trimming also comes before restore, so an escaped line break at either end survives.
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
    static const QRegularExpression weight(QStringLiteral("^%(-?\\d+(?:\\.\\d+)?)%"));
    QList<Answer> answers;
    qsizetype i = 0;
    while (i < block.size()) {
        const QChar c = block[i];
        // Text before the first '=' or '~' belongs to no answer and is skipped.
        if (c != QLatin1Char('=') && c != QLatin1Char('~')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // An answer runs to the next marker, wherever that stands, so an '=' or '~' inside its
        // feedback has to be escaped.
        while (j < block.size() && block[j] != QLatin1Char('=') && block[j] != QLatin1Char('~'))
            ++j;
        QString body = block.mid(i + 1, j - i - 1);
        Answer a;
        a.weight = c == QLatin1Char('=') ? 100 : 0;
        // A written weight replaces the one implied by the marker: "~%50%half" gives weight 50 and
        // text "half", and "~wrong" keeps 0.
        if (const QRegularExpressionMatch m = weight.match(body); m.hasMatch()) {
            a.weight = m.captured(1).toDouble();
            body = body.mid(m.capturedEnd());
        }
        // The feedback of a single answer is dropped; only the general feedback is carried into
        // the test.
        const qsizetype feedback = body.indexOf(QLatin1Char('#'));
        a.text = feedback >= 0 ? body.left(feedback) : body;
        answers << a;
        i = j;
    }
    return answers;
}

Question readQuestion(const QString &block, const QString &pointsComment)
{
    QString text = block.trimmed();
    QString name;
    if (text.startsWith(QLatin1String("::"))) {
        // The search starts past the opening colons. For "::Q1::What" it finds 4, so the name is
        // "Q1" and the text goes on from index 6. Without closing colons the text is left whole.
        const qsizetype end = text.indexOf(QLatin1String("::"), 2);
        if (end > 0) {
            name = restore(text.mid(2, end - 2)).trimmed();
            text = text.mid(end + 2).trimmed();
        }
    }
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
    if (open < 0)
        return LeftOut(QStringLiteral("description"), name.isEmpty() ? FirstWords(restore(text)) : name,
                       KindReason(QStringLiteral("description")));
    const Part stem = partOf(text.left(open), TextFormat::Auto);
    if (name.isEmpty())
        name = FirstWords(PlainOf(stem.text, stem.format));
    if (close < 0)
        return LeftOut(QStringLiteral("GIFT"), name, QStringLiteral("Thiếu dấu } đóng các câu trả lời."));
    const QString after = text.mid(close + 1).trimmed();
    QString inside = text.mid(open + 1, close - open - 1);
    QString general;
    // Cut off before the kind is decided, so that markers inside the general feedback are not
    // taken for answers.
    if (const qsizetype g = inside.indexOf(QLatin1String("####")); g >= 0) {
        general = inside.mid(g + 4);
        inside = inside.left(g);
    }
    const QString trimmed = inside.trimmed();

    ChooseParts parts;
    parts.name = name;
    parts.question = stem.text;
    parts.questionFormat = stem.format;
    // Text after the closing brace means the answers stood inside the sentence: "Paris is {...} in
    // France" becomes "Paris is _____ in France".
    if (!after.isEmpty())
        parts.question += QStringLiteral(" _____ ") + partOf(after, stem.format).text;
    const Part feedback = partOf(general, stem.format);
    parts.feedback = feedback.text;
    parts.feedbackFormat = feedback.format;
    // Without a points comment the default held by ChooseParts stands.
    if (!pointsComment.isEmpty())
        parts.points = Numbers::LeadingNumber(pointsComment);

    // The dot has to match line breaks because feedback after T or F may run over several lines.
    static const QRegularExpression trueFalse(QStringLiteral("^(T|TRUE|F|FALSE)\\s*(#.*)?$"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
    if (trimmed.isEmpty())
        return LeftOut(QStringLiteral("essay"), name, KindReason(QStringLiteral("essay")));
    if (trimmed.startsWith(QLatin1Char('#')))
        return LeftOut(QStringLiteral("numerical"), name, KindReason(QStringLiteral("numerical")));
    if (const QRegularExpressionMatch m = trueFalse.match(trimmed); m.hasMatch()) {
        parts.bankKind = QStringLiteral("truefalse");
        parts.answers = {QStringLiteral("Đúng"), QStringLiteral("Sai")};
        parts.answerFormats = {TextFormat::Plain, TextFormat::Plain};
        // T and TRUE point to index 0, which is "Đúng" in the list above; F and FALSE point to
        // index 1.
        parts.right = m.captured(1).toUpper().startsWith(QLatin1Char('T')) ? 0 : 1;
        return ChooseTest(parts);
    }
    const QList<Answer> answers = answersOf(inside);
    // Has to come before the '~' test: a matching block normally has no '~' and would otherwise be
    // reported as a short answer.
    if (trimmed.startsWith(QLatin1Char('=')) && trimmed.contains(QLatin1String("->")))
        return LeftOut(QStringLiteral("matching"), name,
                       QStringLiteral("Câu ghép đôi của GIFT không có hình: đề ghép đôi ghép hình với lời."));
    // With no wrong answer offered there is nothing to choose between, so the block counts as a
    // short answer.
    if (!inside.contains(QLatin1Char('~')))
        return LeftOut(QStringLiteral("shortanswer"), name, KindReason(QStringLiteral("shortanswer")));
    parts.bankKind = QStringLiteral("multichoice");
    QList<double> weights;
    for (const Answer &a : answers) {
        const Part p = partOf(a.text, stem.format);
        parts.answers << p.text;
        parts.answerFormats << p.format;
        weights << a.weight;
    }
    QString reason;
    parts.right = RightAnswer(weights, reason);
    // Left out here so that the reason from RightAnswer is kept; ChooseTest would give its own for
    // a negative index.
    if (parts.right < 0)
        return LeftOut(parts.bankKind, name, reason);
    return ChooseTest(parts);
}

} // namespace

// The points comment is looked for in each "//" line and held until the block it belongs to is
// finished.
Bank ReadGift(const QString &text)
{
    static const QRegularExpression pointsLine(QStringLiteral("^//\\s*Điểm\\s*:\\s*(.*)$"));
    Bank bank;
    bank.format = Format::Gift;
    QString all = hideEscapes(text);
    // The pair is replaced before the lone '\r'. The other way round, each Windows line end would
    // become two line breaks and the blank line between them would end the block.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList block;
    QString points;
    // Clears points even when the block is empty, so a mark never reaches a later question. A
    // blank line between the comment and its question therefore drops the mark.
    const auto finish = [&] {
        const QString joined = block.join(QLatin1Char('\n')).trimmed();
        if (!joined.isEmpty() && !joined.startsWith(QLatin1String("$CATEGORY:")))
            bank.questions << readQuestion(joined, points);
        block.clear();
        points.clear();
    };
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("//"))) {
            if (const QRegularExpressionMatch m = pointsLine.match(t); m.hasMatch())
                points = m.captured(1);
            // A comment line does not end a block, so it may stand in the middle of a question.
            continue;
        }
        if (t.isEmpty()) {
            finish();
            continue;
        }
        block << line;
    }
    // The last block may have no blank line after it.
    finish();
    return bank;
}

} // namespace QuestionBank
