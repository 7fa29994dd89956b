/*
 * Reads a Moodle XML quiz through a DOM document and turns each question element into a test or a
 * left-out entry. partsOf collects what the kinds have in common; multichoice and truefalse add
 * their answers and finish in ChooseTest, while matching builds its Question itself from pictures
 * and phrases. Afterwards the raw bytes are searched for entities declared as external, and each
 * use becomes a warning on the question around it or on the bank. That last step works by line
 * numbers, so it needs the questions in document order with their lines set.
 */
#include "BankReaders.h"

#include "BankRichText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace QuestionBank {

namespace {

// A missing element or a missing <text> child gives an empty string, so callers need no null
// checks.
QString textOf(const QDomElement &e)
{
    return e.firstChildElement(QStringLiteral("text")).text();
}

// The files of a text element: <file name=".." path="/" encoding="base64">.
Files filesOf(const QDomElement &e)
{
    Files files;
    for (QDomElement f = e.firstChildElement(QStringLiteral("file")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("file"))) {
        const QString name = f.attribute(QStringLiteral("name"));
        QString path = f.attribute(QStringLiteral("path"), QStringLiteral("/"));
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        const QByteArray bytes = QByteArray::fromBase64(f.text().toLatin1());
        // Each file is kept under its full path and under its bare name: "a.png" in "/img" is
        // found as "/img/a.png" and as "a.png". When two folders hold the same name, the first one
        // keeps the bare key.
        files.insert(path + name, bytes);
        if (!files.contains(name))
            files.insert(name, bytes);
    }
    return files;
}

TextFormat formatOf(const QDomElement &e, TextFormat otherwise)
{
    return TextFormatNamed(e.attribute(QStringLiteral("format")), otherwise);
}

// The question's mark as the file writes it; empty (the LMS's default, 1) when it has none.
QString markOf(const QDomElement &question)
{
    return question.firstChildElement(QStringLiteral("defaultgrade")).text().trimmed();
}

// The pair points our export writes beside a matching question's mark, in a
// comment the LMS skips: "Điểm các cặp: 1, 2, 1".
QList<qint16> writtenPairPoints(const QDomElement &question)
{
    static const QString head = QStringLiteral("Điểm các cặp:");
    for (QDomNode n = question.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isComment())
            continue;
        const QString t = n.nodeValue().trimmed();
        if (!t.startsWith(head))
            continue;
        // The first comment with this heading decides. One entry that is not a number from 0 to
        // 32767 discards the whole list, and MatchingMarks then splits the mark evenly.
        QList<qint16> points;
        for (const QString &p : t.mid(head.size()).split(QLatin1Char(','))) {
            bool ok = false;
            const int v = p.trimmed().toInt(&ok);
            if (!ok || v < 0 || v > std::numeric_limits<qint16>::max())
                return {};
            points << qint16(v);
        }
        return points;
    }
    return {};
}

// Leaves the answers and the right index to the caller, since each kind finds them in its own way.
ChooseParts partsOf(const QDomElement &question, const QString &kind)
{
    ChooseParts parts;
    parts.bankKind = kind;
    parts.name = textOf(question.firstChildElement(QStringLiteral("name")));
    const QDomElement text = question.firstChildElement(QStringLiteral("questiontext"));
    parts.question = textOf(text);
    parts.questionFormat = formatOf(text, TextFormat::Html);
    parts.questionFiles = filesOf(text);
    const QDomElement feedback = question.firstChildElement(QStringLiteral("generalfeedback"));
    parts.feedback = textOf(feedback);
    // Feedback that names no format of its own follows the question's.
    parts.feedbackFormat = formatOf(feedback, parts.questionFormat);
    parts.feedbackFiles = filesOf(feedback);
    parts.mark = markOf(question);
    return parts;
}

// Gives left-out and matching questions, which never reach ChooseTest, the same fallback name that
// ChooseTest would make.
QString nameOf(const ChooseParts &parts)
{
    const QString name = parts.name.trimmed();
    return name.isEmpty() ? FirstWords(PlainOf(parts.question, parts.questionFormat)) : name;
}

// Direct children only: an element of the same tag deeper down is not collected.
QList<QDomElement> children(const QDomElement &e, const QString &tag)
{
    QList<QDomElement> list;
    for (QDomElement c = e.firstChildElement(tag); !c.isNull(); c = c.nextSiblingElement(tag))
        list << c;
    return list;
}

bool isTrue(const QDomElement &e)
{
    const QString t = e.text().trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1");
}

