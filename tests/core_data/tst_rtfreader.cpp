/*
 * Tests the RTF reader by feeding the same input through its different outputs and demanding that
 * they agree. Rtf::plainText gives a string, Rtf::writePlainText hands out UTF-8 bytes in parts,
 * and Rtf::read fills a QTextDocument whose text, formats and images can be inspected. Most inputs
 * are short literals in data functions; others are fixture files, a folder of sample documents,
 * seeded random mixtures and very large or broken input. The last tests run the command-line tool
 * as a separate process and compare its output with what the reader gives here. Paths to the
 * sources and the tool come in as string macros from the build.
 */
#include "Rtf.h"
#include "Tcvn3.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// The \'xx form of a text in TCVN3, as the older control wrote it.
QByteArray vn(const QString &text)
{
    // Bytes below 0x80 pass through as they are, so a backslash or brace in the text would be read
    // as RTF syntax; callers pass plain letters and spaces. Higher bytes give two hex digits:
    // "Dạy" becomes D\'b9y.
    QByteArray out;
    for (char b : Tcvn3::encode(text)) {
        if (uchar(b) < 0x80)
            out += b;
        else
            out += "\\'" + QByteArray::number(uchar(b), 16);
    }
    return out;
}

// The outer group is left open, so each user appends its own text and the closing brace. \deff0
// makes .VnTime the font of text that names none. The first colour entry is empty and means the
// default, so \cf1 is red and \cf2 is green.
const QByteArray vnHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 .VnTime;}"
                            "{\\f1\\fnil\\fcharset0 .VnTimeH;}{\\f2\\fswiss\\fcharset0 Arial;}}"
                            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

// The text as Rtf::writePlainText hands it out, the parts joined.
QByteArray utf8Of(const QByteArray &rtf)
{
    QByteArray out;
    // Returning true asks the writer to go on. An empty part ends the whole run through qFatal,
    // since this helper returns a value and cannot use the QVERIFY macros, which return from a
    // void function.
    const bool written = Rtf::writePlainText(rtf, [&out](const QByteArray &part) {
        if (part.isEmpty())
            qFatal("an empty part was handed out");
        out += part;
        return true;
    });
    if (!written)
        qFatal("writing to memory failed");
    return out;
}

QByteArray fixture(const QString &name)
{
    // The macro must expand to a string literal, because it is joined to the folder at compile
    // time inside QStringLiteral.
    QFile f(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// The format of the character at a position.
QTextCharFormat formatAt(const QTextDocument &doc, int position)
{
    // QTextCursor takes a non-const document even for reading; nothing is changed through it here.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // wanted one: for position 0 it stands at 1.
    c.setPosition(position + 1);
    return c.charFormat();
}

QString family(const QTextCharFormat &f)
{
    // A format without a family gives an empty list, and the result is then an empty string
    // instead of a read past the end.
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

QByteArray hexOf(const QImage &image, const char *format)
{
    // Encodes the image in memory and returns it as hex digits, the form in which \pict holds its
    // data unless \bin is used. Callers that need raw bytes turn it back with fromHex.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toHex();
}

QList<QTextImageFormat> imagesOf(const QTextDocument &doc)
{
    // Walks each block fragment by fragment, in document order; an inline picture is a fragment
    // whose character format is an image format, which carries the shown size and the resource
    // name.
    QList<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
        }
    }
    return images;
}

QImage imageOf(const QTextDocument &doc, const QTextImageFormat &f)
{
    // The pixels are stored apart from the text, as a document resource under the name in the
    // format. If there is no such resource the result is a null image.
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

} // namespace

// Qt Test runs the private slots in the order declared, and calls a slot once per row when a slot
// of the same name with _data exists. Rows hold only input and expected output, so no state passes
// from one test to the next.
class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    // Borrows the rows of text_data, so a row added there must hold for the string, the UTF-8
    // bytes and the document alike.
    void documentTextMatchesPlainText_data() { text_data(); }
    void documentTextMatchesPlainText();
    void characterFormats();
    void groupsRestoreFormats();
    void paragraphFormats();
    void richEditDocumentInVnTime();
    void wordDocumentInUnicode();
    void pictures_data();
    void pictures();
    void metafilesShowAsEmptyFrames();
    void alternativePicturesShownOnce();
    void stringFormRereadsTcvn3Letters();
    void realWorldDocumentsOpen_data();
    void realWorldDocumentsOpen();
    void everyPrefixOpens();
    void utf8TextIsThePlainTextsBytes_data();
    void utf8TextIsThePlainTextsBytes();
    void utf8TextAcrossParts_data();
    void utf8TextAcrossParts();
    void utf8TextOfRandomDocuments();
    void utf8TextStopsAtAFailedWrite();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
    void toolCommand_data();
    void toolCommand();
    void toolTextIsThePlainText_data();
    void toolTextIsThePlainText();
};

