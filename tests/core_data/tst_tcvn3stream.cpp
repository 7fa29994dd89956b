/*
 * Compares the block-wise Tcvn3Stream with the whole-text Tcvn3 codec, whose result serves as the
 * expected one. UTF-8 is fed to an Encoder in blocks of many sizes, then closed with an empty last
 * call, and the collected bytes must not depend on where the cuts fell. The encoder keeps state
 * between calls: unfinished sequences, letters that may still get a mark, and the count and place
 * of characters without a byte. Decoding is checked in a single call.
 */
#include "Tcvn3.h"
#include "Tcvn3Stream.h"

#include <QtTest>

namespace {

// The whole UTF-8 text through the encoder, cut into blocks of `block` bytes.
QByteArray encoded(const QByteArray &utf8, qsizetype block, Tcvn3Stream::Encoder &encoder)
{
    QByteArray out;
    // The last block may be shorter. A block size of zero would never move on, but an empty text
    // skips the loop and makes only the closing call.
    for (qsizetype at = 0; at < utf8.size(); at += block)
        encoder.feed(utf8.constData() + at, std::min(block, utf8.size() - at), false, out);
    // Says that no more input follows, so a letter waiting for marks or a cut UTF-8 sequence is
    // written out now; without this call the end of the text could be missing.
    encoder.feed(nullptr, 0, true, out);
    return out;
}

} // namespace

