/*
 * Checks the contrast arithmetic and the colour adjustment built on it. Data tables feed colour
 * pairs to ContrastRatio and ReadableOn, and the last test runs MakeDisabledTextReadable on a real
 * window and reads the result back from a child's palette. Expected ratios follow the WCAG
 * contrast formula, (lighter + 0.05) / (darker + 0.05) on relative luminance.
 */
#include "ReadableText.h"

#include <QCheckBox>
#include <QtTest>

class TestReadableText : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // White has luminance 1 and black 0, so the ratio is 1.05 / 0.05 = 21, the largest there
        // is.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
        QTest::newRow("grey 70 on grey C0") << QColor(0x70, 0x70, 0x70) << QColor(0xC0, 0xC0, 0xC0) << 2.72;
        QTest::newRow("white on grey 80") << QColor(Qt::white) << QColor(0x80, 0x80, 0x80) << 3.95;
        QTest::newRow("order does not count") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The table gives ratios to two decimals, so the comparison allows 0.01; a failure prints
        // the ratio that was computed.
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    void readableOn_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("already readable") << QColor(Qt::black) << QColor(0xC0, 0xC0, 0xC0) << true;
        QTest::newRow("grey on grey darkens") << QColor(0x80, 0x80, 0x80) << QColor(0xC0, 0xC0, 0xC0) << false;
        QTest::newRow("light grey on white") << QColor(0xBE, 0xBE, 0xBE) << QColor(Qt::white) << false;
        QTest::newRow("dark grey on black lightens") << QColor(0x40, 0x40, 0x40) << QColor(Qt::black) << false;
        // White cannot get lighter and reaches 3.95 here, so more contrast can come from the dark
        // side alone, where black gives about 5.3.
        QTest::newRow("white on mid grey") << QColor(Qt::white) << QColor(0x80, 0x80, 0x80) << false;
    }

    void readableOn()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(bool, unchanged);
        const QColor readable = ReadableOn(text, background);
        QVERIFY(ContrastRatio(readable, background) >= ReadableContrast);
        QCOMPARE(readable == text, unchanged);
        // The least change: a little less would not read.
        if (!unchanged)
            QVERIFY(ContrastRatio(readable, background) < ReadableContrast + 0.3);
    }

    void disabledControlsOfAWindowRead()
    {
        QWidget window;
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        // A0 on C0 has a ratio of about 1.4, far below the 4.5 asked for at the end.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
        window.setPalette(pal);
        MakeDisabledTextReadable(&window);
        // Created after the window's palette was adjusted, so the readable colours must reach the
        // box by inheritance.
        auto *box = new QCheckBox(QStringLiteral("Môn lý thuyết"), &window);
        box->setEnabled(false);
        const QPalette boxPal = box->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            QVERIFY(ContrastRatio(boxPal.color(QPalette::Disabled, role), QColor(0xC0, 0xC0, 0xC0)) >= 4.5);
        // Enabled text is not touched.
        QCOMPARE(boxPal.color(QPalette::Active, QPalette::WindowText), pal.color(QPalette::Active, QPalette::WindowText));
    }
};

QTEST_MAIN(TestReadableText)
#include "tst_readabletext.moc"
