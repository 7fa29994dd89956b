/*
 * Checks that a Vietnamese tone mark moves to the vowel the chosen style wants, and that spellings
 * differing just in that place count as the same. The first table sends one text through
 * PlaceTones under both styles and holds the two expected results side by side. The second gives
 * pairs to SameTonePlacement. The rows share no state, so their order does not matter.
 */
#include "TonePlacement.h"

#include <QtTest>

class TonePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placeTones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldStyle");
        QTest::addColumn<QString>("newStyle");
        QTest::newRow("oa open") << "hòa" << "hoà" << "hòa";
        QTest::newRow("uy open") << "thuý" << "thuý" << "thúy";
        QTest::newRow("oe open") << "khỏe" << "khoẻ" << "khỏe";
        QTest::newRow("capitals") << "HÒA THUỶ" << "HOÀ THUỶ" << "HÒA THỦY";
        QTest::newRow("sentence") << "Hoà Bình, Thủy." << "Hoà Bình, Thuỷ." << "Hòa Bình, Thủy.";
        // A final consonant puts the tone on the second vowel in both styles: the misplaced hòang
        // becomes hoàng either way, and toán stays.
        QTest::newRow("closed syllable") << "hòang toán" << "hoàng toán" << "hoàng toán";
        QTest::newRow("ua ia stay on the first") << "của mía" << "của mía" << "của mía";
        // The u of qu counts with the consonant, so quý keeps its tone on y even in the new style,
        // where thuý becomes thúy.
        QTest::newRow("qu and gi") << "quý quả già gìn giữa" << "quý quả già gìn giữa" << "quý quả già gìn giữa";
        QTest::newRow("shaped vowel") << "tiếng người khuyến rượu" << "tiếng người khuyến rượu"
                                      << "tiếng người khuyến rượu";
        QTest::newRow("three vowels") << "ngoại khuỷu" << "ngoại khuỷu" << "ngoại khuỷu";
        // CC 80 is the combining grave U+0300 in UTF-8. The literal is split because a is a hex
        // digit and would be read into the escape.
        QTest::newRow("decomposed") << QString::fromUtf8("ho\xcc\x80""a") << "hoà" << "hòa";
        QTest::newRow("no tone") << "hoa thuy" << "hoa thuy" << "hoa thuy";
        QTest::newRow("not a syllable") << "résumé" << "résumé" << "résumé";
        QTest::newRow("empty") << "" << "" << "";
    }
    void placeTones()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldStyle);
        QFETCH(QString, newStyle);
        QCOMPARE(PlaceTones(text, ToneStyle::Old), oldStyle);
        QCOMPARE(PlaceTones(text, ToneStyle::New), newStyle);
    }

    void samePlacement_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("oa") << "Hoà Bình" << "Hòa Bình" << true;
        QTest::newRow("uy") << "Nguyễn Thị Thuỷ" << "Nguyễn Thị Thủy" << true;
        QTest::newRow("oe") << "khoẻ" << "khỏe" << true;
        QTest::newRow("same text") << "Tin học" << "Tin học" << true;
        QTest::newRow("composed and decomposed") << "Thúy" << QString::fromUtf8("Thu\xcc\x81y") << true;
        QTest::newRow("other tone") << "hòa" << "hóa" << false;
        QTest::newRow("tone missing") << "hoà" << "hoa" << false;
        QTest::newRow("case counts") << "Hoà" << "hoà" << false;
        QTest::newRow("blanks count") << "Hoà Bình" << "Hoà  Bình" << false;
        QTest::newRow("other letters") << "thuý" << "thúi" << false;
    }
    void samePlacement()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SameTonePlacement(a, b), same);
        // The answer must not depend on which text comes first.
        QCOMPARE(SameTonePlacement(b, a), same);
    }
};

QTEST_GUILESS_MAIN(TonePlacementTest)
#include "tst_toneplacement.moc"
