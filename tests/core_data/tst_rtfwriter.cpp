/*
 * Tests RTF writing by round trip: a document is built from runs, written, read into a second
 * document, and both are flattened to string lists that must match. The describe helper decides
 * what counts as equal, so a property it leaves out is not tested by the round trips. Other cases
 * look for exact RTF text, because an error made alike by reader and writer would cancel out in a
 * round trip. The cases share no state, and each builds or reads its own documents.
 */
#include "Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

namespace {

// A stretch of text in one format. Brace lists fill the fields in order, so {text, family} works
// only while these two stay first. The colours are invalid by default, which formatOf takes as not
// set.
struct Run {
    QString text;
    QString family = QStringLiteral(".VnTime");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor color = {};
    QColor background = {};
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
};

// Sets each font property even at its default, so the built text carries explicit values to
// compare with those the reader sets. Colours are the exception: an invalid one adds no brush, and
// describe then prints an empty name.
QTextCharFormat formatOf(const Run &r)
{
    QTextCharFormat f;
    f.setFontFamilies({r.family});
    f.setFontPointSize(r.size);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strike);
    if (r.color.isValid())
        f.setForeground(r.color);
    if (r.background.isValid())
        f.setBackground(r.background);
    f.setVerticalAlignment(r.vertical);
    return f;
}

// A document of paragraphs, each a list of runs.
void build(QTextDocument &doc, const QList<QList<Run>> &paragraphs, const QList<QTextBlockFormat> &blocks = {})
{
    // A new document already holds one empty block, so only later paragraphs insert one.
    // insertBlock copies the format of the block before it, so a paragraph without an entry in
    // blocks inherits the last format set.
    QTextCursor c(&doc);
    for (int p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            c.insertBlock();
        if (p < blocks.size())
            c.setBlockFormat(blocks[p]);
        for (const Run &r : paragraphs[p])
            c.insertText(r.text, formatOf(r));
    }
}

// Every character with the formats the writer keeps, runs of equal formats merged.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        out << QStringLiteral("paragraph align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(bf.leftMargin())
                   .arg(bf.rightMargin())
                   .arg(bf.textIndent())
                   .arg(bf.topMargin())
                   .arg(bf.bottomMargin());
        // Starts empty in each block, while props never is, so the first text fragment opens a new
        // line. Neighbouring fragments that print alike are joined: "ab" and "c" in one format
        // give a single line ending in "abc".
        QString last;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat im = f.toImageFormat();
                // The name finds the picture but is not printed, so the reader is free to store it
                // under another. A failed lookup gives a null image, printed as 0x0 with first=0.
                const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(im.name())).value<QImage>();
                out << QStringLiteral("picture %1x%2 of %3x%4 first=%5")
                           .arg(im.width())
                           .arg(im.height())
                           .arg(image.width())
                           .arg(image.height())
                           .arg(image.isNull() ? 0 : image.pixel(0, 0), 0, 16);
                // Text after a picture must open its own line. If last were kept, text in the same
                // format as before would be appended to the picture's line.
                last.clear();
                continue;
            }
            const QStringList families = f.fontFamilies().toStringList();
            const QString props =
                QStringLiteral("%1 %2 b%3 i%4 u%5 s%6 fg%7 bg%8 v%9")
                    .arg(families.isEmpty() ? QString() : families.first())
                    .arg(f.fontPointSize())
                    .arg(f.fontWeight() >= QFont::Bold)
                    .arg(f.fontItalic())
                    .arg(f.fontUnderline())
                    .arg(f.fontStrikeOut())
                    .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString())
                    .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString())
                    .arg(int(f.verticalAlignment()));
            if (props == last) {
                out.last() += fr.text();
            } else {
                out << props + QStringLiteral(": ") + fr.text();
                last = props;
            }
        }
    }
    return out;
}

