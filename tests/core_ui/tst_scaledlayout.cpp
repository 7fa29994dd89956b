/*
 * Tests the arithmetic that enlarges a window's design to the room it has, then a live window that
 * uses it. scaleFor picks the factor, placed turns a design rectangle in twips into pixels, and
 * designPoint goes back from a scaled position to the design. The last test ties them together by
 * resizing a window and comparing the geometry of its controls. Design places are the values kept,
 * and the pixel geometry is worked out from them.
 */
#include "ScaledLayout.h"
#include "Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestScaledLayout : public QObject {
    Q_OBJECT

private slots:
    void scaleFor_data()
    {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("scale");
        // The design: 640 x 384 pixels.
        QTest::newRow("design size") << QSize(640, 384) << 1.0;
        // The factor does not go below 1: 300 / 640 would be about 0.47, but the design size is
        // kept.
        QTest::newRow("smaller keeps the design") << QSize(300, 200) << 1.0;
        QTest::newRow("narrower, taller") << QSize(500, 900) << 1.0;
        QTest::newRow("twice both ways") << QSize(1280, 768) << 2.0;
        // The smaller of the two ratios wins, so that the design fits both ways: 1920 / 640 = 3
        // and 576 / 384 = 1.5 give 1.5.
        QTest::newRow("wide room: the height decides") << QSize(1920, 576) << 1.5;
        QTest::newRow("tall room: the width decides") << QSize(960, 1000) << 1.5;
    }

    void scaleFor()
    {
        QFETCH(QSize, room);
        QFETCH(double, scale);
        QCOMPARE(ScaledLayout::scaleFor(room, QSize(640, 384)), scale);
    }

    void placed_data()
    {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("growth");
        QTest::addColumn<QRect>("expected");
        const QRect d(150, 3090, 2925, 915);
        // The growth travels through the table as an int and is cast back to the enum in the test.
        const int both = int(ScaledGrowth::Both);
        const int across = int(ScaledGrowth::Across);
        QTest::newRow("design size") << d << 1.0 << both << Twips::rect(150, 3090, 2925, 915);
        QTest::newRow("design size, one line") << d << 1.0 << across << Twips::rect(150, 3090, 2925, 915);
        QTest::newRow("twice") << d << 2.0 << both << Twips::rect(300, 6180, 5850, 1830);
        // Across scales the left, the top and the width but not the height: 2925 becomes 5850
        // while 915 stays.
        QTest::newRow("twice, one line keeps its height") << d << 2.0 << across << Twips::rect(300, 6180, 5850, 915);
        // For example 9400 x 1.37 = 12878 and 5200 x 1.37 = 7124. Scaling is done in twips, and
        // the conversion to pixels comes after it.
        QTest::newRow("odd scale rounds each value") << QRect(100, 100, 9400, 5200) << 1.37 << both
                                                     << Twips::rect(137, 137, 12878, 7124);
        // A size of 0 x 0 stays empty, so placed can also be used to scale a bare point.
        QTest::newRow("a point only") << QRect(5010, 4950, 0, 0) << 2.0 << both << QRect(Twips::point(10020, 9900), QSize(0, 0));
    }

    void placed()
    {
        QFETCH(QRect, design);
        QFETCH(double, scale);
        QFETCH(int, growth);
        QFETCH(QRect, expected);
        QCOMPARE(ScaledLayout::placed(design, scale, ScaledGrowth(growth)), expected);
    }

    // A point measured on the scaled window comes back as the design point it
    // shows, so that a phrase dropped there and scaled again stands where it
    // was dropped.
    void designPoint_data()
    {
        QTest::addColumn<QPoint>("scaledTwips");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("design");
        QTest::newRow("design size") << QPoint(4500, 300) << 1.0 << QPoint(4500, 300);
        QTest::newRow("twice") << QPoint(4500, 300) << 2.0 << QPoint(2250, 150);
        // 1000 / 1.5 = 666.67 goes to the nearest whole twip, 667, and 15 / 1.5 is exactly 10.
        QTest::newRow("rounded") << QPoint(1000, 15) << 1.5 << QPoint(667, 10);
        QTest::newRow("origin") << QPoint(0, 0) << 1.73 << QPoint(0, 0);
    }

    void designPoint()
    {
        QFETCH(QPoint, scaledTwips);
        QFETCH(double, scale);
        QFETCH(QPoint, design);
        QCOMPARE(ScaledLayout::designPoint(scaledTwips, scale), design);
    }

    void roundTripWithinAPixel()
    {
        for (double scale : {1.0, 1.25, 1.37, 2.0, 2.6}) {
            for (int px = 0; px < 400; px += 7) {
                // Takes a pixel to twips, to the design and back to pixels. Each way rounds, so
                // the result may be off by one pixel but no more.
                const QPoint design = ScaledLayout::designPoint(QPoint(Twips::fromPixels(px), 0), scale);
                const QRect back = ScaledLayout::placed(QRect(design, QSize(0, 0)), scale, ScaledGrowth::Both);
                QVERIFY2(qAbs(back.left() - px) <= 1, qPrintable(QStringLiteral("%1 at %2").arg(px).arg(scale)));
            }
        }
    }

    void followsTheWindow()
    {
        QWidget window;
        // Starts at exactly the design size, so the scale is 1 and the first geometry checks equal
        // the design.
        window.resize(Twips::size(3000, 2000));
        auto *layout = new ScaledLayout(&window, 3000, 2000);
        auto *list = new QListWidget(&window);
        auto *button = new QPushButton(QStringLiteral("Đồng ý"), &window);
        auto *label = new QLabel(QStringLiteral("Lời 1:"), &window);
        label->adjustSize();
        const QSize labelSize = label->size();
        layout->place(list, {100, 100, 1000, 1000});
        layout->place(button, {1200, 100, 900, 375}, ScaledGrowth::Across);
        // Gives a position without a size, so the label keeps the size that adjustSize gave it at
        // every scale, as checked after the window has doubled.
        layout->move(label, {100, 1200});
        window.show();
        QCOMPARE(list->geometry(), Twips::rect(100, 100, 1000, 1000));
        // Twice the design both ways, so the scale becomes 2. The button grows in width from 900
        // to 1800 but keeps its height of 375, although its top still moves from 100 to 200.
        window.resize(Twips::size(6000, 4000));
        QCOMPARE(layout->scale(), 2.0);
        QCOMPARE(list->geometry(), Twips::rect(200, 200, 2000, 2000));
        QCOMPARE(button->geometry(), Twips::rect(2400, 200, 1800, 375));
        QCOMPARE(label->pos(), Twips::point(200, 2400));
        QCOMPARE(label->size(), labelSize);
        // A control moved while larger keeps its design size and stands at the
        // scaled design point; back at the design size it is at the design point.
        layout->move(list, {500, 600});
        QCOMPARE(layout->designPlace(list), QRect(500, 600, 1000, 1000));
        QCOMPARE(list->geometry(), Twips::rect(1000, 1200, 2000, 2000));
        window.resize(Twips::size(3000, 2000));
        QCOMPARE(list->geometry(), Twips::rect(500, 600, 1000, 1000));
        // Smaller than the design: the design places hold.
        window.resize(50, 50);
        QCOMPARE(list->geometry(), Twips::rect(500, 600, 1000, 1000));
    }
};

QTEST_MAIN(TestScaledLayout)
#include "tst_scaledlayout.moc"
