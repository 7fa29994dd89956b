/*
 * Holds the Tcvn3 codec to two written-out tables, to glibc's own converter and to the
 * command-line tool. The tables give the letters for 134 byte values, and a byte in neither of
 * them is expected to read as the Latin-1 character of the same number. Both directions are tested
 * over all 256 bytes, since stored text depends on coming back unchanged. Further tests cover
 * decomposed input, characters without a byte, the narrower VN3 reading used for fonts, and the
 * tool run as a child process.
 */
#include "Tcvn3.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <iconv.h>

namespace {

// The VN3 table as the character set document gives it.
const QList<QPair<int, QString>> kTable = {
    {0xA1, "Ă"}, {0xA2, "Â"}, {0xA3, "Ê"}, {0xA4, "Ô"}, {0xA5, "Ơ"}, {0xA6, "Ư"}, {0xA7, "Đ"}, {0xA8, "ă"},
    {0xA9, "â"}, {0xAA, "ê"}, {0xAB, "ô"}, {0xAC, "ơ"}, {0xAD, "ư"}, {0xAE, "đ"}, {0xB5, "à"}, {0xB6, "ả"},
    {0xB7, "ã"}, {0xB8, "á"}, {0xB9, "ạ"}, {0xBB, "ằ"}, {0xBC, "ẳ"}, {0xBD, "ẵ"}, {0xBE, "ắ"}, {0xC6, "ặ"},
    {0xC7, "ầ"}, {0xC8, "ẩ"}, {0xC9, "ẫ"}, {0xCA, "ấ"}, {0xCB, "ậ"}, {0xCC, "è"}, {0xCE, "ẻ"}, {0xCF, "ẽ"},
    {0xD0, "é"}, {0xD1, "ẹ"}, {0xD2, "ề"}, {0xD3, "ể"}, {0xD4, "ễ"}, {0xD5, "ế"}, {0xD6, "ệ"}, {0xD7, "ì"},
    {0xD8, "ỉ"}, {0xDC, "ĩ"}, {0xDD, "í"}, {0xDE, "ị"}, {0xDF, "ò"}, {0xE1, "ỏ"}, {0xE2, "õ"}, {0xE3, "ó"},
    {0xE4, "ọ"}, {0xE5, "ồ"}, {0xE6, "ổ"}, {0xE7, "ỗ"}, {0xE8, "ố"}, {0xE9, "ộ"}, {0xEA, "ờ"}, {0xEB, "ở"},
    {0xEC, "ỡ"}, {0xED, "ớ"}, {0xEE, "ợ"}, {0xEF, "ù"}, {0xF1, "ủ"}, {0xF2, "ũ"}, {0xF3, "ú"}, {0xF4, "ụ"},
    {0xF5, "ừ"}, {0xF6, "ử"}, {0xF7, "ữ"}, {0xF8, "ứ"}, {0xF9, "ự"}, {0xFA, "ỳ"}, {0xFB, "ỷ"}, {0xFC, "ỹ"},
    {0xFD, "ý"}, {0xFE, "ỵ"},
};

// The 60 capitals with tone marks at their TCVN 5712:1993 (VN1) bytes.
const QList<QPair<int, QString>> kCapitals = {
    {0x01, "Ú"}, {0x02, "Ụ"}, {0x04, "Ừ"}, {0x05, "Ử"}, {0x06, "Ữ"}, {0x11, "Ứ"}, {0x12, "Ự"}, {0x13, "Ỳ"},
    {0x14, "Ỷ"}, {0x15, "Ỹ"}, {0x16, "Ý"}, {0x17, "Ỵ"}, {0x80, "À"}, {0x81, "Ả"}, {0x82, "Ã"}, {0x83, "Á"},
    {0x84, "Ạ"}, {0x85, "Ặ"}, {0x86, "Ậ"}, {0x87, "È"}, {0x88, "Ẻ"}, {0x89, "Ẽ"}, {0x8A, "É"}, {0x8B, "Ẹ"},
    {0x8C, "Ệ"}, {0x8D, "Ì"}, {0x8E, "Ỉ"}, {0x8F, "Ĩ"}, {0x90, "Í"}, {0x91, "Ị"}, {0x92, "Ò"}, {0x93, "Ỏ"},
    {0x94, "Õ"}, {0x95, "Ó"}, {0x96, "Ọ"}, {0x97, "Ộ"}, {0x98, "Ờ"}, {0x99, "Ở"}, {0x9A, "Ỡ"}, {0x9B, "Ớ"},
    {0x9C, "Ợ"}, {0x9D, "Ù"}, {0x9E, "Ủ"}, {0x9F, "Ũ"}, {0xAF, "Ằ"}, {0xBA, "Ẳ"}, {0xBF, "Ẵ"}, {0xC0, "Ắ"},
    {0xC1, "Ầ"}, {0xC2, "Ẩ"}, {0xC3, "Ẫ"}, {0xC4, "Ấ"}, {0xC5, "Ề"}, {0xCD, "Ể"}, {0xD9, "Ễ"}, {0xDA, "Ế"},
    {0xDB, "Ồ"}, {0xE0, "Ổ"}, {0xF0, "Ỗ"}, {0xFF, "Ố"},
};

// The bytes stand in rising order, so index and value agree. The array may start uninitialized
// because the loop fills all 256 places.
QByteArray everyByte()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    return all;
}