Question multichoice(const QDomElement &question)
{
    ChooseParts parts = partsOf(question, QStringLiteral("multichoice"));
    const QDomElement single = question.firstChildElement(QStringLiteral("single"));
    // Without a <single> element the question goes on, and the weights decide whether it has one
    // right answer.
    if (!single.isNull() && !isTrue(single))
        return LeftOut(parts.bankKind, nameOf(parts),
                       QStringLiteral("Câu nhiều câu trả lời đúng: đề chọn đúng chỉ có một câu đúng."));
    QList<double> weights;
    for (const QDomElement &a : children(question, QStringLiteral("answer"))) {
        parts.answers << textOf(a);
        parts.answerFormats << formatOf(a, TextFormat::Html);
        // ChooseTest puts the answers into the question's rich text and looks only in
        // questionFiles, so these are merged into it below; a key already there is not replaced.
        parts.answerFiles << filesOf(a);
        // An answer without a fraction counts as wrong.
        weights << a.attribute(QStringLiteral("fraction"), QStringLiteral("0")).toDouble();
    }
    QString reason;
    parts.right = RightAnswer(weights, reason);
    // With fewer than two answers the question still goes to ChooseTest, which refuses it for that
    // and so gives the more useful reason.
    if (parts.right < 0 && parts.answers.size() >= 2)
        return LeftOut(parts.bankKind, nameOf(parts), reason);
    // Each answer's pictures are its own files.
    for (qsizetype i = 0; i < parts.answerFiles.size(); ++i)
        for (auto it = parts.answerFiles[i].cbegin(); it != parts.answerFiles[i].cend(); ++it)
            if (!parts.questionFiles.contains(it.key()))
                parts.questionFiles.insert(it.key(), it.value());
    return ChooseTest(parts);
}

Question truefalse(const QDomElement &question)
{
    ChooseParts parts = partsOf(question, QStringLiteral("truefalse"));
    parts.answers = {QStringLiteral("Đúng"), QStringLiteral("Sai")};
    parts.answerFormats = {TextFormat::Plain, TextFormat::Plain};
    // The order of the answers in the file does not matter: the one worth 100 is found and its
    // text tells which of the two fixed answers is right.
    for (const QDomElement &a : children(question, QStringLiteral("answer"))) {
        if (a.attribute(QStringLiteral("fraction")).toDouble() == 100)
            parts.right = textOf(a).trimmed().toLower() == QLatin1String("true") ? 0 : 1;
    }
    return ChooseTest(parts);
}

// A matching question fits when 3 (or 4) of its sub-questions are a picture
// each and it has 4 (or 5) answers, the distractors (sub-questions without
// text) included.
Question matching(const QDomElement &question)
{
    const ChooseParts parts = partsOf(question, QStringLiteral("matching"));
    // becomes stays Nothing until the checks are passed, so each early return with a reason gives
    // a left-out question.
    Question q;
    q.bankKind = parts.bankKind;
    q.name = nameOf(parts);
    QList<Picture> pictures;
    QList<QByteArray> pairPhrases, otherPhrases;
    int withText = 0;
    for (const QDomElement &sub : children(question, QStringLiteral("subquestion"))) {
        const QString text = textOf(sub);
        RichTextBuilder phrase;
        phrase.add(textOf(sub.firstChildElement(QStringLiteral("answer"))), TextFormat::Plain);
        RichTextBuilder picture(filesOf(sub), true);
        // The picture stands for the sub-question: mark it so that the builder hands it over.
        QString marked = text;
        marked.replace(QLatin1String("<img "), QStringLiteral("<img class=\"%1\" ").arg(QLatin1String(SidePictureClass)),
                       Qt::CaseInsensitive);
        picture.add(marked, formatOf(sub, TextFormat::Html));
        // A distractor has a phrase but no picture. It is kept apart so that the phrases of the
        // pairs can come first in the result.
        if (text.trimmed().isEmpty()) {
            otherPhrases << phrase.rtf();
            continue;
        }
        ++withText;
        if (!picture.error().isEmpty()) {
            q.reason = picture.error();
            return q;
        }
        Picture kept;
        // The sub-question must have a picture, hold no words beside it, and the picture must be
        // one ProgramPicture can turn into kept.
        if (picture.sidePicture().isEmpty() || !picture.plainText().trimmed().isEmpty()
            || !ProgramPicture(picture.sidePicture(), kept)) {
            q.reason = QStringLiteral("Câu hỏi con \"%1\" không phải một hình: đề ghép đôi ghép hình với lời.")
                           .arg(FirstWords(picture.plainText()));
            return q;
        }
        pictures << kept;
        pairPhrases << phrase.rtf();
    }
    const qsizetype answers = pairPhrases.size() + otherPhrases.size();
    // Exactly one phrase must be left over: 3 pictures with 1 distractor make 4 answers and fit,
    // while 3 pictures with 2 distractors make 5 and are refused.
    if (!((withText == 3 && answers == 4) || (withText == 4 && answers == 5))) {
        q.reason = QStringLiteral("Câu ghép đôi có %1 hình và %2 câu trả lời: chỉ nhận 3 hình với 4 lời hoặc 4 hình "
                                  "với 5 lời.")
                       .arg(withText)
                       .arg(answers);
        return q;
    }
    // The mark is shared by the pairs in whole points.
    const Marks marks = MatchingMarks(parts.mark, withText, writtenPairPoints(question));
    if (!marks.refusal.isEmpty()) {
        q.reason = marks.refusal.left(1).toUpper() + marks.refusal.mid(1);
        return q;
    }
    if (!marks.warning.isEmpty())
        q.warnings << marks.warning;
    // The lists run in step: entry i of pairPoints, of pictures and of phrases belongs to the same
    // pair, and the distractor's phrase comes after them. Sorting one list alone would break the
    // pairs.
    q.pairPoints = marks.points;
    q.becomes = withText == 3 ? Becomes::Match34 : Becomes::Match45;
    q.pictures = pictures;
    q.phrases = pairPhrases + otherPhrases;
    return q;
}

