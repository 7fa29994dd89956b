/*
 * Checks the conversion of one cell of an old Jet file into the value one of our columns takes.
 * Each data row gives the cell, the kind it was read as, the kind wanted, and then either the
 * value expected or the refusal. A null value with an empty refusal means that Null was kept; a
 * null value with a text means that the cell was refused. The rows run under code page 1252, which
 * is why the refusals name it.
 */
#include "JetConvert.h"

#include <QDateTime>
#include <QtTest>

using From = JetColumn::Kind;
using To = JetTargets::Kind;
using JetCodePage::Page;

// Both enums travel through QVariant as columns of the test table, which needs them declared as
// metatypes.
Q_DECLARE_METATYPE(From)
Q_DECLARE_METATYPE(To)

class TestJetConvert : public QObject {
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<From>("from");
        QTest::addColumn<To>("to");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        const QVariant null;
        const QVariant damaged = QVariant::fromValue(JetUnreadable{QStringLiteral("damaged long value: its page 7 is no long-value page")});
        // The reader's own reason is passed on word for word as the refusal, so the report can
        // name the damage.
        QTest::newRow("a value not read whole is refused") << damaged << From::Text << To::RichText << null
                                                           << QStringLiteral("damaged long value: its page 7 is no long-value page");
        // To::Any takes other values as they are, yet a value that was not read is refused there
        // too.
        QTest::newRow("a kind the reader does not know")
            << QVariant::fromValue(JetUnreadable{QStringLiteral("a value of a kind this reader does not know (type 18)")})
            << From::Binary << To::Any << null << QStringLiteral("a value of a kind this reader does not know (type 18)");
        // The length is given because the bytes hold a zero: without it the array would end after
        // the first byte.
        QTest::newRow("OLE bytes where any value goes") << QVariant(QByteArray("\x01\x00ole", 5)) << From::Binary << To::Any
                                                        << QVariant(QByteArray("\x01\x00ole", 5)) << QString();
        QTest::newRow("OLE bytes where a text goes") << QVariant(QByteArray("\x01\x00ole", 5)) << From::Binary << To::Text
                                                     << null << QStringLiteral("binary data where a text belongs");
        QTest::newRow("Null stays Null") << null << From::Integer << To::Int16 << null << QString();
        QTest::newRow("Null text") << null << From::Text << To::Text << null << QString();
        QTest::newRow("yes") << QVariant(true) << From::YesNo << To::YesNo << QVariant(qint64(-1)) << QString();
        QTest::newRow("no") << QVariant(false) << From::YesNo << To::YesNo << QVariant(qint64(0)) << QString();
        // Yes is stored as -1, so a 1 is brought to that value and not copied.
        QTest::newRow("number as yes") << QVariant(qint64(1)) << From::Integer << To::YesNo << QVariant(qint64(-1))
                                       << QString();
        QTest::newRow("text as yes/no") << QVariant(QByteArray("x")) << From::Text << To::YesNo << null
                                        << QStringLiteral("not a yes/no value");
        // The lowest 16-bit value still fits.
        QTest::newRow("16-bit") << QVariant(qint64(-32768)) << From::Integer << To::Int16
                                << QVariant(qint64(-32768)) << QString();
        QTest::newRow("beyond 16-bit") << QVariant(qint64(40000)) << From::Integer << To::Int16 << null
                                       << QStringLiteral("40000 is outside -32768..32767");
        // The range is checked on the floating-point value, before it could overflow a 32-bit
        // integer.
        QTest::newRow("beyond 32-bit") << QVariant(1e10) << From::Real << To::Int32 << null
                                       << QStringLiteral("1e+10 is outside the 32-bit range");
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
        // give 3 for the first.
        QTest::newRow("half to even") << QVariant(2.5) << From::Real << To::Int16 << QVariant(qint64(2)) << QString();
        QTest::newRow("half up to even") << QVariant(3.5) << From::Real << To::Int16 << QVariant(qint64(4)) << QString();
        // Blanks around the digits are ignored, but a letter after them refuses the whole text:
        // "12a" is not cut to 12.
        QTest::newRow("number text") << QVariant(QByteArray(" 12 ")) << From::Text << To::Int32 << QVariant(qint64(12))
                                     << QString();
        QTest::newRow("letters as number") << QVariant(QByteArray("12a")) << From::Text << To::Int16 << null
                                           << QStringLiteral("not a number");
        QTest::newRow("date as number") << QVariant(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC))
                                        << From::DateTime << To::Real << null << QStringLiteral("not a number");
        QTest::newRow("single") << QVariant(double(1.5f)) << From::Real << To::Real << QVariant(1.5) << QString();
        // A Jet 3 cell arrives as bytes and a Jet 4 cell as characters. Both must end as the same
        // text, one character for each byte, so B9 becomes U+00B9.
        QTest::newRow("Jet 3 bytes") << QVariant(QByteArray("D\xB9y")) << From::Text << To::Text
                                     << QVariant(QStringLiteral("D\u00B9y")) << QString();
        // Empty and Null are different values, and an empty text must not turn into Null on the
        // way. convert() checks this with isNull() first.
        QTest::newRow("empty Jet 3 text stays empty") << QVariant(QByteArray("")) << From::Text << To::Text
                                                      << QVariant(QStringLiteral("")) << QString();
        QTest::newRow("empty Jet 4 password stays empty") << QVariant(QStringLiteral("")) << From::Text << To::Secret
                                                          << QVariant(QStringLiteral("")) << QString();
        QTest::newRow("Jet 4 reading") << QVariant(QStringLiteral("D¹y")) << From::Text << To::RichText
                                       << QVariant(QStringLiteral("D\u00B9y")) << QString();
        // The euro sign is byte 80 in code page 1252, so it is stored as U+0080. The RTF escape
        // before it is plain ASCII and stays as written.
        QTest::newRow("RTF byte for byte") << QVariant(QStringLiteral("{\\rtf1 \\'b9\u20AC}")) << From::Text
                                           << To::RichText << QVariant(QStringLiteral("{\\rtf1 \\'b9\u0080}"))
                                           << QString();
        // Positions count from 1: after "ab" the bad character is at 3.
        QTest::newRow("no byte") << QVariant(QStringLiteral("ab\u041C")) << From::Text << To::Text << null
                                 << QStringLiteral("character U+041C at 3 is no byte of code page 1252");
        // For a secret the refusal gives neither the character nor its position, since the reason
        // ends up in a report and would reveal part of the password.
        QTest::newRow("password kept secret") << QVariant(QStringLiteral("p\u041C")) << From::Text << To::Secret
                                              << null << QStringLiteral("a character is no byte of code page 1252");
        QTest::newRow("number as text") << QVariant(444.555) << From::Real << To::Text
                                        << QVariant(QStringLiteral("444.555")) << QString();
        // The parts are padded with zeros, and the date is made in UTC so that the time zone of
        // the machine cannot shift it.
        QTest::newRow("date as text") << QVariant(QDateTime(QDate(1974, 9, 21), QTime(8, 5), Qt::UTC))
                                      << From::DateTime << To::Text << QVariant(QStringLiteral("1974-09-21 08:05:00"))
                                      << QString();
        // A picture column counts as a text column here and refuses bytes with the same reason.
        QTest::newRow("binary as text") << QVariant(QByteArray("\x01\x02")) << From::Binary << To::Picture << null
                                        << QStringLiteral("binary data where a text belongs");
        QTest::newRow("binary kept where never read") << QVariant(QByteArray("\x01\x02")) << From::Binary << To::Any
                                                      << QVariant(QByteArray("\x01\x02")) << QString();
        QTest::newRow("number kept where never read") << QVariant(qint64(7)) << From::Integer << To::Any
                                                      << QVariant(qint64(7)) << QString();
    }

    void convert()
    {
        QFETCH(QVariant, cell);
        QFETCH(From, from);
        QFETCH(To, to);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        const JetConvert::Result result = JetConvert::convert(cell, from, to, Page::Cp1252);
        QCOMPARE(result.refusal, refusal);
        // Whether there is a value is compared first; the value itself is compared only where one
        // is expected, so a refused cell needs no particular type of null.
        QCOMPARE(result.value.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(result.value, value);
    }
};

QTEST_GUILESS_MAIN(TestJetConvert)
#include "tst_jetconvert.moc"