QByteArray written(const QTextDocument &doc)
{
    const QByteArray rtf = Rtf::write(doc);
    // This only logs; it does not fail the test. Newline is the one control byte let through. The
    // cast matters where char is signed: 0xb5 would be negative there and pass as below 0x80.
    if (!std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80 && (c >= 0x20 || c == '\n'); }))
        qWarning("writer emitted a byte outside printable 7-bit ASCII");
    return rtf;
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void outputIsRichEditStyleAscii();
    void toneCapitalsGoToTheCapitalFont();
    void capitalFontWritesSmallLetters();
    void otherFontsUseCodePageAndUnicode();
    void paragraphFormatsRoundTrip();
    void picturesRoundTripAsPng();
    void storedPngPicturesKeepTheirBytes();
    void olderDocumentRoundTrips_data();
    void olderDocumentRoundTrips();
};

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<QList<QList<Run>>>("paragraphs");

    // Neither document has a fragment here, so only the paragraph line is compared.
    QTest::newRow("empty") << QList<QList<Run>>{{}};
    QTest::newRow("ascii with RTF symbols") << QList<QList<Run>>{{{QStringLiteral("a\\b {c} d;e")}}};
    QTest::newRow("Vietnamese in .VnTime")
        << QList<QList<Run>>{{{QStringLiteral("Dạy học chương trình hoá, Đường Ưu Ơn Ăn Âm Êm Ôm")}}};
    Run bold{QStringLiteral("đậm")};
    bold.bold = true;
    Run italic{QStringLiteral("nghiêng")};
    italic.italic = true;
    italic.size = 14.5;
    Run underline{QStringLiteral("gạch")};
    underline.underline = true;
    underline.strike = true;
    Run coloured{QStringLiteral("màu")};
    coloured.color = QColor(200, 0, 0);
    coloured.background = QColor(255, 255, 0);
    Run super{QStringLiteral("2")};
    super.vertical = QTextCharFormat::AlignSuperScript;
    Run sub{QStringLiteral("i")};
    sub.vertical = QTextCharFormat::AlignSubScript;
    Run arial{QStringLiteral("Arial text"), QStringLiteral("Arial")};
    arial.size = 9;
    // The runs touch each other, so each format has to be ended as well as begun: bold that leaked
    // into the italic run would show in describe.
    QTest::newRow("formats") << QList<QList<Run>>{{bold, italic, underline, coloured, super, sub, arial}};
    QTest::newRow("paragraphs, empty lines, tabs and line breaks")
        << QList<QList<Run>>{{{QStringLiteral("một\thai")}}, {}, {{QStringLiteral("ba") + QChar(0x2028) + "bốn"}}, {}};
    QTest::newRow("Unicode font") << QList<QList<Run>>{
        {{QStringLiteral("Tiếng Việt, café, € “quote” 日本語 😀"), QStringLiteral("DejaVu Sans")}}};
    QTest::newRow("characters TCVN3 lacks in a .Vn font")
        << QList<QList<Run>>{{{QStringLiteral("€ 日 ñ é ß"), QStringLiteral(".VnArial")}}};
    // toPlainText turns a non-breaking space into a plain one, so in this row only the describe
    // comparison can tell them apart.
    QTest::newRow("non-breaking space") << QList<QList<Run>>{{{QStringLiteral("a") + QChar(0xA0) + "b"}}};
}

void TestRtfWriter::roundTrip()
{
    QFETCH(QList<QList<Run>>, paragraphs);
    QTextDocument doc;
    build(doc, paragraphs);
    QTextDocument back;
    Rtf::read(written(doc), &back);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QCOMPARE(describe(back), describe(doc));
}

void TestRtfWriter::outputIsRichEditStyleAscii()
{
    QTextDocument doc;
    Run red{QStringLiteral("Bài học")};
    red.color = Qt::red;
    build(doc, {{red}});
    const QByteArray rtf = written(doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 "));
    QVERIFY(rtf.contains("\\fnil\\fcharset0 .VnTime;}"));
    // The empty entry before the first semicolon is colour 0, the automatic one. Red therefore
    // gets number 1, which the text selects with cf1.
    QVERIFY(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
    // In a .Vn font the letters go out as TCVN3 bytes in hex escapes: b5 for à and e4 for ọ.
    QVERIFY(rtf.contains("B\\'b5i h\\'e4c"));
    // RTF gives font sizes in half points, so 12 points become 24.
    QVERIFY(rtf.contains("\\fs24"));
    QVERIFY(rtf.contains("\\cf1"));
    QVERIFY(rtf.trimmed().endsWith("\\par\n}"));
    QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
}

void TestRtfWriter::toneCapitalsGoToTheCapitalFont()
{
    QTextDocument doc;
    // TCVN3 has no codes for capitals with tone marks, so Ấ and À need a small letter in a font
    // that draws capitals. The families read back then differ from those built, which is why the
    // text and fonts are checked instead of comparing describe with the input.
    build(doc, {{{QStringLiteral("ẤN Độ À")}}});
    const QByteArray rtf = written(doc);
    QVERIFY(rtf.contains(" .VnTimeH;}"));
    QTextDocument back;
    Rtf::read(rtf, &back);
    QCOMPARE(back.toPlainText(), QStringLiteral("ẤN Độ À"));
    // The capitals come back in the capital font, the rest in the plain one.
    QTextCursor c(&back);
    // charFormat describes the character before the cursor: position 1 gives Ấ and position 2
    // gives N.
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral(".VnTimeH"));
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral(".VnTime"));
    // Written again and read, nothing changes.
    QTextDocument again;
    Rtf::read(Rtf::write(back), &again);
    QCOMPARE(describe(again), describe(back));
}

