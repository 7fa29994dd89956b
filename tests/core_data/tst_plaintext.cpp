/*
 * Tests how typed text is brought into a form the database can store. Three conversions are
 * covered by rows of typed and expected text: storableForm replaces typographic signs, oneLineForm
 * also turns line breaks into blanks, and nameForm also trims and joins blanks. The rest concerns
 * text that cannot be stored: which character is reported first and how the message names it.
 */
#include "PlainText.h"

#include <QtTest>

class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void typographicFormsBecomeStorable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("en dash") << QStringLiteral("Ấn Độ – Việt Nam") << QStringLiteral("Ấn Độ - Việt Nam");
        QTest::newRow("em dash") << QStringLiteral("a—b") << QStringLiteral("a-b");
        // One sign becomes three, so the stored text can be longer than the typed one.
        QTest::newRow("ellipsis") << QStringLiteral("Còn nữa…") << QStringLiteral("Còn nữa...");
        QTest::newRow("single quotes") << QStringLiteral("‘x’") << QStringLiteral("'x'");
        QTest::newRow("double quotes") << QStringLiteral("“Lớp 10”") << QStringLiteral("\"Lớp 10\"");
        QTest::newRow("no-break space") << QStringLiteral("Lớp\u00a010") << QStringLiteral("Lớp 10");
        QTest::newRow("plain stays") << QStringLiteral("Dạy học") << QStringLiteral("Dạy học");
    }

    void typographicFormsBecomeStorable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(PlainText::storableForm(typed), stored);
        // Asked of the typed text, not the converted one: signs that have a plain replacement
        // count as storable.
        QVERIFY(PlainText::isStorable(typed));
    }

    void oneLineFieldsTakeLineBreaksAsBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The pair counts as one break. Two line feeds, as in a row below, are two breaks and give
        // two blanks, so only CR followed by LF is joined.
        QTest::newRow("CR LF is one blank") << QStringLiteral("Nguyễn\r\nVăn An") << QStringLiteral("Nguyễn Văn An");
        QTest::newRow("LF") << QStringLiteral("10A\n1") << QStringLiteral("10A 1");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("two breaks, two blanks") << QStringLiteral("a\n\nb") << QStringLiteral("a  b");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
        QTest::newRow("with a typographic form") << QStringLiteral("Lớp\u00a010 –\nA") << QStringLiteral("Lớp 10 - A");
    }

    void oneLineFieldsTakeLineBreaksAsBlanks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(PlainText::oneLineForm(typed), stored);
    }

    void namesKeepSingleInnerBlanksOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Telex blank at the end") << QStringLiteral("Trần Thúy Hòa ") << QStringLiteral("Trần Thúy Hòa");
        QTest::newRow("blanks before") << QStringLiteral("   10A1") << QStringLiteral("10A1");
        QTest::newRow("runs inside") << QStringLiteral("Nguyễn   Thị\tÁnh") << QStringLiteral("Nguyễn Thị Ánh");
        QTest::newRow("no-break spaces") << QStringLiteral("Khoá\u00a0\u00a02026\u00a0") << QStringLiteral("Khoá 2026");
        // The break and the two blanks after it form one run and become one blank; the break at
        // the end is dropped.
        QTest::newRow("pasted lines") << QStringLiteral("Chương 1\r\n  Mở đầu\n") << QStringLiteral("Chương 1 Mở đầu");
        QTest::newRow("typographic forms") << QStringLiteral(" Bài “một” – đọc… ") << QStringLiteral("Bài \"một\" - đọc...");
        // Nothing is left of the text. QString compares null and empty as equal, so either result
        // would pass.
        QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
        QTest::newRow("as typed") << QStringLiteral("Vẽ d'art") << QStringLiteral("Vẽ d'art");
    }

    void namesKeepSingleInnerBlanksOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(PlainText::nameForm(typed), stored);
    }

    void firstCharacterWithoutByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        QTest::newRow("euro") << QStringLiteral("€1") << QStringLiteral("€");
        // Two characters have no place in the encoding, and the first in the text is the one
        // returned.
        QTest::newRow("snowman") << QStringLiteral("a☃b€") << QStringLiteral("☃");
        // This character takes two UTF-16 units in a QString; both must come back together, not
        // half of the pair.
        QTest::newRow("outside the basic plane") << QStringLiteral("x😀") << QStringLiteral("😀");
        QTest::newRow("Chinese") << QStringLiteral("越南") << QStringLiteral("越");
        // The letters are written with separate marks: o, U+0302 and U+0309 make ổ, and o, U+031B
        // and U+0323 make ợ. They are composed before the test, so nothing is refused.
        QTest::newRow("decomposed Vietnamese") << QStringLiteral("to\u0302\u0309 ho\u031b\u0323p") << QString();
        // No single letter exists for x with a tilde, so the mark alone is reported and not the x
        // before it.
        QTest::newRow("mark with no composed letter") << QStringLiteral("x\u0303") << QStringLiteral("\u0303");
        QTest::newRow("all storable") << QStringLiteral("Nguyễn Thị Ánh") << QString();
    }

    void firstCharacterWithoutByte()
    {
        QFETCH(QString, text);
        QFETCH(QString, refused);
        QCOMPARE(PlainText::firstUnstorable(text), refused);
        // Ties the two functions together: a text is storable exactly when no character is
        // refused.
        QCOMPARE(PlainText::isStorable(text), refused.isEmpty());
    }

    void messageNamesTheCharacter()
    {
        QCOMPARE(PlainText::unstorableMessage(QStringLiteral("€")),
                 QStringLiteral("Ký tự \"€\" (U+20AC) không lưu được trong cơ sở dữ liệu. Hãy sửa lại."));
        // The number is that of the whole character, with five digits, not of one of its two
        // UTF-16 units.
        QCOMPARE(PlainText::unstorableMessage(QStringLiteral("😀")),
                 QStringLiteral("Ký tự \"😀\" (U+1F600) không lưu được trong cơ sở dữ liệu. Hãy sửa lại."));
    }
};

QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plaintext.moc"