// Each row is a whole document and the text it must give. Backslashes are doubled for C++, so
// \\par in a literal is \par in the RTF.
void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("not rtf is plain text") << QByteArray("a {\\b plain} text") << "a {\\b plain} text";
    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << "";
    QTest::newRow("simple") << QByteArray("{\\rtf1 Hello world}") << "Hello world";
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 a\\\\b\\{c\\}}") << "a\\b{c}";
    // One space after a control word belongs to the word. After \b0 there are two, so the first is
    // eaten and the second is text.
    QTest::newRow("control word delimiter space") << QByteArray("{\\rtf1 \\b bold\\b0  two}") << "bold two";
    QTest::newRow("line endings ignored") << QByteArray("{\\rtf1 one\r\ntwo}") << "onetwo";
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two\\par three}") << "one\ntwo\nthree";
    QTest::newRow("final paragraph mark ends the text") << QByteArray("{\\rtf1 one\\par\r\n}") << "one";
    // A \par ends a paragraph rather than starting one. Two marks end "one" and an empty
    // paragraph, which joined give a single newline.
    QTest::newRow("empty paragraph before the end") << QByteArray("{\\rtf1 one\\par\\par}") << "one\n";
    QTest::newRow("escaped newline is a paragraph") << QByteArray("{\\rtf1 one\\\ntwo}") << "one\ntwo";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << "a\nb\tc";
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << QString::fromUtf8("—–•‘’“”");
    QTest::newRow("non-breaking space and hyphens") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}")
                                                     << QString::fromUtf8("a bc\u2011d");
    QTest::newRow("TCVN3 in .VnTime") << vnHeader + "\\f0 " + vn(QStringLiteral("Dạy học chương trình hoá")) + "}"
                                      << QStringLiteral("Dạy học chương trình hoá");
    // .VnTimeH stores small letters and draws them as capitals. Plain text has no font to do that,
    // so the reader has to change the letters itself.
    QTest::newRow("capital font shows capitals") << vnHeader + "\\f1 " + vn(QStringLiteral("bài một")) + "}"
                                                 << QStringLiteral("BÀI MỘT");
    QTest::newRow("default font is .VnTime") << vnHeader + vn(QStringLiteral("Tiếng Việt")) + "}"
                                             << QStringLiteral("Tiếng Việt");
    // The byte 0xb9 stands in the input directly, without \'; it has to be decoded by the font
    // just as the escaped form is.
    QTest::newRow("raw high bytes in a .Vn font") << vnHeader + "\\f0 D\xb9y}" << QStringLiteral("Dạy");
    QTest::newRow("code page 1252") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'80}") << QString::fromUtf8("café €");
    // The charset of the font wins over the code page of the document: 0xe8 is č under charset
    // 238, but è in code page 1252.
    QTest::newRow("font charset 238")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'e8esky}") << QString::fromUtf8("česky");
    QTest::newRow("ansicpg 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}") << QString::fromUtf8("Аб");
    // Code page 1258 writes a tone as a byte of its own after the letter. Here 0xea is ê and 0xec
    // a combining acute, and the two must come out as the single letter ế.
    QTest::newRow("code page 1258 tone marks compose")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0 Vi\\'ea\\'ect}") << QString::fromUtf8("Viết");
    // The second byte of a letter may be an escape or an ordinary character: \'a4\'40 is one
    // letter and \'a4A is another, with 'A' as the byte 0x41. The first byte therefore has to wait
    // for whatever comes next.
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'40\\'a4A}") << QString::fromUtf8("一乙");
    // Bytes 0xa1 to 0xdf are whole letters in cp932, not the first half of a pair, so five bytes
    // give five letters.
    QTest::newRow("half-width katakana in cp932")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'b1\\'dd\\'c6\\'c1\\'ca}") << QString::fromUtf8("ｱﾝﾆﾁﾊ");
    // The byte 0xa0 is valid here as the second half of \'82\'a0; standing alone, as in the row on
    // a byte of no character, it gives "?".
    QTest::newRow("katakana beside a two-byte letter")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'b1\\'82\\'a2}") << QString::fromUtf8("あｱい");
    QTest::newRow("katakana in a font of charset 128")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'b1x}") << QString::fromUtf8("ｱx");
    QTest::newRow("a byte of no character in cp932") << QByteArray("{\\rtf1\\ansi\\ansicpg932 a\\'a0b}") << "a?b";
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 Vi\\u7879?t}") << QStringLiteral("Việt");
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
    QTest::newRow("uc2 skips two bytes") << QByteArray("{\\rtf1 \\uc2\\u26085\\'93\\'fax}") << QString::fromUtf8("日x");
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1 \\uc0\\u233 x}") << QString::fromUtf8("éx");
    // Inside the group two characters are skipped, a and b. Outside it the count is back at one,
    // so only c is skipped and d stays.
    QTest::newRow("uc is group scoped") << QByteArray("{\\rtf1 {\\uc2 \\u233 ab}\\u233 cd}") << QString::fromUtf8("ééd");
    // The halves are -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00. The skipped "?" between
    // them must not keep them from joining.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("😀");
    QTest::newRow("ignorable destination") << QByteArray("{\\rtf1 a{\\*\\unknown secret}b}") << "ab";
    // Without \* an unknown word is simply passed over and the text of its group is kept, unlike
    // the row before, where \* drops the whole group.
    QTest::newRow("unknown word keeps its text") << QByteArray("{\\rtf1 \\unknownword a{\\madeup b}}") << "ab";
    QTest::newRow("font and colour tables") << vnHeader + "x}" << "x";
    QTest::newRow("flat font table") << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Times;}\\f1 x}") << "x";
    QTest::newRow("info and stylesheet") << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}x}")
                                         << "x";
    QTest::newRow("bin skipped by its length") << QByteArray("{\\rtf1 a{\\*\\blob\\bin4 }}{\\}b}") << "ab";
    QTest::newRow("bin in text") << QByteArray("{\\rtf1 a\\bin3 {{{b}") << "ab";
    QTest::newRow("field result") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
                                  << "link";
    QTest::newRow("object result")
        << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result shown}}}") << "shown";
    QTest::newRow("header hidden, footnote after the text") << QByteArray("{\\rtf1 a{\\header h}{\\footnote f}b}")
                                                             << "ab\nf";
    // Footnotes are collected and appended as paragraphs of their own. The space before "one"
    // follows a closing brace, not a control word, so it is text and stays; \chftn itself adds
    // nothing.
    QTest::newRow("footnotes in order, after the last paragraph")
        << QByteArray("{\\rtf1 a{\\footnote\\pard\\plain {\\chftn} one}b\\par c{\\footnote {\\b two}}\\par}")
        << "ab\nc\n one\ntwo";
    QTest::newRow("footnote keeps the fonts") << vnHeader + "x{\\footnote\\f0 D\\'b8y}}" << QString::fromUtf8("x\nDáy");
    QTest::newRow("hidden text not shown") << QByteArray("{\\rtf1 a{\\v secret}b\\v c\\v0 d}") << "abd";
    // The \par is hidden along with the note, so no paragraph breaks there and a and b stand on
    // one line.
    QTest::newRow("hidden paragraph mark joins") << QByteArray("{\\rtf1 a{\\v note\\par}b}") << "ab";
    QTest::newRow("hidden footnote stays hidden") << QByteArray("{\\rtf1 a{\\v{\\footnote f}}b}") << "ab";
    QTest::newRow("unknown code page reads as 1252") << QByteArray("{\\rtf1\\ansicpg59999 caf\\'e9}") << QString::fromUtf8("café");
    QTest::newRow("caps shown as capitals")
        << QByteArray("{\\rtf1 {\\caps vi\\u7879?t} nam \\caps x\\caps0 y}") << QString::fromUtf8("VIỆT nam Xy");
    // A cell ends in a tab and a row in a newline, so the last cell also leaves a tab before the
    // line break.
    QTest::newRow("table cells and rows") << QByteArray("{\\rtf1\\trowd\\cellx100 a\\cell b\\cell\\row c}")
                                          << "a\tb\t\nc";
    QTest::newRow("text after the document ends") << QByteArray("{\\rtf1 a}b") << "a";
    QTest::newRow("truncated") << QByteArray("{\\rtf1 {\\b bold") << "bold";
    QTest::newRow("truncated escape") << QByteArray("{\\rtf1 a\\'4") << "a";
    // When no hex digits follow, only the \' is lost and the characters after it are read as text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zz}") << "azz";
    QTest::newRow("control bytes dropped") << QByteArray("{\\rtf1 a\\'00\\'07\x01 b}") << "a b";
    QTest::newRow("unbalanced closing") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1\\fs99999999999999999999 a \\u99999999999?b}") << "a b";
    QTest::newRow("lone backslash at end") << QByteArray("{\\rtf1 a\\") << "a";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    // Both text forms are held to the same expectation, the string first and then the bytes handed
    // out by the writer.
    QCOMPARE(Rtf::plainText(rtf), expected);
    QCOMPARE(utf8Of(rtf), expected.toUtf8());
}