// The tool's byte-level encoder gives what the codec gives for the same text,
// wherever the blocks are cut.
class TestTcvn3Stream : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheCodecWhereverBlocksAreCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("composed Vietnamese") << QStringLiteral("Dạy học chương trình hoá\nTiếng Việt: Ánh, Ủy, Đức.");
        QTest::newRow("decomposed letters")
            << QStringLiteral("Dạy học chương trình hoá\nTiếng Việt").normalized(QString::NormalizationForm_D);
        QTest::newRow("a mark after ASCII") << QStringLiteral("a\u0301e\u0302\u0301 o\u031b\u0323");
        QTest::newRow("capitals with tone marks") << QStringLiteral("ẢẠÀ ỄỆ ỮỰ");
        QTest::newRow("characters without a byte") << QStringLiteral("€ 中文 😀 x\u0303");
        QTest::newRow("long ASCII lines") << QString(QStringLiteral("plain text without letters beyond ASCII\n")).repeated(40);
        // The fast loop copies sixteen bytes of ASCII at once: letters and marks
        // right at the end of such a run.
        QTest::newRow("letters and marks after sixteen bytes of ASCII")
            << QStringLiteral("0123456789abcdefạ0123456789abcdea\u0301") + QString(32, u'z') +
                   QStringLiteral("o\u031b\u0300\n") + QString(16, u'w') + QStringLiteral("\nĐ");
        // The first mark joins the "a" to give "á"; the other 39 find no letter to join and become
        // question marks. The marks are 80 bytes of UTF-8, longer than the largest fixed block, so
        // they always cross a cut.
        QTest::newRow("a letter with more marks than a block's start") << u'a' + QString(40, QChar(0x0301)) + u'b';
        // These control characters are single bytes in UTF-8 like ASCII, but their TCVN3 bytes
        // belong to capitals such as "Ú" at 0x01. A run copied as it stands would let them through
        // as letters.
        QTest::newRow("control characters without a byte among ASCII")
            << QStringLiteral("abcdefgh\x01ijklmnopqrstuvwxyz\x17\x02 \x11\x06\tok\r\n");
    }
    void sameAsTheCodecWhereverBlocksAreCut()
    {
        QFETCH(QString, text);
        const QByteArray expected = Tcvn3::encode(text);
        const QByteArray utf8 = text.toUtf8();
        // Sizes 1 and 2 cut inside the three-byte letters, 16 and 17 lie around the fast loop's
        // step, and the last size passes the whole text at once.
        for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(16), qsizetype(17),
                                      qsizetype(64), qsizetype(65), utf8.size()}) {
            // A new encoder for each size, because the old one has been closed and still holds its
            // counts.
            Tcvn3Stream::Encoder encoder;
            QCOMPARE(encoded(utf8, block, encoder), expected);
        }
    }

    void decodesEveryByteAsTheCodec()
    {
        QByteArray every;
        for (int b = 0; b < 256; ++b)
            every += char(b);
        // Sixteen bytes of printable ASCII in a row go through at once.
        every = every.repeated(3) + QByteArray(40, 'x') + every;
        // The text already in the output must survive: decode() appends and does not clear.
        QByteArray out("kept ");
        Tcvn3Stream::decode(every.constData(), every.size(), out);
        QCOMPARE(out, "kept " + Tcvn3::decode(every).toUtf8());
    }

    // Lines and columns count from 1, so 0 stands for "no such character". The count covers all of
    // them, while the code point, line and column belong to the first.
    void reportsTheFirstCharacterWithoutAByte_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<uint>("first");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("column");
        QTest::newRow("none") << QStringLiteral("Dạy\nhọc").toUtf8() << QByteArray("D\xb9y\nh\xe4" "c") << qint64(0) << 0u
                              << qint64(0) << qint64(0);
        QTest::newRow("on the third line") << QStringLiteral("a\nbb\nccc ẩ中 €").toUtf8() << QByteArray("a\nbb\nccc \xc8? ?")
                                           << qint64(2) << 0x4E2Du << qint64(3) << qint64(6);
        QTest::newRow("after a long ASCII run")
            << QByteArray(20, 'x') + QStringLiteral("\n12345678901234567890€").toUtf8()
            << QByteArray(20, 'x') + "\n12345678901234567890?" << qint64(1) << 0x20ACu << qint64(2) << qint64(21);
        // The lone 0xFF and the sequence cut off by the end of the input give one question mark
        // each, reported as U+FFFD.
        QTest::newRow("bytes that are no UTF-8") << QByteArray("a\xff" "b\xe1\xba") << QByteArray("a?b?")
                                                 << qint64(2) << 0xFFFDu << qint64(1) << qint64(2);
        // The same two bytes followed by a letter count as two characters, one for each byte,
        // unlike at the end of the input in the row above.
        QTest::newRow("a cut sequence just before the last letter of a block")
            << QByteArray("x\xe1\xba" "a") << QByteArray("x??a") << qint64(2) << 0xFFFDu << qint64(1) << qint64(2);
        QTest::newRow("a control character without a byte in a run of ASCII")
            << QByteArray("abcdefgh\x01" "bcdefghijklmnopqrstuvwxyz") << QByteArray("abcdefgh?bcdefghijklmnopqrstuvwxyz")
            << qint64(1) << 0x1u << qint64(1) << qint64(9);
        QTest::newRow("after lines longer than sixteen bytes")
            << QByteArray(40, 'x') + '\n' + QByteArray(33, 'y') + "\nab\xe2\x82\xac"
            << QByteArray(40, 'x') + '\n' + QByteArray(33, 'y') + "\nab?" << qint64(1) << 0x20ACu << qint64(3) << qint64(3);
        // The mark is neither written nor counted, and the letter after it is encoded as usual.
        QTest::newRow("a byte-order mark is no character") << QByteArray("\xef\xbb\xbf" "a") << QByteArray("a")
                                                           << qint64(0) << 0u << qint64(0) << qint64(0);
    }
    void reportsTheFirstCharacterWithoutAByte()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, count);
        QFETCH(uint, first);
        QFETCH(qint64, line);
        QFETCH(qint64, column);
        // Line, column and count must come out alike for each block size, so they have to carry on
        // from one call to the next.
        for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(16), qsizetype(17), utf8.size()}) {
            Tcvn3Stream::Encoder encoder;
            QCOMPARE(encoded(utf8, block, encoder), bytes);
            const Tcvn3Stream::Encoder::Unencodable &u = encoder.unencodable();
            QCOMPARE(u.count, count);
            // The code point is turned into a uint because QCOMPARE needs both sides to have the
            // same type.
            QCOMPARE(uint(u.first), first);
            QCOMPARE(u.line, line);
            QCOMPARE(u.column, column);
        }
    }
};

QTEST_GUILESS_MAIN(TestTcvn3Stream)
#include "tst_tcvn3stream.moc"