void TestRtfWriter::capitalFontWritesSmallLetters()
{
    QTextDocument doc;
    build(doc, {{{QStringLiteral("BÀI MỘT"), QStringLiteral(".VnTimeH")}}});
    const QByteArray rtf = written(doc);
    // The font draws small letters as capitals, so the text is stored small: b5 is à and e9 is ộ.
    // plainText has to raise the letters again by looking at the font.
    QVERIFY(rtf.contains("b\\'b5i m\\'e9t"));
    QCOMPARE(Rtf::plainText(rtf), QStringLiteral("BÀI MỘT"));
}

void TestRtfWriter::otherFontsUseCodePageAndUnicode()
{
    QTextDocument doc;
    build(doc, {{{QStringLiteral("café ạ"), QStringLiteral("Times New Roman")}}});
    const QByteArray rtf = written(doc);
    // Code page 1252 has é as e9, the byte that stands for ộ in a .Vn font. It lacks ạ, which goes
    // out as a Unicode escape with its decimal code (0x1EA1 = 7841) and a question mark for
    // readers that do not know the escape.
    QVERIFY(rtf.contains("caf\\'e9 \\u7841?"));
}

void TestRtfWriter::paragraphFormatsRoundTrip()
{
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    // A hanging indent: the first line starts at 48 - 16 = 32, so the sign must survive the trip.
    indented.setTextIndent(-16);
    indented.setTopMargin(8);
    indented.setBottomMargin(4);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    QTextDocument doc;
    // The last paragraph gets an explicit default format; without it insertBlock would carry the
    // right alignment on.
    build(doc, {{{QStringLiteral("giữa")}}, {{QStringLiteral("thụt lề")}}, {{QStringLiteral("phải")}}, {{"trái"}}},
          {centre, indented, right, QTextBlockFormat()});
    QTextDocument back;
    Rtf::read(written(doc), &back);
    QCOMPARE(describe(back), describe(doc));
}

void TestRtfWriter::picturesRoundTripAsPng()
{
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 200));
    QTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")), QVariant(picture));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("trước "), formatOf(Run()));
    QTextImageFormat f;
    f.setName(QStringLiteral("picture.png"));
    f.setWidth(50);
    f.setHeight(40);
    // Adds the font properties and leaves the name and size alone, since formatOf sets neither.
    f.merge(formatOf(Run()));
    c.insertImage(f);
    c.insertText(QStringLiteral(" sau"), formatOf(Run()));
    const QByteArray rtf = written(doc);
    // picw and pich are stored pixels, the goals are the shown size in twips. At 96 pixels and
    // 1440 twips to the inch a pixel is 15 twips: 50 * 15 = 750 and 40 * 15 = 600.
    QVERIFY(rtf.contains("{\\pict\\pngblip\\picw5\\pich4\\picwgoal750\\pichgoal600"));
    QTextDocument back;
    Rtf::read(rtf, &back);
    QCOMPARE(describe(back), describe(doc));
}

// A picture read from PNG is written back with the very bytes it came with:
// saving a frame again never re-encodes (or slowly alters) its pictures.
void TestRtfWriter::storedPngPicturesKeepTheirBytes()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    // For PNG the quality changes only the compression, so each result decodes to the same pixels.
    const auto encoded = [&](int quality) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG", quality);
        return png;
    };
    const QByteArray png = encoded(100); // not the compression the writer would choose
    // Guards the test itself: if both settings gave the same bytes, a writer that encoded the
    // picture anew could pass.
    QVERIFY(png != encoded(-1));
    const QByteArray hex = png.toHex();
    QTextDocument doc;
    Rtf::read("{\\rtf1 {\\pict\\pngblip\\picw40\\pich30 " + hex + "}\\par}", &doc);
    const QByteArray rtf = written(doc);
    QByteArray body = rtf.mid(rtf.indexOf("\\pichgoal"));
    // Both indexOf calls still see the old body. The cut runs from the newline ending the picture
    // header up to the closing brace, leaving hex digits and line breaks. The comparison below is
    // case-sensitive, so the writer must use small hex digits as toHex does.
    body = body.mid(body.indexOf('\n')).left(body.indexOf('}') - body.indexOf('\n'));
    body.replace('\n', QByteArray());
    QCOMPARE(body, hex);
}

void TestRtfWriter::olderDocumentRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("RichEdit in .VnTime") << QStringLiteral("richedit-vntime.rtf");
    QTest::newRow("Word in Unicode") << QStringLiteral("word-unicode.rtf");
}

void TestRtfWriter::olderDocumentRoundTrips()
{
    QFETCH(QString, name);
    QFile file(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/rtf/") + name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument first;
    Rtf::read(file.readAll(), &first);
    QTextDocument second;
    // The first reading is the standard, not the file: what the reader drops from the file lies
    // outside this test.
    Rtf::read(written(first), &second);
    QCOMPARE(describe(second), describe(first));
}

// Text documents and their fonts need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