// What glibc's TCVN5712-1 converter makes of one byte, or an empty text.
QString iconvDecode(unsigned char byte)
{
    // iconv_open() takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", "TCVN5712-1");
    if (cd == iconv_t(-1))
        return QString();
    char in[1] = {char(byte)};
    char out[16];
    char *inp = in;
    char *outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    // Only the result of this call decides success; the flush that follows adds to the output but
    // its own result is not looked at.
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // The converter holds a letter back in case a tone mark follows: flush it.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    // Closed before rc is tested, so that the failing return releases the converter too.
    iconv_close(cd);
    if (rc == size_t(-1))
        return QString();
    // Both calls moved outp forward, so its distance from out is the number of bytes written,
    // flushed letter included.
    return QString::fromUtf8(out, qsizetype(outp - out));
}

// Gives null only if the program could not be started, so callers test the pointer first and then
// the exit code. The process stays the caller's, whose output can be read from it afterwards.
QProcess *runTool(QProcess &tool, const QStringList &args, const QByteArray &input)
{
    tool.start(QStringLiteral(DAYHOC_TOOL), args);
    if (!tool.waitForStarted())
        return nullptr;
    tool.write(input);
    // Ends the tool's standard input. Without it a tool that reads to the end of its input would
    // go on waiting.
    tool.closeWriteChannel();
    tool.waitForFinished();
    return &tool;
}

// Takes ints because byte values above 0x7F in braces do not fit a signed char and would not
// compile as a list of char.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

} // namespace

class TestTcvn3 : public QObject {
    Q_OBJECT

private slots:
    void decodesEveryByte()
    {
        QHash<int, QString> table;
        for (const auto &[byte, letter] : kTable)
            table.insert(byte, letter);
        // Inserting a key twice replaces the first entry, so a byte listed twice would show as a
        // smaller size here.
        QCOMPARE(table.size(), 74);
        for (const auto &[byte, letter] : kCapitals) {
            // A capital may only take a byte that VN3 leaves free. The check comes before the
            // insert, which would silently replace the VN3 letter.
            QVERIFY(!table.contains(byte));
            table.insert(byte, letter);
        }
        QCOMPARE(table.size(), 74 + 60);
        for (int b = 0; b < 256; ++b) {
            // For example 0xB8 expects "á" from the first table, 0xC4 expects "Ấ" from the second,
            // and 0x41, found in neither, expects "A".
            const QString expected = table.contains(b) ? table.value(b) : QString(QChar(b));
            QCOMPARE(Tcvn3::decode(QByteArray(1, char(b))), expected);
        }
    }