// Entities the file declares as other files (<!ENTITY name SYSTEM "...">): they
// are never read, so where the file uses one its text has a gap.
struct Gap {
    int line;
    QString entity;
};
QList<Gap> externalEntityUses(const QByteArray &content)
{
    // Works in two passes: the XML reader finds which entities are declared as external, then a
    // plain text search finds the lines that use them, which the parsed document no longer shows.
    QStringList names;
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType t = reader.readNext();
        if (t == QXmlStreamReader::DTD) {
            // A system or public identifier marks an entity that lives in another file; one with
            // its value written in place has neither and leaves no gap.
            for (const QXmlStreamEntityDeclaration &e : reader.entityDeclarations())
                if (!e.systemId().isEmpty() || !e.publicId().isEmpty())
                    names << e.name().toString();
            break;
        }
        // A DTD can stand only before the root element, so the first start tag ends the search.
        if (t == QXmlStreamReader::StartElement)
            break;
    }
    QList<Gap> gaps;
    if (names.isEmpty())
        return gaps;
    QString text;
    DecodeText(content, text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // One gap per line and entity: an entity used twice on a line is reported once, two different
    // ones on a line are reported separately.
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (const QString &name : names)
            if (lines[i].contains(QLatin1Char('&') + name + QLatin1Char(';')))
                gaps << Gap{int(i) + 1, name};
    return gaps;
}

} // namespace

Bank ReadMoodleXml(const QByteArray &content)
{
    Bank bank;
    bank.format = Format::MoodleXml;
    QDomDocument document;
    QString message;
    int line = 0;
    // Broken XML gives no questions at all, only the parser's message and the line it stopped at.
    if (!document.setContent(content, &message, &line)) {
        bank.error = QStringLiteral("Tệp XML hỏng (dòng %1): %2").arg(line).arg(message);
        return bank;
    }
    const QDomElement quiz = document.documentElement();
    if (quiz.tagName() != QLatin1String("quiz")) {
        bank.error = QStringLiteral("Tệp XML không phải ngân hàng câu hỏi Moodle (không có thẻ <quiz>).");
        return bank;
    }
    QList<int> starts; // the line each question's element starts on, and the next one's
    for (const QDomElement &question : children(quiz, QStringLiteral("question"))) {
        const QString type = question.attribute(QStringLiteral("type"));
        // Recorded before categories are skipped. A category's line is needed later to mark where
        // the question before it ends.
        starts << question.lineNumber();
        if (type == QLatin1String("category"))
            continue;
        Question q;
        if (type == QLatin1String("multichoice"))
            q = multichoice(question);
        else if (type == QLatin1String("truefalse"))
            q = truefalse(question);
        else if (type == QLatin1String("matching"))
            q = matching(question);
        else
            q = LeftOut(type, nameOf(partsOf(question, type)), KindReason(type));
        bank.questions << AtLine(q, question.lineNumber());
    }
    // Every gap an entity left is named with the question it is in.
    for (const Gap &gap : externalEntityUses(content)) {
        const QString warning =
            QStringLiteral("dòng %1: thực thể &%2; trỏ tới một tệp khác, không được đọc; chỗ ấy để trống")
                .arg(gap.line)
                .arg(gap.entity);
        // Ends as the last question that starts on or before the gap's line. The pointer stays
        // valid because no question is added to the list from here on.
        Question *in = nullptr;
        for (Question &q : bank.questions)
            if (q.line > 0 && q.line <= gap.line)
                in = &q;
        const auto next = std::upper_bound(starts.cbegin(), starts.cend(), in ? in->line : 0);
        if (in && (next == starts.cend() || gap.line < *next))
            in->warnings << warning;
        else
            bank.warnings << warning.left(1).toUpper() + warning.mid(1);
    }
    return bank;
}

} // namespace QuestionBank
