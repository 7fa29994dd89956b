/*
 * Converts between the HTML-like texts of question banks and the program's RTF, using a
 * QTextDocument as the middle form. Inwards, RichTextBuilder turns each text into HTML, swaps its
 * picture links for document resources, appends it, and writes the whole document as RTF at the
 * end. Outwards, HtmlOf and SplitChoose read RTF into a document and cut ranges of it into cleaned
 * HTML, with the pictures gathered as files beside the text. Picture failures inwards do not stop
 * the work: the tag is dropped and the first error is kept in the builder.
 */
#include "BankRichText.h"

#include "Fonts.h"
#include "Rtf.h"
#include "RtfPicture.h"
#include "Tcvn3.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>

namespace QuestionBank {

namespace {

const QRegularExpression &imageTag()
{
    static const QRegularExpression re(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString unescapeHtml(QString s)
{
    // The ampersand comes last: done first, "&amp;lt;" would turn into "&lt;" and then into "<",
    // one level of escaping too many.
    return s.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The value of an attribute of a tag, and where it stands (start, length) in it.
QString attribute(const QString &tag, const QString &name, qsizetype *start = nullptr, qsizetype *length = nullptr)
{
    // Three groups for the three ways to write a value: in double quotes, in single quotes, or
    // bare up to a blank or ">".
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return {};
    for (int i = 1; i <= 3; ++i) {
        // The captured start, not the text, tells which group took part, so an empty value such as
        // src="" is still found, with length 0.
        if (m.capturedStart(i) >= 0) {
            if (start)
                *start = m.capturedStart(i);
            if (length)
                *length = m.capturedLength(i);
            return unescapeHtml(m.captured(i));
        }
    }
    return {};
}

// The part of a whole HTML document between its body tags.
QString bodyOf(const QString &html)
{
    static const QRegularExpression bodyStart(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString body = html;
    const QRegularExpressionMatch m = bodyStart.match(body);
    if (m.hasMatch()) {
        body = body.mid(m.capturedEnd());
        const qsizetype end = body.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
        if (end >= 0)
            body.truncate(end);
    }
    body.remove(QLatin1String("<!--StartFragment-->")).remove(QLatin1String("<!--EndFragment-->"));
    // Without the document's own style sheet a tab would read back as a blank.
    body.replace(QLatin1Char('\t'), QLatin1String("<span style=\"white-space:pre\">&#9;</span>"));
    return body.trimmed();
}

QString htmlOf(const QString &text, TextFormat format)
{
    QString t = text;
    // Line ends become a single "\n" first, so that a Windows line break gives one <br> and leaves
    // no carriage return behind.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    switch (format) {
    case TextFormat::Html:
        return StrayAnglesAsText(t);
    case TextFormat::Auto:
        return StrayAnglesAsText(t).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    case TextFormat::Plain:
        return t.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    case TextFormat::Markdown: {
        // Qt parses the Markdown into a throwaway document; its toHtml gives a whole page, from
        // which bodyOf keeps the inside.
        QTextDocument scratch;
        scratch.setMarkdown(t);
        return bodyOf(scratch.toHtml());
    }
    }
    return t;
}

// An answer's HTML without the one paragraph around it, to follow its number.
QString inline_(const QString &html)
{
    static const QRegularExpression onePara(QStringLiteral("^\\s*<p\\b[^>]*>(.*)</p>\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = onePara.match(html);
    // The pattern is greedy, so "<p>a</p><p>b</p>" also matches and captures "a</p><p>b". The
    // inner "<p" shows that there was more than one paragraph, and the HTML is then returned
    // unchanged.
    if (m.hasMatch() && !m.captured(1).contains(QLatin1String("<p"), Qt::CaseInsensitive))
        return m.captured(1);
    return html;
}

// Tells the format from the content, not from the file name; empty when Qt has no reader for these
// bytes.
QByteArray formatOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.format().toLower() : QByteArray();
}

// A file name that is safe in the program folder and storable in a row: no
// folder part, no character the file system or TCVN3 cannot hold.
QString safeName(const QString &name, const QString &suffix)
{
    QString base = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    base = QFileInfo(base).completeBaseName();
    // Composing comes before the loop because encodeChar looks at one character at a time: a
    // letter stored as base plus combining mark must be a single character by then.
    base = Tcvn3::composed(base);
    for (QChar &c : base) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*%").contains(c) || Tcvn3::encodeChar(c.unicode()) < 0)
            c = QLatin1Char('_');
    }
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("hinh");
    // The suffix comes from the caller, so it follows the real content: "img/a?b.jpg" with suffix
    // "png" becomes "a_b.png". The cut to 100 characters applies to the base name alone.
    return base.left(100) + QLatin1Char('.') + suffix;
}

QString mimeOf(const QByteArray &bytes)
{
    const QByteArray format = formatOf(bytes);
    return QStringLiteral("image/") + QString::fromLatin1(format.isEmpty() ? QByteArray("png") : format);
}

// A data URI carries the bytes in the link itself. The other form carries only the percent-encoded
// name, so the picture's bytes must travel separately as a file of that name.
QString pictureLink(const Picture &p, PictureLinks links)
{
    if (links == PictureLinks::DataUri)
        return QStringLiteral("data:%1;base64,%2").arg(mimeOf(p.bytes), QString::fromLatin1(p.bytes.toBase64()));
    return QStringLiteral("@@PLUGINFILE@@/") + QString::fromUtf8(QUrl::toPercentEncoding(p.name));
}

// A font-family value with the old 8-bit TCVN3 fonts replaced by the Unicode
// fonts that stand for them (a browser that still has .VnTime would draw à, á,
// â ... as other letters), and a generic family after them.
QString unicodeFamilies(const QString &value)
{
    // Built once, on first use, with lower-case keys; the lookup below lowers the family too, so
    // the case of a font name does not matter.
    static const QHash<QString, QStringList> substitutes = [] {
        QHash<QString, QStringList> table;
        for (const auto &[family, by] : FontSubstitutionTable()) {
            QStringList names = by;
            const QString first = by.value(0);
            names << (first.contains(QLatin1String("Mono")) ? QStringLiteral("monospace")
                      : first.contains(QLatin1String("Sans")) ? QStringLiteral("sans-serif")
                                                               : QStringLiteral("serif"));
            table.insert(family.toLower(), names);
        }
        return table;
    }();
    QStringList out;
    for (QString family : value.split(QLatin1Char(','))) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.startsWith(QLatin1Char('\'')) || family.startsWith(QLatin1Char('"'))))
            family = family.mid(1, family.size() - 2);
        QStringList names{family};
        // A .Vn family absent from the table falls back to serif alone: "'.VnFoo', Arial" would
        // give "serif,Arial". Other families pass through as they are.
        if (family.startsWith(QLatin1String(".Vn"), Qt::CaseInsensitive))
            names = substitutes.value(family.toLower(), {QStringLiteral("serif")});
        for (const QString &n : names) {
            // Single quotes, because the value goes back inside a style attribute delimited by
            // double quotes.
            const QString quoted = n.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + n + QLatin1Char('\'') : n;
            if (!n.isEmpty() && !out.contains(quoted))
                out << quoted;
        }
    }
    return out.join(QLatin1Char(','));
}

// Qt's HTML in the standard form a browser and the LMS read: the style
// declarations Qt alone knows (-qt-...) left out, fonts named as Unicode fonts.
QString standardHtml(const QString &html)
{
    // Rebuilds each style attribute from the declarations worth keeping: style=" margin-top:0px;
    // -qt-block-indent:0;" becomes style="margin-top:0px". An attribute with nothing left is
    // dropped entirely, and the text between matches is copied as it stands.
    static const QRegularExpression style(QStringLiteral("\\bstyle=\"([^\"]*)\""));
    QString out;
    qsizetype done = 0;
    auto it = style.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QStringList kept;
        for (const QString &declaration : m.captured(1).split(QLatin1Char(';'))) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed().toLower();
            QString value = declaration.mid(colon + 1).trimmed();
            if (property.startsWith(QLatin1String("-qt-")) || value.isEmpty())
                continue;
            if (property == QLatin1String("font-family"))
                value = unicodeFamilies(value);
            kept << property + QLatin1Char(':') + value;
        }
        out += QStringView(html).mid(done, m.capturedStart() - done);
        if (!kept.isEmpty())
            out += QStringLiteral("style=\"") + kept.join(QLatin1String("; ")) + QLatin1Char('"');
        done = m.capturedEnd();
    }
    out += QStringView(html).mid(done);
    return out;
}