void TestRtfReader::documentTextMatchesPlainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    QCOMPARE(doc.toPlainText(), expected);
}

void TestRtfReader::characterFormats()
{
    // Each format is put on a single letter, so the index used below is the letter's place in
    // "nbiusrhkpdvz", from n at 0 to z at 11. Most are switched off again at once, so that they do
    // not reach the next letter.
    const QByteArray rtf = vnHeader
                           + "\\f2\\fs20 n\\b b\\b0\\i i\\i0\\ul u\\ulnone\\strike s\\strike0\\cf1 r\\cf0\\highlight2 h"
                             "\\highlight0\\cb1 k\\cb0\\super p\\nosupersub\\sub d\\sub0\\f0\\fs32 v\\plain z}";
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("nbiusrhkpdvz"));

    const QTextCharFormat n = formatAt(doc, 0);
    QCOMPARE(family(n), QStringLiteral("Arial"));
    // \fs counts half points: \fs20 is 10 points, and \fs32 further on is 16.
    QCOMPARE(n.fontPointSize(), 10.0);
    QVERIFY(n.fontWeight() < QFont::Bold);
    QVERIFY(!n.fontItalic() && !n.fontUnderline() && !n.fontStrikeOut());
    QVERIFY(formatAt(doc, 1).fontWeight() >= QFont::Bold);
    QVERIFY(formatAt(doc, 2).fontItalic());
    QVERIFY(formatAt(doc, 3).fontUnderline());
    QVERIFY(formatAt(doc, 4).fontStrikeOut());
    QCOMPARE(formatAt(doc, 5).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatAt(doc, 6).background().color(), QColor(0, 128, 0));
    QCOMPARE(formatAt(doc, 7).background().color(), QColor(255, 0, 0));
    // \cf0 must leave the text colour unset, not set it to black; the property itself has to be
    // absent.
    QVERIFY(!formatAt(doc, 7).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(doc, 8).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(doc, 9).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(family(formatAt(doc, 10)), QStringLiteral(".VnTime"));
    QCOMPARE(formatAt(doc, 10).fontPointSize(), 16.0);
    const QTextCharFormat z = formatAt(doc, 11);
    QCOMPARE(family(z), QStringLiteral(".VnTime")); // \plain goes back to the default font
    QCOMPARE(z.fontPointSize(), 12.0);
}

