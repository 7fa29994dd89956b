/*
 * Checks the mapping between bytes and the characters they become under Windows code pages 1252
 * and 1258, in both directions, and the guess at which page a set of texts was read under. Single
 * bytes are compared with the platform's decoder, whole texts with bytes written out by hand, and
 * the page choice with Vietnamese samples that windowsReading() garbles by way of TCVN3.
 */
#include "JetCodePage.h"
#include "Tcvn3.h"

#include <QStringDecoder>
#include <QtTest>

using JetCodePage::Page;

Q_DECLARE_METATYPE(Page)

namespace {

const char *windowsName(Page page)
{
    return page == Page::Cp1252 ? "windows-1252" : "windows-1258";
}

// How a Windows of the given page read the TCVN3 bytes of a text: the Unicode a
// Jet 4 file of the old program holds.
QString windowsReading(const QString &text, Page page)
{
    // For example, "Dạy học" becomes the TCVN3 bytes 44 B9 79 20 68 E4 63, which page 1252 shows
    // as "D¹y häc".
    QStringDecoder decoder(windowsName(page));
    return decoder(Tcvn3::encode(text));
}

} // namespace

class TestJetCodePage : public QObject {
    Q_OBJECT

private slots:
    // Every byte of both pages: the reading agrees with the platform's own
    // table (undefined bytes read as the control character of their value), and
    // undoing it gives the byte back.
    void everyByte_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("byte");
        for (const Page page : {Page::Cp1252, Page::Cp1258}) {
            for (int b = 0; b < 256; ++b)
                QTest::addRow("%d-%02X", JetCodePage::number(page), b) << page << b;
        }
    }

    void everyByte()
    {
        QFETCH(Page, page);
        QFETCH(int, byte);
        QStringDecoder decoder(windowsName(page));
        // Whether Qt knows a code page by name can depend on the platform; without this check the
        // comparisons below could rest on a decoder that does not work.
        QVERIFY(decoder.isValid());
        const QString windows = decoder(QByteArray(1, char(byte)));
        QCOMPARE(windows.size(), 1);
        const char16_t ch = JetCodePage::charOf(page, static_cast<unsigned char>(byte));
        QCOMPARE(ch, windows.at(0).unicode());
        const auto back = JetCodePage::bytesOf(QString(QChar(ch)), page);
        QVERIFY(back);
        QCOMPARE(*back, QByteArray(1, char(byte)));
    }

    void undefinedBytesReadAsControls_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QList<int>>("bytes");
        QTest::newRow("1252") << Page::Cp1252 << QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D};
        QTest::newRow("1258") << Page::Cp1258 << QList<int>{0x81, 0x8A, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9D, 0x9E};
    }

    // The expected value is the byte itself, 0x81 giving U+0081, so this test holds without the
    // platform's decoder.
    void undefinedBytesReadAsControls()
    {
        QFETCH(Page, page);
        QFETCH(QList<int>, bytes);
        for (const int b : bytes)
            QCOMPARE(int(JetCodePage::charOf(page, static_cast<unsigned char>(b))), b);
    }

    void textsComeBackAsTheirBytes_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("badIndex"); // -1: maps back
        const QByteArray dayHoc("\x44\xB9\x79\x20\x68\xE4\x63", 7); // "Dạy học" in TCVN3
        QTest::newRow("1252 reading") << Page::Cp1252 << QStringLiteral("D¹y häc") << dayHoc << -1;
        // The literal is split because a hex escape takes in every hex digit that follows: "\x81b"
        // would be one escape, not two characters.
        QTest::newRow("undefined byte") << Page::Cp1252 << QStringLiteral("a\u0081b") << QByteArray("a\x81" "b") << -1;
        QTest::newRow("euro sign") << Page::Cp1252 << QStringLiteral("\u20AC") << QByteArray("\x80") << -1;
        QTest::newRow("1258 letter under 1252") << Page::Cp1252 << QStringLiteral("h\u0103c") << QByteArray() << 1;
        QTest::newRow("1258 letter") << Page::Cp1258 << QStringLiteral("h\u0103c") << QByteArray("h\xE3" "c") << -1;
        // The mark must yield its own byte, EC; composing the pair to á first would give a single
        // byte instead.
        QTest::newRow("combining mark kept apart") << Page::Cp1258 << QStringLiteral("a\u0301") << QByteArray("a\xEC") << -1;
        QTest::newRow("1252 letter under 1258") << Page::Cp1258 << QStringLiteral("\u00E3") << QByteArray() << 0;
        // Three characters have no byte here; the index of the first is expected, 1, just after
        // the x.
        QTest::newRow("cyrillic") << Page::Cp1252 << QStringLiteral("xМир") << QByteArray() << 1;
        QTest::newRow("empty") << Page::Cp1258 << QString() << QByteArray() << -1;
    }

    void textsComeBackAsTheirBytes()
    {
        QFETCH(Page, page);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, badIndex);
        qsizetype bad = -1;
        const auto back = JetCodePage::bytesOf(text, page, &bad);
        QCOMPARE(bool(back), badIndex < 0);
        if (back)
            QCOMPARE(*back, bytes);
        else
            QCOMPARE(int(bad), badIndex);
    }

    void autoChoosesThePage_data()
    {
        QTest::addColumn<QList<QString>>("texts");
        QTest::addColumn<Page>("page");
        // ế, ý and ó are bytes the two pages read differently.
        const QList<QString> vietnamese = {QStringLiteral("Tiếng Việt"), QStringLiteral("Môn lý thuyết"),
                                           QStringLiteral("Học sinh có mặt"), QStringLiteral("Lớp 10A")};
        QList<QString> as1252;
        QList<QString> as1258;
        for (const QString &t : vietnamese) {
            as1252 << windowsReading(t, Page::Cp1252);
            as1258 << windowsReading(t, Page::Cp1258);
        }
        QTest::newRow("read under 1252") << as1252 << Page::Cp1252;
        QTest::newRow("read under 1258") << as1258 << Page::Cp1258;
        // With nothing to tell the pages apart, here and for the empty list below, Cp1252 is the
        // answer.
        QTest::newRow("plain ASCII") << QList<QString>{QStringLiteral("abc"), QStringLiteral("10A")} << Page::Cp1252;
        QTest::newRow("no texts") << QList<QString>() << Page::Cp1252;
        // One stray character of another alphabet: the page that maps the rest wins.
        QTest::newRow("1258 with one stray") << (as1258 << QStringLiteral("Мир")) << Page::Cp1258;
    }

    void autoChoosesThePage()
    {
        QFETCH(QList<QString>, texts);
        QFETCH(Page, page);
        QCOMPARE(JetCodePage::choose(texts), page);
    }

    void countsVietnameseLetters()
    {
        // Counted on TCVN3 bytes, not on Unicode: ạ, ọ, ư, ơ, ì and á make 6, and plain ASCII
        // letters add nothing.
        QCOMPARE(JetCodePage::vietnameseLetters(Tcvn3::encode(QStringLiteral("Dạy học chương trình hoá"))), 6);
        QCOMPARE(JetCodePage::vietnameseLetters("plain text"), 0);
    }

    void pageNumbers()
    {
        QCOMPARE(JetCodePage::fromNumber(1252), Page::Cp1252);
        QCOMPARE(JetCodePage::fromNumber(1258), Page::Cp1258);
        // 1250 is a real Windows page but not one of the two handled, so the result must be empty
        // rather than a default.
        QVERIFY(!JetCodePage::fromNumber(1250));
    }
};

QTEST_GUILESS_MAIN(TestJetCodePage)
#include "tst_jetcodepage.moc"