// The HTML of a stretch of a document; its pictures become files named picture1.png, ...
HtmlText htmlOfRange(const QTextDocument &document, int from, int to, PictureLinks links, int &pictures)
{
    HtmlText out;
    if (to <= from)
        return out;
    // QTextCursor takes only a non-const document; here it just selects the range and changes
    // nothing.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString html = standardHtml(bodyOf(QTextDocumentFragment(cursor).toHtml()));
    QString result;
    qsizetype done = 0;
    auto it = imageTag().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString tag = m.captured();
        qsizetype start = 0, length = 0;
        const QString src = attribute(tag, QStringLiteral("src"), &start, &length);
        // The src is the key under which the document holds the image, so it must be looked up
        // before the tag gets its outward link.
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(src));
        const QImage image = resource.value<QImage>();
        result += html.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        // The tag is dropped when the document holds no image for it. The counter has not moved
        // yet, so picture names stay without gaps.
        if (image.isNull())
            continue;
        Picture p{QStringLiteral("picture%1.png").arg(++pictures), RtfPicture::pngOf(image)};
        // start and length are offsets into the tag as it was matched, valid here because nothing
        // has changed it since.
        tag.replace(start, length, pictureLink(p, links).toHtmlEscaped());
        result += tag;
        out.files << p;
    }
    result += html.mid(done);
    out.html = result;
    return out;
}

} // namespace