void TestRtfReader::groupsRestoreFormats()
{
    QTextDocument doc;
    // The letters a to e stand at 0 to 4. Closing the inner group takes back only the underline,
    // so d keeps bold, italic, colour and Arial from the outer one; e, after both groups, is back
    // at the defaults.
    Rtf::read(vnHeader + "a{\\b\\i\\cf1\\f2 b{\\ul c}d}e}", &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("abcde"));
    QVERIFY(formatAt(doc, 2).fontUnderline());
    QVERIFY(formatAt(doc, 2).fontWeight() >= QFont::Bold);
    QVERIFY(!formatAt(doc, 3).fontUnderline());
    QVERIFY(formatAt(doc, 3).fontItalic());
    const QTextCharFormat e = formatAt(doc, 4);
    QVERIFY(e.fontWeight() < QFont::Bold);
    QVERIFY(!e.fontItalic());
    QVERIFY(!e.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(family(e), QStringLiteral(".VnTime"));
}

void TestRtfReader::paragraphFormats()
{
    QTextDocument doc;
    Rtf::read(QByteArray("{\\rtf1\\pard\\qc centre\\par\\pard\\qr\\li720\\ri360\\fi-240\\sb120\\sa60 right\\par"
                         "\\pard\\qj justified\\par\\pard plain\\par}"),
              &doc);
    // Four \par marks give four blocks, not five, because the last one ends the final paragraph
    // without opening another. In the second, \li720 becomes 720 / 15 = 48 and \fi-240 becomes
    // -16.
    QCOMPARE(doc.blockCount(), 4);
    const QTextBlock centre = doc.begin();
    QCOMPARE(centre.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat right = centre.next().blockFormat();
    QCOMPARE(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(right.leftMargin(), 48.0);   // twips / 15
    QCOMPARE(right.rightMargin(), 24.0);
    QCOMPARE(right.textIndent(), -16.0);
    QCOMPARE(right.topMargin(), 8.0);
    QCOMPARE(right.bottomMargin(), 4.0);
    QCOMPARE(centre.next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // \pard has to clear what earlier paragraphs set. Without that the last block would keep the
    // alignment of the one before.
    const QTextBlockFormat plain = doc.lastBlock().blockFormat();
    QCOMPARE(plain.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(plain.leftMargin(), 0.0);
}

void TestRtfReader::richEditDocumentInVnTime()
{
    QTextDocument doc;
    Rtf::read(fixture(QStringLiteral("richedit-vntime.rtf")), &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("BÀI 1: BỘ XỬ LÝ\n"
                                               "Dạy học chương trình hoá cho học sinh\n"
                                               "Ghi nhớ: Máy tính ẤN phím"));
    const QTextBlock title = doc.begin();
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(family(formatAt(doc, 0)), QStringLiteral(".VnTimeH"));
    QVERIFY(formatAt(doc, 0).fontWeight() >= QFont::Bold);
    QCOMPARE(formatAt(doc, 0).fontPointSize(), 16.0);
    // Counts the letters before the coloured word and adds the start of the block, since formatAt
    // takes positions in the whole document. It relies on each accented letter being one composed
    // character, in the literal as in the document.
    const int red = title.next().position() + int(QStringLiteral("Dạy học ").size());
    QCOMPARE(formatAt(doc, red).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(title.next().blockFormat().leftMargin(), 24.0);
    QCOMPARE(title.next().blockFormat().bottomMargin(), 8.0);
    QVERIFY(formatAt(doc, doc.lastBlock().position()).fontUnderline());
}

void TestRtfReader::wordDocumentInUnicode()
{
    const QByteArray rtf = fixture(QStringLiteral("word-unicode.rtf"));
    QCOMPARE(Rtf::plainText(rtf), QStringLiteral("Tiếng Việt là ngôn ngữ chính. Độc\nViết"));
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    QCOMPARE(family(formatAt(doc, 0)), QStringLiteral("Times New Roman"));
    QCOMPARE(formatAt(doc, 0).fontPointSize(), 13.0);
    QVERIFY(formatAt(doc, 0).fontWeight() >= QFont::Bold);
    // The text before the coloured word serves as a ruler: its length is the position of that word
    // in the first paragraph.
    QCOMPARE(formatAt(doc, int(QStringLiteral("Tiếng Việt là ngôn ngữ chính. ").size())).foreground().color(),
             QColor(192, 0, 0));
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Each row gives two sizes: the one at which the document shows the picture and the one of the
// decoded image. Goal sizes and scaling may change only the first.
void TestRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<QSize>("pixels");

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // Goal sizes are in twips, 15 to a pixel: 600 / 15 = 40 and 450 / 15 = 30. They take
    // precedence over the 4 x 3 pixels of the image.
    QTest::newRow("png with goal size")
        << "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " + hexOf(picture, "PNG") + "}b}"
        << QSize(40, 30) << QSize(4, 3);
    QTest::newRow("png at its own size")
        << "{\\rtf1 a{\\pict\\pngblip " + hexOf(picture, "PNG") + "}b}" << QSize(4, 3) << QSize(4, 3);
    QTest::newRow("png scaled") << "{\\rtf1 a{\\pict\\pngblip\\picscalex200\\picscaley50 " + hexOf(picture, "PNG")
                                       + "}b}"
                                << QSize(8, 2) << QSize(4, 3); // 1.5 rounds to 2
    QTest::newRow("jpeg") << "{\\rtf1 a{\\pict\\jpegblip\\picw4\\pich3 " + hexOf(picture, "JPEG") + "}b}"
                          << QSize(4, 3) << QSize(4, 3);
    // A BMP file starts with a 14-byte file header that \dibitmap data does not have, so the next
    // row cuts it off and begins at the bitmap header.
    const QByteArray bmp = QByteArray::fromHex(hexOf(picture, "BMP"));
    QTest::newRow("device-independent bitmap")
        << "{\\rtf1 a{\\pict\\dibitmap0\\picw4\\pich3 " + bmp.mid(14).toHex() + "}b}" << QSize(4, 3) << QSize(4, 3);
    // \bin needs the number of raw bytes, so the hex is turned back before it is counted. The
    // single space after the number is the delimiter and not part of the data.
    QTest::newRow("binary png") << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(QByteArray::fromHex(hexOf(picture, "PNG")).size())
                                       + " " + QByteArray::fromHex(hexOf(picture, "PNG")) + "}b}"
                                << QSize(4, 3) << QSize(4, 3);
    // A 16 x 2 one-bit bitmap: two bytes a row, white then black.
    QTest::newRow("device-dependent bitmap")
        << QByteArray("{\\rtf1 a{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2 "
                      "ff00ff00}b}")
        << QSize(16, 2) << QSize(16, 2);
    QTest::newRow("picture inside an object result")
        << "{\\rtf1 a{\\object\\objemb{\\*\\objdata 00}{\\result{\\pict\\pngblip " + hexOf(picture, "PNG") + "}}}b}"
        << QSize(4, 3) << QSize(4, 3);
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, shownSize);
    QFETCH(QSize, pixels);
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    // A picture takes one place in the document text, as an object replacement character; anything
    // more would mean that picture data leaked into the text.
    QCOMPARE(doc.toPlainText(), QStringLiteral("a") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("b"));
    const QList<QTextImageFormat> images = imagesOf(doc);
    QCOMPARE(images.size(), 1);
    QCOMPARE(QSize(qRound(images[0].width()), qRound(images[0].height())), shownSize);
    const QImage image = imageOf(doc, images[0]);
    QCOMPARE(image.size(), pixels);
    // The size tells the rows apart: the 4 x 3 picture is red, the other begins with a white
    // pixel. The red is checked with some slack because JPEG does not keep colours exactly.
    if (pixels == QSize(4, 3))
        QVERIFY(QColor(image.pixel(1, 1)).red() > 240);
    else
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
}

void TestRtfReader::metafilesShowAsEmptyFrames()
{
    QTextDocument doc;
    Rtf::read(QByteArray("{\\rtf1 {\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}"
                         "{\\pict\\emfblip\\picwgoal1500\\pichgoal750 01000000}"
                         "{\\pict\\pngblip\\picw10\\pich10 0badc0de}}"),
              &doc);
    const QList<QTextImageFormat> images = imagesOf(doc);
    // A picture that cannot be drawn still keeps its place and size. \picw2540 for a metafile is
    // in hundredths of a millimetre, one inch or 96 pixels; the goal of 1500 twips gives 1500 / 15
    // = 100.
    QCOMPARE(images.size(), 3);
    QCOMPARE(QSizeF(images[0].width(), images[0].height()), QSizeF(96, 48)); // 25.4 mm x 12.7 mm
    QCOMPARE(QSizeF(images[1].width(), images[1].height()), QSizeF(100, 50));
    QCOMPARE(QSizeF(images[2].width(), images[2].height()), QSizeF(10, 10)); // unreadable data: a frame
    for (const QTextImageFormat &f : images)
        QVERIFY(!imageOf(doc, f).isNull());
}

void TestRtfReader::alternativePicturesShownOnce()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QTextDocument doc;
    // Both groups describe one picture for different readers, and only the first may be used; the
    // 2 x 2 size shows that it was. The a and b in \picprop are also hex digits, so reading that
    // group as picture data would spoil the PNG.
    Rtf::read("{\\rtf1 {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv b}}}\\pngblip " + hexOf(picture, "PNG")
                  + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}}",
              &doc);
    QCOMPARE(imagesOf(doc).size(), 1);
    QCOMPARE(imageOf(doc, imagesOf(doc)[0]).size(), QSize(2, 2));
}

void TestRtfReader::stringFormRereadsTcvn3Letters()
{
    // A row read through the cursor holds raw TCVN3 bytes as their letters.
    const QString stored = Tcvn3::decode(vnHeader + "\\f0 D\xb9y h\xe4" "c}");
    QTextDocument doc;
    // The string form must turn such letters back into their bytes before parsing, so that the
    // font decides what they mean.
    Rtf::read(stored, &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Dạy học"));
    // Text that is not RTF has to come back unchanged, its Vietnamese letters not taken for stored
    // bytes.
    QCOMPARE(Rtf::plainText(QStringLiteral("Mục đích: plain")), QStringLiteral("Mục đích: plain"));
}

void TestRtfReader::realWorldDocumentsOpen_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/rtf-corpus"));
    const QStringList files = corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // Without this an empty or misplaced folder would give no rows, and nothing would be tested.
    QVERIFY(!files.isEmpty());
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << corpus.filePath(f);
}

void TestRtfReader::realWorldDocumentsOpen()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    // The document marks each picture with a replacement character, which the plain text does not
    // have, so these are taken out before comparing.
    const QString text = doc.toPlainText().remove(QChar(QChar::ObjectReplacementCharacter));
    QCOMPARE(text, Rtf::plainText(rtf));
    // Guards against runaway output: the text may not have more characters than the input has
    // bytes.
    QVERIFY(text.size() <= rtf.size());
    QCOMPARE(utf8Of(rtf), Rtf::plainText(rtf).toUtf8());
}

void TestRtfReader::everyPrefixOpens()
{
    const QByteArray rtf = fixture(QStringLiteral("richedit-vntime.rtf"));
    // Cuts the document at each byte, from empty input to the whole, so that some cuts fall inside
    // a control word, an escape or a table. There is no fixed expectation; the three outputs only
    // have to agree on what is left.
    for (int n = 0; n <= rtf.size(); ++n) {
        QTextDocument doc;
        Rtf::read(rtf.left(n), &doc);
        QCOMPARE(doc.toPlainText(), Rtf::plainText(rtf.left(n)));
        QCOMPARE(utf8Of(rtf.left(n)), Rtf::plainText(rtf.left(n)).toUtf8());
    }
}

// A text the UTF-8 writer must give exactly as the string's toUtf8 does:
// halves of surrogate pairs, marks that join the letter before them, capitals.
void TestRtfReader::utf8TextIsThePlainTextsBytes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray cp1258 = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0 ";
    // The literal is split after \x80 because b is a hex digit, and C++ would otherwise read \x80b
    // as one number.
    QTest::newRow("pair") << QByteArray("{\\rtf1 a\\u-10179?\\u-8704?b}") << QByteArray("a\xf0\x9f\x98\x80" "b");
    // Half of a pair with no partner becomes "?", as toUtf8 makes it. The writer cannot tell when
    // it meets the high half, so it has to hold it until it sees what follows.
    QTest::newRow("high half at the end") << QByteArray("{\\rtf1 a\\u-10179?}") << QByteArray("a?");
    QTest::newRow("high half before text") << QByteArray("{\\rtf1 \\u-10179?ab}") << QByteArray("?ab");
    QTest::newRow("high half before a letter") << QByteArray("{\\rtf1 \\u-10179?\\u233?}") << QByteArray("?\xc3\xa9");
    QTest::newRow("high half before a paragraph") << QByteArray("{\\rtf1 \\u-10179?\\par b}") << QByteArray("?\nb");
    // The second high half shows that the first has no partner, so that one becomes "?" while the
    // second still joins the low half.
    QTest::newRow("two high halves, one low") << QByteArray("{\\rtf1 \\u-10179?\\u-10179?\\u-8704?}")
                                              << QByteArray("?\xf0\x9f\x98\x80");
    QTest::newRow("low half alone") << QByteArray("{\\rtf1 a\\u-8704?b}") << QByteArray("a?b");
    // The length is given because a QByteArray made from a literal alone would stop at the nul.
    QTest::newRow("nul character") << QByteArray("{\\rtf1 a\\u0?b}") << QByteArray("a\0b", 3);
    QTest::newRow("highest character") << QByteArray("{\\rtf1 \\u-1?}") << QByteArray("\xef\xbf\xbf");
    QTest::newRow("mark joins a letter") << cp1258 + "a\\'ec}" << QByteArray("\xc3\xa1");
    // The joined letter can be longer than the one it replaces: â is two bytes (c3 a2) and ấ is
    // three (e1 ba a5). Bytes already written for â could not be mended afterwards.
    QTest::newRow("mark joins a two-byte letter") << cp1258 + "\\'e2\\'ec}" << QByteArray("\xe1\xba\xa5");
    QTest::newRow("mark at the start") << cp1258 + "\\'ec" "a}" << QByteArray("\xcc\x81" "a");
    QTest::newRow("mark after a pair") << cp1258 + "\\u-10179?\\u-8704?\\'ec}"
                                       << QByteArray("\xf0\x9f\x98\x80\xcc\x81");
    QTest::newRow("mark after a high half") << cp1258 + "\\u-10179?\\'ec}" << QByteArray("?\xcc\x81");
    // The mark reaches back over the paragraph break to the a, so the last letter of a paragraph
    // is not final when the paragraph ends. A \line is itself a character, and in the next row the
    // mark stays behind it.
    QTest::newRow("mark after a paragraph joins the letter before it") << cp1258 + "a\\par\\'ec" "b}"
                                                                       << QByteArray("\xc3\xa1\nb");
    QTest::newRow("mark after a line break") << cp1258 + "a\\line\\'ec}" << QByteArray("a\n\xcc\x81");
    QTest::newRow("mark joins a capital") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0{\\caps a\\'ec}}")
                                          << QByteArray("\xc3\x81");
    QTest::newRow("capitals of a run after a paragraph") << QByteArray("{\\rtf1 a\\par{\\caps bc}d}")
                                                         << QByteArray("a\nBCd");
    QTest::newRow("capital font after a high half")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 .VnTime;}{\\f1 .VnTimeH;}}\\f0 \\u-10179?{\\f1 ab\\'b8}c}")
        << QByteArray("?AB\xc3\x81" "c");
}

