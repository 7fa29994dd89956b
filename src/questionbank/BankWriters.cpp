/*
 * Writes a list of tests as a question bank, either as GIFT text or as Moodle XML. Both writers
 * walk the list once, in order; a test that cannot be written goes to leftOut with its place and
 * the reason, and the walk goes on. For choose-correct tests the check also produces the split
 * question and answers that are then written. A category is written whenever the frame differs
 * from that of the last test written. GIFT takes only choose-correct tests and carries pictures in
 * data links, while XML stores them as files beside the text.
 */
#include "QuestionBank.h"

#include "BankRichText.h"
#include "Rtf.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>

namespace QuestionBank {

namespace {

// Moodle's category path: "/" inside a name is written "//".
QString categoryOf(const QStringList &frame)
{
    QStringList parts{QStringLiteral("$course$")};
    // Each name is a copy because replace changes it in place. A frame of "Toán" and "A/B" gives
    // "$course$/Toán/A//B", so the slash inside the name opens no new level.
    for (QString name : frame)
        parts << name.replace(QLatin1Char('/'), QLatin1String("//"));
    return parts.join(QLatin1Char('/'));
}

QString nameOf(const Question &t)
{
    return Describe(t);
}

// A test in the lists of what was left out: its frame's place under the subject, then the test.
QString placeOf(const Question &t)
{
    // The first name of the frame is dropped: "S", "T", "U" puts "T / U, " before the test. A
    // frame of one name or none adds nothing.
    return t.frame.size() > 1 ? t.frame.mid(1).join(QLatin1String(" / ")) + QStringLiteral(", ") + Describe(t)
                              : Describe(t);
}

QString plainOf(const QByteArray &rtf)
{
    return Rtf::plainText(rtf).trimmed();
}

// Why a test cannot be written at all; empty when it can.
QString leftOutReason(const Question &t, HtmlText &question, QList<HtmlText> &answers, PictureLinks links)
{
    // This check also does the split: question and answers are filled here and written later by
    // the caller, so links must be the kind its format needs. For other tests both stay untouched.
    if (t.becomes == Becomes::Choose) {
        if (!SplitChoose(t.question, links, question, answers) || answers.size() < 2)
            return QStringLiteral("câu hỏi không kết thúc bằng các câu trả lời đánh số 1, 2, ...");
        // right counts from 1. With four answers, 5 is refused and named in the message, as is 0;
        // a negative number is refused without being shown.
        if (t.right < 1 || t.right > answers.size())
            return QStringLiteral("Câu đúng%1 không phải số của một câu trả lời").arg(t.right < 0 ? QString() : QStringLiteral(" ") + QString::number(t.right));
        return {};
    }
    for (qsizetype i = 0; i < t.pictures.size(); ++i) {
        if (t.pictures[i].isEmpty())
            return QStringLiteral("thiếu Hình %1").arg(i + 1);
    }
    // A phrase of nothing but blanks counts as empty, since plainOf trims. The first gap found is
    // the one reported, numbered from 1.
    for (qsizetype i = 0; i < t.phrases.size(); ++i) {
        if (plainOf(t.phrases[i]).isEmpty())
            return QStringLiteral("Lời %1 trống").arg(i + 1);
    }
    return {};
}

// Writes a Moodle quiz piece by piece into the caller's byte array, which must outlive it. The
// constructor opens the quiz element and end() closes it. Methods leave the nesting as they found
// it, except head, which opens a question that choose or match must close.
class XmlOut {
public:
    explicit XmlOut(QByteArray *out) : w(out)
    {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("quiz"));
    }

    // A category travels as a question of its own type and holds for the questions after it, so it
    // must precede the first test of its frame.
    void category(const QStringList &frame)
    {
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        w.writeStartElement(QStringLiteral("category"));
        w.writeTextElement(QStringLiteral("text"), categoryOf(frame));
        w.writeEndElement();
        w.writeEndElement();
    }

    void text(const QString &element, const QString &html, const QList<Picture> &files, bool withFormat = true)
    {
        w.writeStartElement(element);
        if (withFormat)
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeTextElement(QStringLiteral("text"), html);
        // The files belong in the same element as the text whose @@PLUGINFILE@@ links name them.
        // The parameter hides the method, hence this->.
        this->files(files);
        w.writeEndElement();
    }

