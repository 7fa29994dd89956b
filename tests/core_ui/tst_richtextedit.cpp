/*
 * Drives the rich text box as a user would, by keys and by pasting, and checks what the text holds
 * afterwards. Pasted content goes through the real clipboard into the box's editor, and is then
 * written as RTF and read into a second document, because formatting that shows in the box is of
 * no use if storing loses it. The helpers at the top make pictures of one colour, find the format
 * of a word and collect a document's pictures, so that the tests can compare both documents by the
 * same means.
 */
#include "AutoDrag.h"
#include "RichTextBox.h"
#include "RichTextEdit.h"
#include "Rtf.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>
#include <memory>

namespace {

// PNG keeps colours exactly, so one pixel compared after a paste and a reload is enough to tell
// which picture it is.
QByteArray pngOf(QColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The pictures of a document, in order, as their images.
QList<QImage> pictures(const QTextDocument &doc)
{
    QList<QImage> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The text holds only the picture's name, and the image is a resource of the
                // document under that name. Two pictures sharing a name would therefore show the
                // same image.
                const QString name = it.fragment().charFormat().toImageFormat().name();
                out << doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            }
    return out;
}

// The format of the first character of a word.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &word)
{
    const QTextCursor found = doc.find(word);
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // A cursor reports the format of the character before it, so it has to stand one past the
    // word's start: for a word at 6 it goes to 7 and reads character 6. At 6 it would read the
    // blank before the word.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// A list item: in the box a list, once stored a paragraph with its marker
// (the word processor's own, or a bullet) hanging before the text.
bool inList(const QTextDocument &doc, const QString &word)
{
    const QTextBlock block = doc.find(word).block();
    if (block.textList())
        return true;
    // A stored item looks like a bullet, a tab and the word, with a negative first-line indent.
    // The tab must be at index 1, so exactly one marker character stands before it.
    const QString text = block.text();
    return block.blockFormat().textIndent() < 0 && text.indexOf(QLatin1Char('\t')) == 1
           && (text.at(0) == QChar(0x2022) || text.at(0) == QChar(0x00B7));
}

// The document as the database keeps it: written as RTF and read back.
void storeAndReload(const QTextDocument &from, QTextDocument &to)
{
    Rtf::read(Rtf::write(from), &to);
}

void paste(RichTextBox &box, QMimeData *data)
{
    // The clipboard takes ownership of the data, which is why the tests create it with new and do
    // not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    box.editor()->paste();
}

QString dataUrl(QColor colour)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(colour).toBase64());
}

} // namespace