void TestRtfReader::utf8TextIsThePlainTextsBytes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, expected);
    // Both forms are compared with bytes written out by hand, so a mistake shared by the two is
    // still noticed.
    QCOMPARE(Rtf::plainText(rtf).toUtf8(), expected);
    QCOMPARE(utf8Of(rtf), expected);
}

// The text is handed out in parts of some hundred kilobytes: whatever stands at
// the end of one part (a letter a mark may still join, half of a pair, the
// start of a run made capitals) comes out as it does in one piece.
void TestRtfReader::utf8TextAcrossParts_data()
{
    // The test puts a long run of the letter a between head and tail, which moves the tail to a
    // chosen place in the output. The head opens the document and the tail closes it.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("mark") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}}\\f0 ")
                          << QByteArray("\\'e2\\'ec\\'ec" "b\\par\\'ec" "c}");
    QTest::newRow("pair") << QByteArray("{\\rtf1 ") << QByteArray("\\u-10179?\\u-8704?\\u-10179?x}");
    QTest::newRow("capitals") << QByteArray("{\\rtf1 ") << QByteArray("{\\caps abc\\u233?def}ghi}");
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 ") << QByteArray("\\par\\par x\\line\\~y}");
}

void TestRtfReader::utf8TextAcrossParts()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    for (const qsizetype size : {qsizetype(1) << 16, qsizetype(1) << 18, qsizetype(1) << 20}) {
        // Nine lengths around each size, from 6 below to 2 above, let the boundary fall before,
        // inside and after the first characters of the tail. For 1 << 16 these are 65530 to 65538.
        for (qsizetype n = size - 6; n <= size + 2; ++n) {
            const QByteArray rtf = head + QByteArray(n, 'a') + tail;
            QCOMPARE(utf8Of(rtf), Rtf::plainText(rtf).toUtf8());
        }
    }
    // One run of capitals longer than a part.
    const QByteArray run = head + "{\\caps " + QByteArray(3 << 20, 'q') + "}" + tail;
    QCOMPARE(utf8Of(run), Rtf::plainText(run).toUtf8());
}