    void files(const QList<Picture> &files)
    {
        for (const Picture &f : files) {
            w.writeStartElement(QStringLiteral("file"));
            w.writeAttribute(QStringLiteral("name"), f.name);
            w.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            w.writeCharacters(QString::fromLatin1(f.bytes.toBase64()));
            w.writeEndElement();
        }
    }

    // Writes what both types share and leaves the question element open for the caller's own
    // parts. The general feedback is written even without an answer, as an empty text.
    void head(const QString &type, const Question &t, const QString &html, const QList<Picture> &files, int mark)
    {
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), type);
        w.writeStartElement(QStringLiteral("name"));
        w.writeTextElement(QStringLiteral("text"), nameOf(t));
        w.writeEndElement();
        text(QStringLiteral("questiontext"), html, files);
        HtmlText feedback = t.answer.isEmpty() ? HtmlText() : HtmlOf(t.answer, PictureLinks::PluginFile);
        text(QStringLiteral("generalfeedback"), feedback.html, feedback.files);
        w.writeTextElement(QStringLiteral("defaultgrade"), QString::number(mark));
        w.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
    }

    void choose(const Question &t, HtmlText question, const QList<HtmlText> &answers)
    {
        // A side picture needs both halves, the tag in the text and the file it points to.
        // question is passed by value, so adding to it leaves the caller's copy alone.
        if (!t.picture.isEmpty()) {
            question.html += QStringLiteral("<p>") + ImageTag(t.picture, PictureLinks::PluginFile, true)
                             + QStringLiteral("</p>");
            question.files << t.picture;
        }
        head(QStringLiteral("multichoice"), t, question.html, question.files, t.points);
        w.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        // The answers keep their numbers: the test names the right one by its number.
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        w.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("123"));
        for (qsizetype i = 0; i < answers.size(); ++i) {
            w.writeStartElement(QStringLiteral("answer"));
            // i counts from 0 and right from 1: with right 3, the answer at i 2 gets 100 and the
            // others 0.
            w.writeAttribute(QStringLiteral("fraction"), i + 1 == t.right ? QStringLiteral("100") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            w.writeTextElement(QStringLiteral("text"), answers[i].html);
            files(answers[i].files);
            w.writeStartElement(QStringLiteral("feedback"));
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            w.writeTextElement(QStringLiteral("text"), QString());
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    void match(const Question &t)
    {
        // The mark is the sum of the pairs: points 2, 3 and 1 give 6, and the comment below keeps
        // them as "2, 3, 1".
        int mark = 0;
        for (qint16 p : t.pairPoints)
            mark += p;
        head(QStringLiteral("matching"), t, QStringLiteral("<p>Ghép mỗi hình với lời đúng.</p>"), {}, mark);
        // The LMS shares the mark equally; the pairs' own points come back from here.
        QStringList points;
        for (qint16 p : t.pairPoints)
            points << QString::number(p);
        w.writeComment(QStringLiteral(" Điểm các cặp: %1 ").arg(points.join(QLatin1String(", "))));
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
        // Picture i belongs to phrase i. The phrases lead the loop because there may be more of
        // them than pictures, and each extra one is still written as a possible answer.
        for (qsizetype i = 0; i < t.phrases.size(); ++i) {
            w.writeStartElement(QStringLiteral("subquestion"));
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            if (i < t.pictures.size()) {
                w.writeTextElement(QStringLiteral("text"), QStringLiteral("<p>")
                                                               + ImageTag(t.pictures[i], PictureLinks::PluginFile, false)
                                                               + QStringLiteral("</p>"));
                files({t.pictures[i]});
            } else {
                // The phrase that belongs to no picture.
                w.writeTextElement(QStringLiteral("text"), QString());
            }
            w.writeStartElement(QStringLiteral("answer"));
            w.writeTextElement(QStringLiteral("text"), plainOf(t.phrases[i]));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // Must come after the last test; until then the byte array holds an unfinished document.
    void end()
    {
        w.writeEndElement();
        w.writeEndDocument();
    }

    QXmlStreamWriter w;
};

// GIFT's special characters are written with a backslash; a line break as "\\n",
// since a blank line ends a question.
QString giftEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is itself in the list, so "a=b\c" becomes "a\=b\\c" and reads back
        // unchanged.
        if (QStringLiteral("~=#{}:\\").contains(c))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
            continue;
        }
        // Dropping the carriage return makes a Windows line end come out as a single "\n" escape.
        if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

} // namespace

Written WriteGift(const QList<Question> &tests)
{
    Written written;
    QString out;
    QStringList frame;
    bool first = true;
    for (const Question &t : tests) {
        if (t.becomes != Becomes::Choose) {
            written.leftOut << placeOf(t) + QStringLiteral(": đề ghép đôi, GIFT không chứa hình");
            continue;
        }
        HtmlText question;
        QList<HtmlText> answers;
        const QString reason = leftOutReason(t, question, answers, PictureLinks::DataUri);
        if (!reason.isEmpty()) {
            written.leftOut << placeOf(t) + QStringLiteral(": ") + reason;
            continue;
        }
        // This stands after the checks so that a frame whose tests are all left out gets no
        // category. first is needed because an empty frame equals the initial one and would
        // otherwise get no category line.
        if (first || t.frame != frame) {
            out += QStringLiteral("$CATEGORY: %1\n\n").arg(categoryOf(t.frame));
            frame = t.frame;
            first = false;
        }
        if (!t.picture.isEmpty())
            question.html += QStringLiteral("<p>") + ImageTag(t.picture, PictureLinks::DataUri, true)
                             + QStringLiteral("</p>");
        // GIFT has no mark: the points travel in a comment that Moodle skips.
        out += QStringLiteral("// Điểm: %1\n").arg(t.points);
        // Both texts go into one arg call, so a "%2" inside the name is not taken for the place of
        // the question.
        out += QStringLiteral("::%1::[html]%2 {\n").arg(giftEscaped(nameOf(t)), giftEscaped(question.html));
        for (qsizetype i = 0; i < answers.size(); ++i)
            out += (i + 1 == t.right ? QLatin1Char('=') : QLatin1Char('~')) + giftEscaped(answers[i].html)
                   + QLatin1Char('\n');
        // In GIFT "####" starts the general feedback, which must come after the answers and before
        // the closing brace. Only html is used, since the data links already carry the pictures.
        if (!t.answer.isEmpty())
            out += QStringLiteral("####") + giftEscaped(HtmlOf(t.answer, PictureLinks::DataUri).html)
                   + QLatin1Char('\n');
        out += QStringLiteral("}\n\n");
    }
    written.content = out.toUtf8();
    return written;
}

Written WriteMoodleXml(const QList<Question> &tests)
{
    Written written;
    XmlOut out(&written.content);
    QStringList frame;
    bool first = true;
    for (const Question &t : tests) {
        HtmlText question;
        QList<HtmlText> answers;
        const QString reason = leftOutReason(t, question, answers, PictureLinks::PluginFile);
        if (!reason.isEmpty()) {
            written.leftOut << placeOf(t) + QStringLiteral(": ") + reason;
            continue;
        }
        if (first || t.frame != frame) {
            out.category(t.frame);
            frame = t.frame;
            first = false;
        }
        if (t.becomes == Becomes::Choose) {
            out.choose(t, question, answers);
            continue;
        }
        out.match(t);
        // Looks for two neighbours that differ; reaching the end means that all points are equal.
        // Points 2, 2, 3 bring a note, while the test itself is written all the same.
        if (std::adjacent_find(t.pairPoints.cbegin(), t.pairPoints.cend(), std::not_equal_to<>()) != t.pairPoints.cend())
            written.notes << placeOf(t)
                                 + QStringLiteral(": các cặp có điểm khác nhau; Moodle chia đều tổng điểm cho các cặp "
                                                  "(nhập lại vào chương trình thì điểm từng cặp vẫn như cũ).");
    }
    out.end();
    return written;
}

} // namespace QuestionBank
