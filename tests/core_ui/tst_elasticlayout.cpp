/*
 * Checks how controls share the extra room when a window grows beyond its design size. Most of it
 * tests the pure calculation: a design rectangle, the shares of the room by which it moves and
 * grows, and the room itself give the new rectangle. The last test attaches a layout to a real
 * window and resizes it, which also shows the conversion from twips to pixels and the lower limit
 * at the design size.
 */
#include "ElasticLayout.h"
#include "Twips.h"

#include <QListWidget>
#include <QtTest>

class TestElasticLayout : public QObject {
    Q_OBJECT

private slots:
    void placed_data()
    {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<double>("moveX");
        QTest::addColumn<double>("growX");
        QTest::addColumn<double>("moveY");
        QTest::addColumn<double>("growY");
        QTest::addColumn<QSize>("extra");
        QTest::addColumn<QRect>("expected");
        const QRect d(10, 20, 100, 50);
        QTest::newRow("no extra room") << d << 0.25 << 0.25 << 1.0 << 0.0 << QSize(0, 0) << d;
        QTest::newRow("fixed") << d << 0.0 << 0.0 << 0.0 << 0.0 << QSize(400, 300) << d;
        QTest::newRow("grows") << d << 0.0 << 1.0 << 0.0 << 1.0 << QSize(400, 300) << QRect(10, 20, 500, 350);
        QTest::newRow("moves") << d << 1.0 << 0.0 << 1.0 << 0.0 << QSize(400, 300) << QRect(410, 320, 100, 50);
        // A quarter of 400 is 100, so the left edge moves from 10 to 110 and the width grows from
        // 100 to 200. Downwards it takes all 300: 50 becomes 350.
        QTest::newRow("second of four") << d << 0.25 << 0.25 << 0.0 << 1.0 << QSize(400, 300)
                                        << QRect(110, 20, 200, 350);
        // Edges are rounded, not the width: the left is 10 + 33.33, giving 43, and the right is
        // 110 + 66.67, giving 177, so the width is 134. Rounding the width of 133.33 alone would
        // give 133 and open a gap to the next column.
        QTest::newRow("odd room, rounded edges") << d << 1.0 / 3 << 1.0 / 3 << 0.0 << 0.0 << QSize(100, 0)
                                                 << QRect(43, 20, 134, 50);
    }

    void placed()
    {
        QFETCH(QRect, design);
        QFETCH(double, moveX);
        QFETCH(double, growX);
        QFETCH(double, moveY);
        QFETCH(double, growY);
        QFETCH(QSize, extra);
        QFETCH(QRect, expected);
        QCOMPARE(ElasticLayout::placed(design, {moveX, growX, moveY, growY}, extra), expected);
    }

    // Columns side by side keep their gaps exactly whatever the room, and
    // together take all of it.
    void columnsKeepTheirGaps()
    {
        const QRect a(10, 0, 100, 10);
        const QRect b(120, 0, 100, 10);
        const QRect c(230, 0, 100, 10);
        // Rooms from 0 to 49 cover every remainder of a division by three, where rounding could
        // shift an edge.
        for (int room = 0; room < 50; ++room) {
            const QSize extra(room, 0);
            const QRect pa = ElasticLayout::placed(a, Stretch::column(0, 3), extra);
            const QRect pb = ElasticLayout::placed(b, Stretch::column(1, 3), extra);
            const QRect pc = ElasticLayout::placed(c, Stretch::column(2, 3), extra);
            // QRect::right() is the last pixel inside, so a difference of 11 means a gap of 10
            // free pixels, as in the design.
            QCOMPARE(pb.left() - pa.right(), 11);
            QCOMPARE(pc.left() - pb.right(), 11);
            QCOMPARE(pc.right() - a.left() + 1, 320 + room);
        }
    }

    void followsTheWindow()
    {
        QWidget window;
        // The window starts at exactly the design size passed to the layout, so there is no extra
        // room at first.
        window.resize(Twips::size(3000, 2000));
        auto *layout = new ElasticLayout(&window, 3000, 2000);
        auto *list = new QListWidget(&window);
        layout->place(list, 100, 100, 1000, 1000, Stretch::grow(1, 1));
        window.show();
        QCOMPARE(list->geometry(), Twips::rect(100, 100, 1000, 1000));
        window.resize(window.width() + 50, window.height() + 30);
        QCOMPARE(list->size(), Twips::size(1000, 1000) + QSize(50, 30));
        // Smaller than the design: the design places hold.
        window.resize(50, 50);
        // Room below zero counts as none; otherwise the list would shrink and could get a negative
        // size.
        QCOMPARE(list->geometry(), Twips::rect(100, 100, 1000, 1000));
    }
};

QTEST_MAIN(TestElasticLayout)
#include "tst_elasticlayout.moc"