// Documents drawn from the words and symbols above, mixed at random.
void TestRtfReader::utf8TextOfRandomDocuments()
{
    // Opening and closing braces are drawn independently, and some pieces are cut short or swallow
    // what follows, such as \' and \bin2. Many documents are thus malformed on purpose.
    static const char *const pieces[] = {
        "a", "Bc ", "xyz", " ", "\\par ", "\\line ", "\\tab ", "\\~", "\\_", "{", "}", "{\\caps ", "\\caps0 ",
        "{\\v ", "\\v0 ", "\\f0 ", "\\f1 ", "\\f2 ", "\\f3 ", "\\'e2", "\\'ec", "\\'cc", "\\'b8", "\\'b9", "\\'a4",
        "\\'40", "\\u-10179?", "\\u-8704?", "\\u233?", "\\u7841?", "\\uc0", "\\uc1", "{\\footnote ", "\\'",
        "{\\*\\x ", "\\bin2 ", "\\plain ", "\\{", "\\\\"};
    const QByteArray header = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset163 Arial;}{\\f1 .VnTime;}{\\f2 .VnTimeH;}"
                              "{\\f3\\fcharset136 MingLiU;}}";
    // The fixed seed draws the same 3000 documents in each run, so a failure can be repeated.
    QRandomGenerator random(20270104);
    for (int doc = 0; doc < 3000; ++doc) {
        QByteArray rtf = header;
        // The upper bound is excluded, so a document has 1 to 119 pieces. No closing brace is
        // added at the end.
        const int count = int(random.bounded(1, 120));
        for (int i = 0; i < count; ++i)
            rtf += pieces[random.bounded(int(std::size(pieces)))];
        QCOMPARE(utf8Of(rtf), Rtf::plainText(rtf).toUtf8());
    }
}

