/*
 * Turns a frame's content entries into RTF by writing each one as a block of a scratch
 * QTextDocument and serialising the whole document at the end. DemoFrameText picks heading,
 * picture or paragraph from the entry's markers. All three write at the same cursor, which must
 * already stand in that entry's own block, because they set the block's format before inserting.
 * Their character formats start from bodyFormat, so a font change there reaches the whole text.
 */
#include "DemoContent.h"

#include "Rtf.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

constexpr int kLargestPictureWidth = 320;

QTextCharFormat bodyFormat()
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral(".VnTime")});
    f.setFontPointSize(13);
    return f;
}

void heading(QTextCursor &c, const QString &text)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    block.setBottomMargin(6);
    c.setBlockFormat(block);
    QTextCharFormat f = bodyFormat();
    f.setFontWeight(QFont::Bold);
    f.setFontPointSize(16);
    f.setForeground(QColor(0x1d, 0x35, 0x57));
    c.insertText(text, f);
}

// A file that can't be read as an image leaves its block empty; the other entries are still
// written.
void picture(QTextCursor &c, const QString &name, const QDir &folder)
{
    QImage image(folder.filePath(name));
    if (image.isNull())
        return;
    if (image.width() > kLargestPictureWidth)
        image = image.scaledToWidth(kLargestPictureWidth, Qt::SmoothTransformation);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(block);
    // The resource is stored under the same name that the image format carries below, since that
    // name is how the document finds the pixels.
    c.document()->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat f;
    f.merge(bodyFormat());
    f.setName(name);
    f.setWidth(image.width());
    f.setHeight(image.height());
    c.insertImage(f);
}

// Text with **bold** and ==coloured== spans.
void paragraph(QTextCursor &c, const QString &text)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignJustify);
    block.setBottomMargin(4);
    c.setBlockFormat(block);
    bool bold = false;
    bool coloured = false;
    QString run;
    // Writes out the gathered text with the flags now in force, so it has to run before a flag is
    // flipped.
    auto flush = [&] {
        if (run.isEmpty())
            return;
        QTextCharFormat f = bodyFormat();
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (coloured)
            f.setForeground(QColor(0xc0, 0x00, 0x00));
        c.insertText(run, f);
        run.clear();
    };
    // "a **b** c" gives three runs: "a ", bold "b" and " c". The extra ++i skips the marker's
    // second character. A single * or = stays as text, and a marker left open holds to the end of
    // the paragraph.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(u"**")) {
            flush();
            bold = !bold;
            ++i;
        } else if (rest.startsWith(u"==")) {
            flush();
            coloured = !coloured;
            ++i;
        } else {
            run += text[i];
        }
    }
    flush();
}

} // namespace

QString DemoFrameText(const QJsonArray &content, const QDir &pictureFolder)
{
    if (content.isEmpty())
        return {};
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral(".VnTime"), 13));
    QTextCursor c(&doc);
    for (qsizetype i = 0; i < content.size(); ++i) {
        // A new document already has one empty block, which the first entry uses; inserting one
        // for it too would put a blank line on top.
        if (i > 0)
            c.insertBlock(QTextBlockFormat(), bodyFormat());
        // For a picture entry such as "![a.bmp]", 8 characters long, mid(2, 5) leaves "a.bmp".
        const QString line = content[i].toString();
        if (line.startsWith(QLatin1String("# ")))
            heading(c, line.mid(2));
        else if (line.startsWith(QLatin1String("![")) && line.endsWith(QLatin1Char(']')))
            picture(c, line.mid(2, line.size() - 3), pictureFolder);
        else
            paragraph(c, line);
    }
    return Rtf::writeString(doc);
}
