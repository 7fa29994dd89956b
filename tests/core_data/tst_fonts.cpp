/*
 * Checks that text set in the legacy .Vn families is shown with a substitute font that has
 * Vietnamese glyphs. The substitutions are installed once before the data rows run, and each row
 * then asks Qt what it resolves for one family name.
 */
#include "Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void tcvn3FamiliesShowVietnamese_data();
    void tcvn3FamiliesShowVietnamese();
};

void TestFonts::tcvn3FamiliesShowVietnamese_data()
{
    QTest::addColumn<QString>("family");
    for (const char *name : {".VnTime", ".VnTimeH", ".VnArial", ".VnArialH", ".VnBahamasB", ".VnArial Narrow",
                             ".VnCourier"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFonts::tcvn3FamiliesShowVietnamese()
{
    QFETCH(QString, family);
    const QFont font(family, 12);
    // QFontInfo gives the family Qt really matched, while QFont would repeat the requested name.
    const QString shown = QFontInfo(font).family();
    QVERIFY2(shown.startsWith(QLatin1String("DejaVu")) || shown.startsWith(QLatin1String("Liberation")),
             qPrintable(shown));
    const QFontMetrics metrics(font);
    for (QChar c : QStringLiteral("ạưƠĐẤỹ"))
        QVERIFY(metrics.inFont(c));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
