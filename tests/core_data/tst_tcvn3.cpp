#include "Tcvn3.h"

#include <QProcess>
#include <QtTest>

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
        QCOMPARE(table.size(), 74);
        for (int b = 0; b < 256; ++b) {
            const QString expected = table.contains(b) ? table.value(b) : QString(QChar(b));
            QCOMPARE(Tcvn3::decode(QByteArray(1, char(b))), expected);
        }
    }

    void encodesEveryTableLetter()
    {
        for (const auto &[byte, letter] : kTable)
            QCOMPARE(Tcvn3::encode(letter), QByteArray(1, char(byte)));
    }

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
        QTest::newRow("tone capitals take the small letter") << QStringLiteral("ẢẠÀÁẤỰỴ")
                                                              << bytes({0xB6, 0xB9, 0xB5, 0xB8, 0xCA, 0xF9, 0xFE});
        QTest::newRow("capitals without tone keep their own byte") << QStringLiteral("ĂÂÊÔƠƯĐ")
                                                                    << bytes({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
        QTest::newRow("free latin-1 keeps its byte") << QStringLiteral("\u00A0°±")
                                                      << bytes({0xA0, 0xB0, 0xB1});
        QTest::newRow("latin-1 whose byte is a letter") << QStringLiteral("©«½µÐ") << QByteArray("?????");
        QTest::newRow("other characters") << QStringLiteral("€中😀") << QByteArray("???");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(Tcvn3::encode(text), expected);
    }

    void roundTripsWhatItCanHold()
    {
        QString all;
        for (int c = 0; c < 0x80; ++c)
            all += QChar(c);
        for (const auto &entry : kTable)
            all += entry.second;
        for (int c = 0xA0; c < 0x100; ++c) {
            const int b = Tcvn3::encodeChar(char32_t(c));
            if (b == c)
                all += QChar(c);
        }
        QCOMPARE(Tcvn3::decode(Tcvn3::encode(all)), all);
        QCOMPARE(Tcvn3::decode(Tcvn3::encode(QStringLiteral("ĐẠI HỌC"))), QStringLiteral("ĐạI HọC"));
    }

    void toneCapitals()
    {
        QVERIFY(Tcvn3::isToneCapital(U'Ả'));
        QVERIFY(Tcvn3::isToneCapital(U'Ý'));
        QVERIFY(!Tcvn3::isToneCapital(U'Ă'));
        QVERIFY(!Tcvn3::isToneCapital(U'A'));
        QCOMPARE(Tcvn3::encodeChar(U'Ả', false), -1);
        QCOMPARE(Tcvn3::encodeChar(U'Ả', true), 0xB6);
    }

    void storedFormIsTheLatin1Reading()
    {
        const QString stored = Tcvn3::toStored(QStringLiteral("Dạy học"));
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
    }

    void commandLineTool()
    {
        QFETCH(QString, direction);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("tcvn3"), direction});
        QVERIFY(tool.waitForStarted());
        tool.write(input);
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(tool.readAllStandardOutput(), output);
    }
};

QTEST_GUILESS_MAIN(TestTcvn3)
#include "tst_tcvn3.moc"