void TestRtfReader::utf8TextStopsAtAFailedWrite()
{
    QByteArray rtf = "{\\rtf1 ";
    // Gives nearly a million bytes of text, enough for several parts. A writer that went on after
    // the refusal would call again, and the count below would exceed one.
    for (int i = 0; i < 200000; ++i)
        rtf += "word\\par ";
    rtf += "}";
    int calls = 0;
    QVERIFY(!Rtf::writePlainText(rtf, [&calls](const QByteArray &) {
        ++calls;
        return false;
    }));
    QCOMPARE(calls, 1);
    // Input that is not RTF must report a failed write too.
    QVERIFY(!Rtf::writePlainText(QByteArray("not rtf"), [](const QByteArray &) { return false; }));
    // An empty text has nothing to hand out, so the refusing function is not called and the result
    // is success.
    QVERIFY(Rtf::writePlainText(QByteArray("{\\rtf1 }"), [](const QByteArray &) { return false; }));
}

void TestRtfReader::hostileInputIsBounded_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Groups this deep must neither exhaust the stack nor lose count: x is still shown at the
    // bottom, and y is reached only if the closing braces are matched against the opening ones.
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}"
                                  << "xy";
    QTest::newRow("deep unclosed nesting") << "{\\rtf1 " + QByteArray(100000, '{') + "x" << "x";
    // Inside a dropped group the braces still have to be counted, or the skipping would stop too
    // early or swallow the y.
    QTest::newRow("deep skipped nesting") << "{\\rtf1 {\\*\\x " + QByteArray(100000, '{') + QByteArray(100000, '}')
                                                 + "}y}"
                                          << "y";
    QTest::newRow("bin longer than the input") << QByteArray("{\\rtf1 a\\bin2000000000 xyz}") << "a";
    // The stated sizes must not be believed when memory is set aside, as there is a single byte of
    // data. The text on both sides has to survive.
    QTest::newRow("picture of absurd size")
        << QByteArray("{\\rtf1 a{\\pict\\wbitmap0\\picw2000000000\\pich2000000000\\picwgoal2000000000 ff}b}")
        << "ab";
    QByteArray many("{\\rtf1 ");
    for (int i = 0; i < 20000; ++i)
        many += "a\\par ";
    // The last \par only ends the text, so 20000 letters are joined by 19999 newlines.
    QTest::newRow("many paragraphs") << many + "}" << (QStringList(20000, QStringLiteral("a")).join(u'\n'));
    // Every code page a document can name shares the table of 1252 unless the
    // system knows it: memory stays flat.
    QByteArray pages("{\\rtf1 ");
    for (int page = 1; page < 65536; page += 7)
        pages += "\\ansicpg" + QByteArray::number(page) + " x";
    // The loop takes pages 1, 8, 15 and so on up to 65535, which is 65535 / 7 + 1 = 9363 in whole
    // numbers, and each adds one x.
    QTest::newRow("every code page") << pages + "}" << QString(65535 / 7 + 1, u'x');
}