    void oneToOneOnEveryByte()
    {
        const QByteArray all = everyByte();
        // Converting all bytes in one text tests more than the single bytes below: encode()
        // composes its input, so this also shows that no two neighbouring letters merge into one.
        QCOMPARE(Tcvn3::encode(Tcvn3::decode(all)), all);
        QSet<QChar> letters;
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            QCOMPARE(Tcvn3::encode(Tcvn3::decode(one)), one);
            QCOMPARE(Tcvn3::encodeChar(Tcvn3::decodeByte(uchar(b))), b);
            letters.insert(Tcvn3::decodeByte(uchar(b)));
        }
        // 256 different letters mean that no two bytes share one; otherwise encoding could not
        // tell which byte to give back.
        QCOMPARE(letters.size(), 256);
        // And the other way: every text made of those 256 letters comes back.
        const QString text = Tcvn3::decode(all);
        QCOMPARE(Tcvn3::decode(Tcvn3::encode(text)), text);
    }

    void capitalsWithToneMarksBothWays()
    {
        for (const auto &[byte, letter] : kCapitals) {
            // These letters are single composed UTF-16 units, so the first unit is the whole
            // letter.
            QVERIFY2(Tcvn3::isToneCapital(letter.at(0).unicode()), qPrintable(letter));
            QCOMPARE(Tcvn3::encode(letter), QByteArray(1, char(byte)));
            QCOMPARE(Tcvn3::decode(QByteArray(1, char(byte))), letter);
        }
        int toneCapitals = 0;
        // The scan passes U+1EFF, the end of the block that holds most composed Vietnamese
        // letters. A letter wrongly taken for a tone capital would push the count above 60.
        for (char32_t c = 0; c < 0x2000; ++c)
            toneCapitals += Tcvn3::isToneCapital(c) ? 1 : 0;
        QCOMPARE(toneCapitals, 60);
        // With the seven capitals of VN3 itself, all 67 Vietnamese capitals
        // beyond ASCII have a byte of their own.
        const QString vn3Capitals = QStringLiteral("ĂÂÊÔƠƯĐ");
        QCOMPARE(Tcvn3::encode(vn3Capitals), bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}));
        QCOMPARE(Tcvn3::decode(bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7})), vn3Capitals);
        QCOMPARE(Tcvn3::decode(Tcvn3::encode(QStringLiteral("ĐẠI HỌC Ấn Độ Ủy"))), QStringLiteral("ĐẠI HỌC Ấn Độ Ủy"));
    }

    void agreesWithGlibcExceptTheToneMarks()
    {
        // A plain letter is tried first because iconvDecode() returns an empty text both for a
        // missing converter and for a byte it cannot convert.
        QVERIFY2(!iconvDecode('A').isEmpty(), "glibc has no TCVN5712-1 converter");
        for (int b = 0; b < 256; ++b) {
            if (b >= 0xB0 && b <= 0xB4)
                continue; // combining tone marks there; we keep their Latin-1 reading
            QCOMPARE(Tcvn3::decode(QByteArray(1, char(b))), iconvDecode(uchar(b)));
        }
    }

    void encodesEveryTableLetter()
    {
        for (const auto &[byte, letter] : kTable)
            QCOMPARE(Tcvn3::encode(letter), QByteArray(1, char(byte)));
    }

    // Covers composed text, then letters sent in pieces, then characters that have no byte. Each
    // of the latter becomes one question mark, so the loss stays visible in the output.
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("the program's name")
            << QStringLiteral("Dạy học chương trình hoá")
            << bytes({0x44, 0xB9, 0x79, 0x20, 0x68, 0xE4, 0x63, 0x20, 0x63, 0x68, 0xAD, 0xAC, 0x6E, 0x67, 0x20, 0x74,
                      0x72, 0xD7, 0x6E, 0x68, 0x20, 0x68, 0x6F, 0xB8});
        QTest::newRow("ascii unchanged") << QStringLiteral("Ab 1'%\\\"\t\n") << QByteArray("Ab 1'%\\\"\t\n");
        // Some input methods send a base letter and combining marks.
        QTest::newRow("decomposed input is normalised") << QStringLiteral("a\u0323 o\u031B\u0301")
                                                         << bytes({0xB9, 0x20, 0xED});
        QTest::newRow("decomposed capital") << QStringLiteral("A\u0301nh") << bytes({0x83, 'n', 'h'});
        // Normalising puts the dot below before the circumflex whichever was typed first, so both
        // orders compose to "ậ" and give 0xCB.
        QTest::newRow("marks in either order") << QStringLiteral("a\u0302\u0323 a\u0323\u0302") << bytes({0xCB, 0x20, 0xCB});
        // The letter already carries its horn; adding the acute gives "ớ", which is byte 0xED.
        QTest::newRow("mark on a composed letter") << QStringLiteral("\u01A1\u0301") << bytes({0xED});
        QTest::newRow("tone capitals at their own bytes") << QStringLiteral("ẢẠÀÁẤỰỴ")
                                                           << bytes({0x81, 0x84, 0x80, 0x83, 0xC4, 0x12, 0x17});
        QTest::newRow("capitals without tone keep their own byte") << QStringLiteral("ĂÂÊÔƠƯĐ")
                                                                    << bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
        // These characters sit at bytes that neither table uses, so their Latin-1 number is also
        // their byte.
        QTest::newRow("free latin-1 keeps its byte") << QStringLiteral("\u00A0°±²³´")
                                                      << bytes({0xA0, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4});
        // The Latin-1 byte of each of these belongs to a letter: "©" would be 0xA9 and come back
        // as "â", and U+0001 would come back as "Ú". They are therefore replaced, control
        // characters included.
        QTest::newRow("latin-1 whose byte is a letter") << QStringLiteral("©«½µÐ\u0080\u0001") << QByteArray("???????");
        // The emoji takes two UTF-16 units but yields one question mark, so characters are counted
        // and not units.
        QTest::newRow("other characters") << QStringLiteral("€中😀") << QByteArray("???");
        // No composed letter exists for x with a tilde, so the x is kept and the mark is replaced
        // on its own.
        QTest::newRow("mark with no letter") << QStringLiteral("x\u0303") << QByteArray("x?");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(Tcvn3::encode(text), expected);
    }

    void composesLikeTheWholeText()
    {
        // Beyond plain letters this holds signs that normalising changes even when they stand
        // alone (U+212B, U+1FEF), a q whose marks only swap places, a mark after a character
        // outside the 16-bit range, and a mark after a space.
        const QString decomposed = QStringLiteral("Vie\u0323\u0302t Nam to\u0302\u0309 ho\u031B\u0323p A\u0300 x\u0303 "
                                                  "\u212B \u1FEF q\u0307\u0323 \U0001F600\u0301 \u0301start");
        QCOMPARE(Tcvn3::composed(decomposed), decomposed.normalized(QString::NormalizationForm_C));
        const QString plain = QStringLiteral("Dạy học");
        QCOMPARE(Tcvn3::composed(plain), plain);
    }

    // The VN3 functions leave out the extra capitals, so 0xC4 is "Ä" here where decode() gives
    // "Ấ". Bytes 0x80 to 0x9F stay the code points of the same number.
    void fontsInsideRtfKeepVn3()
    {
        for (int b = 0x80; b < 0xA0; ++b)
            QCOMPARE(Tcvn3::decodeVn3Byte(uchar(b)), char16_t(b));
        QCOMPARE(Tcvn3::decodeVn3Byte(0xB8), u'á');
        QCOMPARE(Tcvn3::decodeVn3Byte(0xC4), u'Ä');
        // VN3 has no byte for "Ả". With the flag false the caller is told so by -1; with true the
        // letter falls back to the small "ả" at 0xB6, which loses its case.
        QCOMPARE(Tcvn3::encodeVn3Char(U'Ả', false), -1);
        QCOMPARE(Tcvn3::encodeVn3Char(U'Ả', true), 0xB6);
        QCOMPARE(Tcvn3::encodeVn3Char(U'ả', false), 0xB6);
        QCOMPARE(Tcvn3::encodeVn3Char(U'Ă', false), 0xA1);
        QVERIFY(!Tcvn3::isToneCapital(U'Ă'));
        QVERIFY(!Tcvn3::isToneCapital(U'A'));
    }

    void storedFormIsTheLatin1Reading()
    {
        const QString stored = Tcvn3::toStored(QStringLiteral("Dạy học"));
        // Each encoded byte is kept as the Latin-1 character of the same number, so "ạ" at 0xB9 is
        // stored as U+00B9. The literal is split because the "c" would otherwise be read as
        // another hex digit of the escape.
        QCOMPARE(stored, QString::fromLatin1("D\xB9y h\xE4" "c"));
        QCOMPARE(Tcvn3::fromStored(stored), QStringLiteral("Dạy học"));
    }

    void commandLineTool_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("decode") << "decode" << bytes({0x44, 0xB9, 0x79}) << QStringLiteral("Dạy").toUtf8();
        QTest::newRow("encode") << "encode" << QStringLiteral("Dạy").toUtf8() << bytes({0x44, 0xB9, 0x79});
        QTest::newRow("decode a capital") << "decode" << QByteArray("\x83nh") << QStringLiteral("Ánh").toUtf8();
        QTest::newRow("encode a capital") << "encode" << QStringLiteral("Ánh").toUtf8() << QByteArray("\x83nh");
    }

    void commandLineTool()
    {
        QFETCH(QString, direction);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QProcess tool;
        QVERIFY(runTool(tool, {QStringLiteral("tcvn3"), direction}, input));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(tool.readAllStandardOutput(), output);
    }

    void toolRoundTripsEveryByte()
    {
        QProcess decode;
        QVERIFY(runTool(decode, {QStringLiteral("tcvn3"), QStringLiteral("decode")}, everyByte()));
        QCOMPARE(decode.exitCode(), 0);
        QProcess encode;
        // What the first process wrote is fed straight to the second. Zero bytes, line ends and
        // control characters have to pass both ways, so neither direction may treat its input as
        // lines or as C strings.
        QVERIFY(runTool(encode, {QStringLiteral("tcvn3"), QStringLiteral("encode")}, decode.readAllStandardOutput()));
        QCOMPARE(encode.exitCode(), 0);
        QCOMPARE(encode.readAllStandardOutput(), everyByte());
    }

    void toolFailsWhenTheOutputCannotBeWritten()
    {
        // On Linux this device accepts being opened but refuses written data as if the disk were
        // full.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QProcess tool;
        // Must be set before runTool() starts the process. Standard output then goes to the
        // device, which leaves the exit code and standard error to judge by.
        tool.setStandardOutputFile(QStringLiteral("/dev/full"));
        QVERIFY(runTool(tool, {QStringLiteral("tcvn3"), QStringLiteral("decode")}, QByteArray("D\xB9y")));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(tool.readAllStandardError().contains("cannot write"));
    }
};

QTEST_GUILESS_MAIN(TestTcvn3)
#include "tst_tcvn3.moc"