QString PlainOf(const QString &text, TextFormat format)
{
    return QTextDocumentFragment::fromHtml(htmlOf(text, format)).toPlainText();
}

RichTextBuilder::RichTextBuilder(const Files &files, bool takeSidePicture)
    : m_files(files), m_takeSide(takeSidePicture), m_document(std::make_unique<QTextDocument>())
{
    // The font for text that names none of its own.
    m_document->setDefaultFont(QFont(QStringLiteral(".VnTime"), 12));
    m_document->setUndoRedoEnabled(false);
}

RichTextBuilder::~RichTextBuilder() = default;

QString RichTextBuilder::resolvePictures(const QString &html)
{
    QString result;
    qsizetype done = 0;
    auto it = imageTag().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += html.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        QString tag = m.captured();
        qsizetype start = 0, length = 0;
        const QString src = attribute(tag, QStringLiteral("src"), &start, &length).trimmed();
        Picture picture;
        // The marker is 14 characters long, so the path keeps its leading slash:
        // "@@PLUGINFILE@@/a/b%20c.png" gives the path "/a/b c.png" and the name "b c.png". The
        // full path is tried first, since files in different folders may share a name; the bare
        // name is the fallback.
        if (src.startsWith(QLatin1String("@@PLUGINFILE@@"))) {
            const QString path = QUrl::fromPercentEncoding(src.mid(14).toUtf8());
            const QString name = path.section(QLatin1Char('/'), -1);
            picture = {name, m_files.value(path, m_files.value(name))};
        } else if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            // The part before the comma says how the data is encoded. Percent escapes are undone
            // first in either case, then base64 if the header names it.
            const qsizetype comma = src.indexOf(QLatin1Char(','));
            const QString header = src.left(comma);
            const QByteArray payload = QByteArray::fromPercentEncoding(src.mid(comma + 1).toLatin1());
            picture.bytes = header.contains(QLatin1String(";base64"), Qt::CaseInsensitive)
                                ? QByteArray::fromBase64(payload)
                                : payload;
            picture.name = attribute(tag, QStringLiteral("alt"));
        }
        // Also reached by a src of any other kind, such as a web address, since only the two forms
        // above fill the bytes. Only the first failure is recorded; the loop goes on without the
        // tag.
        if (picture.bytes.isEmpty()) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("Tệp không có hình \"%1\".").arg(FirstWords(src));
            continue;
        }
        // Only the first picture with the side class is taken out of the text; later ones stay in
        // it like ordinary pictures. Its bytes are kept as they came, without being decoded here.
        if (m_takeSide && m_side.isEmpty()
            && attribute(tag, QStringLiteral("class")).split(QLatin1Char(' ')).contains(QLatin1String(SidePictureClass))) {
            m_side = picture;
            continue;
        }
        const QImage image = QImage::fromData(picture.bytes);
        if (image.isNull()) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("Không đọc được hình \"%1\".").arg(picture.name);
            continue;
        }
        if (picture.bytes.startsWith("\x89PNG"))
            RtfPicture::rememberPng(image, picture.bytes);
        // The counter runs over the builder's whole life, so pictures from later calls get keys of
        // their own and do not replace earlier resources. rtf() also reads it to know that a
        // picture was placed.
        const QString key = QStringLiteral("bank-picture-%1").arg(++m_pictures);
        m_document->addResource(QTextDocument::ImageResource, QUrl(key), QVariant(image));
        tag.replace(start, length, key);
        result += tag;
    }
    result += html.mid(done);
    return result;
}