void TestRtfReader::hostileInputIsBounded()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(Rtf::plainText(rtf), expected);
    QCOMPARE(utf8Of(rtf), expected.toUtf8());
    QTextDocument doc;
    Rtf::read(rtf, &doc);
    // Some of these rows may leave a picture frame in the document, which the expected text does
    // not mention.
    QCOMPARE(doc.toPlainText().remove(QChar(QChar::ObjectReplacementCharacter)), expected);
}

void TestRtfReader::toolCommand_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("expected");
    // The text row holds the complete output, including the newline the tool puts at the end; the
    // html row lists fragments that have to occur somewhere in the page.
    QTest::newRow("text") << "text"
                          << QStringList{QStringLiteral("BÀI 1: BỘ XỬ LÝ\nDạy học chương trình hoá cho học sinh\n"
                                                        "Ghi nhớ: Máy tính ẤN phím\n")};
    QTest::newRow("html") << "html"
                          << QStringList{QStringLiteral("<html>"), QStringLiteral("font-weight:700"),
                                         QStringLiteral("color:#ff0000"), QStringLiteral("chương trình")};
}

void TestRtfReader::toolCommand()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, expected);
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL),
               {QStringLiteral("rtf"), mode, QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/rtf/richedit-vntime.rtf")});
    // Also fails when the tool could not be started, not only when it takes longer than 30
    // seconds.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (mode == QLatin1String("text"))
        QCOMPARE(out, expected.first());
    for (const QString &part : expected)
        QVERIFY2(out.contains(part), qPrintable(part));
}

// The tool's text is the reader's, as a text file: ending in a new line.
void TestRtfReader::toolTextIsThePlainText_data()
{
    QTest::addColumn<QString>("path");
    for (const char *folder : {"/tests/core_data/rtf", "/tests/core_data/rtf-corpus"}) {
        const QDir dir(QStringLiteral(DAYHOC_SOURCE_DIR) + QLatin1String(folder));
        for (const QString &f : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    // An empty path asks the test to build its own large document.
    QTest::newRow("large") << QString();
}

void TestRtfReader::toolTextIsThePlainText()
{
    QFETCH(QString, path);
    // Deletes the folder and the file in it on leaving the function, so it has to live until the
    // tool has finished reading.
    QTemporaryDir dir;
    if (path.isEmpty()) {
        // Some megabytes of TCVN3 text in many parts, ending without a new line.
        QByteArray rtf = vnHeader + "\\f0 ";
        while (rtf.size() < 3 * 1024 * 1024)
            rtf += vn(QStringLiteral("Dạy học ")) + "{\\f1 " + vn(QStringLiteral("chương trình")) + "}\\par \\u-10179?\\u-8704?";
        rtf += "x}";
        path = dir.filePath(QStringLiteral("large.rtf"));
        // This file object shadows nothing outside the block and closes at its end, which flushes
        // the data before the file is opened for reading and before the tool sees it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray expected = Rtf::plainText(f.readAll()).toUtf8();
    // The tool adds a newline only where one is wanting: an empty text stays empty, and a text
    // that already ends in one gets no second.
    if (!expected.isEmpty() && !expected.endsWith('\n'))
        expected += '\n';
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("rtf"), QStringLiteral("text"), path});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    const QByteArray out = tool.readAllStandardOutput();
    // The sizes are compared first because they make a short, useful message; the contents go
    // through QVERIFY, which does not print megabytes when they differ.
    QCOMPARE(out.size(), expected.size());
    QVERIFY(out == expected);
}

// Makes the application object that fonts and images need, then runs the class. The moc include
// after it is required because a class with Q_OBJECT is defined in a source file rather than a
// header.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