class TestRichTextEdit : public QObject {
    Q_OBJECT

private slots:
    void formatKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+B bold") << int(Qt::Key_B);
        QTest::newRow("Ctrl+I italic") << int(Qt::Key_I);
        QTest::newRow("Ctrl+U underline") << int(Qt::Key_U);
    }

    void formatKeys()
    {
        QFETCH(int, key);
        RichTextBox box;
        QTest::keyClicks(box.editor(), QStringLiteral("chu"));
        box.editor()->selectAll();
        // Reads the state back from the selection, which stays on the whole word throughout the
        // test.
        const auto on = [&] {
            switch (key) {
            case Qt::Key_B:
                return box.SelBold();
            case Qt::Key_I:
                return box.SelItalic();
            default:
                return box.SelUnderline();
            }
        };
        QVERIFY(!on());
        QTest::keyClick(box.editor(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(on());
        // The key must change the format only: the selected word would be lost if the letter were
        // typed over it.
        QCOMPARE(box.text(), QStringLiteral("chu"));
        QTest::keyClick(box.editor(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!on());
        // The format is off at this point, so a locked box that still obeyed the key would turn it
        // on and be caught.
        box.setLocked(true);
        QTest::keyClick(box.editor(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!on());
    }

    void undoRedoAndSelectAll()
    {
        RichTextBox box;
        QTest::keyClicks(box.editor(), QStringLiteral("mot"));
        QTest::keyClick(box.editor(), Qt::Key_Z, Qt::ControlModifier);
        // The three letters typed in a row make one undo step, so a single Ctrl+Z empties the box.
        QCOMPARE(box.text(), QString());
        QTest::keyClick(box.editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("mot"));
        QTest::keyClick(box.editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box.editor()->textCursor().selectedText(), QStringLiteral("mot"));
        // The context menu names the same key for redo.
        auto *edit = qobject_cast<RichTextEdit *>(box.editor());
        // The menu is made by a method of RichTextEdit, so the editor has to be that class.
        QVERIFY(edit);
        std::unique_ptr<QMenu> menu(edit->createContextMenu(QPoint(1, 1)));
        QStringList redo;
        // Redo is looked up by its object name, as the visible text depends on the language.
        for (const QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-redo"))
                redo << a->shortcut().toString();
        QCOMPARE(redo, QStringList{QStringLiteral("Ctrl+Y")});
    }

    void pasteKeepsTheFormatting_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        const QByteArray picture = pngOf(Qt::red).toHex();
        // RTF gives sizes in half points, so fs48 is the 24 points expected below and fs24 is 12.
        // The picture is written as hex digits, and the item is a paragraph with a hanging bullet.
        QTest::newRow("word processor RTF")
            << "text/rtf"
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                          "\\pard\\f0\\fs24 plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  "
                          "\\cf1 red\\cf0  \\fs48 big\\fs24\\par "
                          "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 item\\par "
                          "\\pard{\\pict\\pngblip\\picw4\\pich3 ")
                   + picture + "}\\par}";
        // The same content as the RTF row, so one set of checks serves both. The picture is inside
        // the page as a data URL and needs no loading from elsewhere.
        QTest::newRow("web page HTML")
            << "text/html"
            << (QStringLiteral("<p>plain <b>bold</b> <i>italic</i> <u>under</u> "
                               "<span style=\"color:#ff0000\">red</span> <span style=\"font-size:24pt\">big</span></p>"
                               "<ul><li>item</li></ul><p><img src=\"")
                + dataUrl(Qt::red) + QStringLiteral("\"></p>"))
                   .toUtf8();
    }

    void pasteKeepsTheFormatting()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        RichTextBox box;
        auto *mime = new QMimeData;
        mime->setData(format, data);
        // Plain text is offered beside the rich format, as programs do when copying. A box that
        // took it would lose every format checked below.
        mime->setText(QStringLiteral("plain bold italic under red big item"));
        paste(box, mime);

        QTextDocument stored;
        storeAndReload(*box.document(), stored);
        for (const QTextDocument *doc : std::initializer_list<const QTextDocument *>{box.document(), &stored}) {
            QVERIFY(formatOf(*doc, QStringLiteral("bold")).fontWeight() >= QFont::Bold);
            // A word that must not be bold guards against bold spreading over the whole text,
            // which the line before would not notice.
            QVERIFY(formatOf(*doc, QStringLiteral("plain")).fontWeight() < QFont::Bold);
            QVERIFY(formatOf(*doc, QStringLiteral("italic")).fontItalic());
            QVERIFY(formatOf(*doc, QStringLiteral("under")).fontUnderline());
            QCOMPARE(formatOf(*doc, QStringLiteral("red")).foreground().color(), QColor(Qt::red));
            QCOMPARE(formatOf(*doc, QStringLiteral("big")).fontPointSize(), 24.0);
            QVERIFY(inList(*doc, QStringLiteral("item")));
            const QList<QImage> images = pictures(*doc);
            QCOMPARE(images.size(), 1);
            QCOMPARE(images.first().pixelColor(0, 0), QColor(Qt::red));
        }
    }

    // A pasted picture never takes the place of one already in the text.
    void pastedPicturesKeepTheirOwnNames()
    {
        RichTextBox box;
        box.setRtfBytes("{\\rtf1 first {\\pict\\pngblip\\picw4\\pich3 " + pngOf(Qt::green).toHex() + "}\\par}");
        // The paste goes after the first picture, which fixes the order expected below: green,
        // then red.
        box.editor()->moveCursor(QTextCursor::End);
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"),
                      "{\\rtf1 second {\\pict\\pngblip\\picw4\\pich3 " + pngOf(Qt::red).toHex() + "}\\par}");
        paste(box, mime);
        QTextDocument stored;
        storeAndReload(*box.document(), stored);
        const QList<QImage> images = pictures(stored);
        // The count alone would not reveal a clash of names, since two places showing one image
        // still count as two. The colours settle it.
        QCOMPARE(images.size(), 2);
        QCOMPARE(images.at(0).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(images.at(1).pixelColor(0, 0), QColor(Qt::red));
    }

    void pictureAloneOrAsAFile_data()
    {
        QTest::addColumn<bool>("asFile");
        QTest::newRow("a copied picture") << false;
        QTest::newRow("a picture file") << true;
    }

    void pictureAloneOrAsAFile()
    {
        QFETCH(bool, asFile);
        QTemporaryDir dir;
        RichTextBox box;
        box.editor()->insertPlainText(QStringLiteral("hình: "));
        auto *mime = new QMimeData;
        QImage image(5, 5, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The clipboard holds either the image itself or just the address of a file, with no text
        // or RTF to fall back on. The folder outlives the paste, so the file can still be read.
        if (asFile) {
            const QString path = dir.filePath(QStringLiteral("h.png"));
            QVERIFY(image.save(path));
            mime->setUrls({QUrl::fromLocalFile(path)});
        } else {
            mime->setImageData(image);
        }
        paste(box, mime);
        QTextDocument stored;
        storeAndReload(*box.document(), stored);
        QCOMPARE(pictures(stored).size(), 1);
        QCOMPARE(pictures(stored).first().pixelColor(2, 2), QColor(Qt::blue));
        // The picture goes in at the cursor, and the text already there stays before it.
        QVERIFY(stored.toPlainText().startsWith(QStringLiteral("hình: ")));
    }

    void droppedControlsAndLockedBoxesTakeNothing()
    {
        RichTextBox box;
        auto *edit = qobject_cast<RichTextEdit *>(box.editor());
        QVERIFY(edit);
        QVERIFY(!edit->acceptsPictureDrops());
        edit->setAcceptsPictureDrops(true);
        // Drops on a scrolling editor arrive at its viewport, so the setting has to reach that
        // widget as well.
        QVERIFY(edit->viewport()->acceptDrops());
        QWidget dragged;
        // The box is not locked yet, so an empty text here means that the data of a dragged
        // control is refused for its kind.
        QGuiApplication::clipboard()->setMimeData(AutoDrag::dataFor(&dragged));
        box.editor()->paste();
        QCOMPARE(box.text(), QString());
        // Now ordinary text is offered, which an open box would take, so only the lock can keep it
        // out.
        box.setLocked(true);
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("x"));
        paste(box, mime);
        QCOMPARE(box.text(), QString());
    }
};

QTEST_MAIN(TestRichTextEdit)
#include "tst_richtextedit.moc"