void RichTextBuilder::insert(const QString &html)
{
    QTextCursor cursor(m_document.get());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, which the first text uses; a new block there would
    // leave a blank line on top. Later blocks start with default formats so that they do not
    // inherit those of the text before.
    if (!m_document->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertHtml(html);
}

void RichTextBuilder::add(const QString &text, TextFormat format)
{
    // A paragraph left empty by the picture taken out of it goes with it.
    static const QRegularExpression emptyParagraph(QStringLiteral("<p\\b[^>]*>\\s*</p>"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QString html = resolvePictures(htmlOf(text, format));
    if (!m_side.isEmpty())
        html.remove(emptyParagraph);
    // Text with neither visible characters nor a picture is not inserted, so it adds no blank
    // paragraph.
    if (!QTextDocumentFragment::fromHtml(html).toPlainText().trimmed().isEmpty()
        || html.contains(QLatin1String("<img"), Qt::CaseInsensitive))
        insert(html);
}

void RichTextBuilder::addNumbered(int n, const QString &text, TextFormat format)
{
    QTextCursor cursor(m_document.get());
    cursor.movePosition(QTextCursor::End);
    if (!m_document->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The number is written even when the answer is empty, which keeps the run unbroken. Its "1. "
    // form is one that SplitChoose recognises.
    cursor.insertText(QStringLiteral("%1. ").arg(n), QTextCharFormat());
    // Without inline_, the answer's own paragraph could start below the number instead of
    // following it on the same line.
    cursor.insertHtml(inline_(resolvePictures(htmlOf(text, format))));
}

QString RichTextBuilder::plainText() const
{
    return m_document->toPlainText();
}

QByteArray RichTextBuilder::rtf() const
{
    // A picture counts as content even without text around it; only a document with neither gives
    // empty bytes.
    if (m_pictures == 0 && m_document->toPlainText().trimmed().isEmpty())
        return {};
    return Rtf::write(*m_document);
}

HtmlText HtmlOf(const QByteArray &rtf, PictureLinks links)
{
    QTextDocument document;
    Rtf::read(rtf, &document);
    int pictures = 0;
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    return htmlOfRange(document, 0, end.position(), links, pictures);
}

// Finds the answers as the run of numbered paragraphs that ends the document and counts down to 1;
// what stands before it is the question. Going backwards keeps numbered lines inside the question
// from being taken for answers. On false, question and answers are left untouched.
bool SplitChoose(const QByteArray &rtf, PictureLinks links, HtmlText &question, QList<HtmlText> &answers)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d{1,4})\\s*[.)]\\s*"));
    QTextDocument document;
    Rtf::read(rtf, &document);
    struct Answer {
        QTextBlock block;
        int prefix;
    };
    QList<Answer> found; // from the last paragraph backwards
    int expected = -1;
    for (QTextBlock b = document.lastBlock(); b.isValid(); b = b.previous()) {
        // Blank paragraphs are skipped only after the last answer; one between typed answers has
        // no number and ends the run.
        if (found.isEmpty() && b.text().trimmed().isEmpty())
            continue;
        int number = 0;
        int prefix = 0;
        const QTextList *list = b.textList();
        // Qt numbers list items from 0 and keeps their numbers out of the block's text, so one is
        // added and the prefix stays 0. A typed number is part of the text, and its length is
        // remembered to be cut off.
        if (list && list->format().style() == QTextListFormat::ListDecimal) {
            number = list->itemNumber(b) + 1;
        } else {
            const QRegularExpressionMatch m = numbered.match(b.text());
            if (!m.hasMatch())
                break;
            number = m.captured(1).toInt();
            prefix = int(m.capturedLength());
        }
        if (expected >= 0 && number != expected)
            break;
        found << Answer{b, prefix};
        // For "Q", "1. a", "2. b", the last paragraph sets expected to 1, then "1. a" sets it to 0
        // and stops the loop. An expected of 0 below therefore means that number 1 was reached.
        expected = number - 1;
        if (number == 1)
            break;
    }
    if (found.isEmpty() || expected != 0)
        return false;
    int pictures = 0;
    // Steps back over the paragraph separator: with "Q" followed by "1. a" at position 2, the
    // question ends at 1. The lower bound covers an answer that starts the document, where the
    // question comes out empty.
    const int questionEnd = std::max(0, found.last().block.position() - 1);
    question = htmlOfRange(document, 0, questionEnd, links, pictures);
    answers.clear();
    // Collected last to first, so walked from the end to return them in reading order. The block
    // length includes its separator, hence the minus one. Question and answers share one picture
    // counter, so their file names do not clash.
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const QTextBlock &b = found[i].block;
        answers << htmlOfRange(document, b.position() + found[i].prefix, b.position() + b.length() - 1, links,
                               pictures);
    }
    return true;
}

QString ImageTag(const Picture &picture, PictureLinks links, bool side)
{
    // One arg() call fills all the places at once. Chained calls would search the inserted link
    // again and could take a percent escape such as "%20" for a place marker.
    return QStringLiteral("<img src=\"%1\" alt=\"%2\"%3>")
        .arg(pictureLink(picture, links).toHtmlEscaped(), picture.name.toHtmlEscaped(),
             side ? QStringLiteral(" class=\"%1\"").arg(QLatin1String(SidePictureClass)) : QString());
}

// BMP and PNG bytes pass through unchanged; anything else Qt can decode is written anew as PNG.
// The suffix follows the content, so PNG data named "x.jpg" comes out as "x.png". On false, out is
// not touched.
bool ProgramPicture(const Picture &in, Picture &out)
{
    const QByteArray format = formatOf(in.bytes);
    if (format == "bmp" || format == "png") {
        out = {safeName(in.name, QString::fromLatin1(format)), in.bytes};
        return true;
    }
    const QImage image = QImage::fromData(in.bytes);
    if (image.isNull())
        return false;
    out = {safeName(in.name, QStringLiteral("png")), RtfPicture::pngOf(image)};
    return true;
}

} // namespace QuestionBank
