/*
 * Lets the user switch bold, italic and underline by key and turns pasted or dropped data into
 * content of the document. canInsertFromMimeData says whether an offer is taken;
 * insertFromMimeData then uses the first form present, in the order RTF, HTML, bare picture,
 * picture files, and leaves the rest to QTextEdit. RTF and HTML are first read into a scratch
 * document, where insertScratch renames the pictures it can load and stores them as resources of
 * the real document before the fragment goes in.
 */
#include "RichTextEdit.h"

#include "AutoDrag.h"
#include "Rtf.h"
#include "Spelling.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QUuid>

namespace {

// The clipboard formats under which word processors offer RTF (the last one is
// how Qt names the Windows clipboard's own).
bool isRtfFormat(const QString &format)
{
    return format == QLatin1String("text/rtf") || format == QLatin1String("application/rtf")
           || format == QLatin1String("text/richtext") || format.contains(QLatin1String("Rich Text Format"));
}

QByteArray rtfOf(const QMimeData *source)
{
    // A format name alone is not enough: data that Rtf::isRtf rejects is passed over and the next
    // format tried, so an empty result means no usable RTF.
    for (const QString &format : source->formats())
        if (isRtfFormat(format)) {
            const QByteArray data = source->data(format);
            if (Rtf::isRtf(data))
                return data;
        }
    return {};
}

// A picture named in pasted HTML: inline data, a local file, or (when the data
// carries exactly one picture) the picture that came with it.
QImage pictureOf(const QUrl &url, const QTextDocument &scratch, const QMimeData *source)
{
    if (url.scheme() == QLatin1String("data")) {
        // The first comma parts head from body: in "data:image/png;base64,iVBO" the head ends with
        // ";base64", so "iVBO" is percent-decoded and then base64-decoded. Without that ending,
        // the percent-decoded bytes are taken as the picture's data.
        const QByteArray text = url.toString(QUrl::FullyEncoded).toLatin1();
        const int comma = text.indexOf(',');
        if (comma > 0) {
            const QByteArray head = text.left(comma);
            const QByteArray body = QByteArray::fromPercentEncoding(text.mid(comma + 1));
            return QImage::fromData(head.endsWith(";base64") ? QByteArray::fromBase64(body) : body);
        }
        return {};
    }
    if (url.isLocalFile())
        return QImage(url.toLocalFile());
    // For RTF the caller passes no source, so a picture whose name is neither inline data nor a
    // local file can be found only here.
    const QVariant known = scratch.resource(QTextDocument::ImageResource, url);
    if (known.canConvert<QImage>() && !known.value<QImage>().isNull())
        return known.value<QImage>();
    if (source && source->hasImage())
        return qvariant_cast<QImage>(source->imageData());
    return {};
}

QStringList pictureFiles(const QMimeData *source)
{
    QStringList out;
    if (!source->hasUrls())
        return out;
    // A file counts as a picture when QImage can load it, whatever its extension.
    for (const QUrl &url : source->urls())
        if (url.isLocalFile() && !QImage(url.toLocalFile()).isNull())
            out << url.toLocalFile();
    return out;
}

} // namespace

RichTextEdit::RichTextEdit(QWidget *parent) : QTextEdit(parent) {}

void RichTextEdit::setAcceptsPictureDrops(bool on)
{
    m_pictureDrops = on;
    setAcceptDrops(on);
    // Drops over a scroll area reach its viewport, so the switch has to be set there too.
    viewport()->setAcceptDrops(on);
}

void RichTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && event->modifiers() == Qt::ControlModifier) {
        const QTextCharFormat now = currentCharFormat();
        QTextCharFormat change;
        switch (event->key()) {
        case Qt::Key_B:
            // Any weight from bold upwards goes back to normal; a lighter one, demi-bold included,
            // becomes bold.
            change.setFontWeight(now.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
            break;
        case Qt::Key_I:
            change.setFontItalic(!now.fontItalic());
            break;
        case Qt::Key_U:
            change.setFontUnderline(!now.fontUnderline());
            break;
        default:
            break;
        }
        // No property set means the key was none of the three, and it goes on to QTextEdit. The
        // merge changes just the one property, so font and colour stay.
        if (!change.properties().isEmpty()) {
            mergeCurrentCharFormat(change);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

QMenu *RichTextEdit::createContextMenu(const QPoint &point)
{
    // The standard menu wants the point in the document, the spelling in the viewport.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // With the view scrolled down by 300, a click at y = 20 becomes 320 for the standard menu,
    // while Spelling still gets 20.
    QMenu *menu = createStandardContextMenu(point + scrolled);
    // The menu shows the platform's redo key (Ctrl+Shift+Z here); the program
    // teaches Ctrl+Y, which works as well.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-redo"))
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    }
    Spelling::addMenuActions(this, point, menu);
    return menu;
}

QVariant RichTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled && isReadOnly())
        return false;
    return QTextEdit::inputMethodQuery(query);
}

void RichTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu belongs to the caller; exec returns once it has closed, so it can be deleted right
    // after.
    QMenu *menu = createContextMenu(event->pos());
    menu->exec(event->globalPos());
    delete menu;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (AutoDrag::sourceOf(source))
        return false;
    return !rtfOf(source).isEmpty() || source->hasImage() || !pictureFiles(source).isEmpty()
           || QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || AutoDrag::sourceOf(source))
        return;
    // HTML is tried before the bare picture, so a clip holding both keeps its text, and its
    // picture can still stand in for a name that pictureOf cannot resolve.
    if (const QByteArray rtf = rtfOf(source); !rtf.isEmpty()) {
        QTextDocument scratch;
        Rtf::read(rtf, &scratch);
        insertScratch(scratch, nullptr);
    } else if (source->hasHtml()) {
        QTextDocument scratch;
        scratch.setHtml(source->html());
        insertScratch(scratch, source);
    } else if (source->hasImage()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
    } else if (const QStringList files = pictureFiles(source); !files.isEmpty()) {
        // Each insertion pushes the cursor on, so the files land in the order listed.
        for (const QString &file : files)
            insertPicture(QImage(file));
    } else {
        QTextEdit::insertFromMimeData(source);
    }
    ensureCursorVisible();
}

void RichTextEdit::insertScratch(QTextDocument &scratch, const QMimeData *source)
{
    // Every picture becomes a resource of this document under a name of its own,
    // so that none stands for another picture already in the text.
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    // Gathered first and changed afterwards, because setting a format while walking the fragments
    // could alter what the iterator stands on. Reformatting adds and removes no characters, so the
    // stored positions stay right: a run at 10 of length 2 is selected from 10 to 12.
    QList<Picture> pictures;
    for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    for (Picture &p : pictures) {
        const QImage image = pictureOf(QUrl(p.format.name()), scratch, source);
        // A picture that cannot be loaded keeps its old name and its place in the text.
        if (image.isNull())
            continue;
        const QString name = freshPictureName();
        document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        p.format.setName(name);
        QTextCursor c(&scratch);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    textCursor().insertFragment(QTextDocumentFragment(&scratch));
}

void RichTextEdit::insertPicture(const QImage &image)
{
    if (image.isNull())
        return;
    const QString name = freshPictureName();
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // The pixel size goes into the format itself: a 640 by 480 picture carries 640 and 480.
    format.setWidth(image.width());
    format.setHeight(image.height());
    textCursor().insertImage(format);
}

QString RichTextEdit::freshPictureName() const
{
    // The random part makes the name new without a search of the names in use. The prefix reads as
    // a URL scheme that is neither data nor a local file, so pictureOf looks such a name up among
    // the resources.
    return QStringLiteral("pasted-picture:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}
