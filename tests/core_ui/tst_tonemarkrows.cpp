/*
 * Shows that list rows are tall enough for capitals carrying stacked Vietnamese tone marks. One
 * test applies the window rules to a list at several font sizes and compares the drawn ink with
 * the row; the other calls the delegate helper directly on a list that already has its own
 * delegate.
 */
#include "ToneMarkRows.h"
#include "WindowRules.h"

#include <QFontMetrics>
#include <QItemDelegate>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QtTest>

class TestToneMarkRows : public QObject {
    Q_OBJECT

private slots:
    // The marks of "Ổn" and "Ánh" stand inside their row, whatever the font.
    void capitalsWithToneMarksFitTheirRows_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("small") << 8;
        QTest::newRow("usual") << 10;
        QTest::newRow("large") << 16;
    }

    void capitalsWithToneMarksFitTheirRows()
    {
        QFETCH(int, points);
        QWidget window;
        auto *list = new QListWidget(&window);
        QFont font = list->font();
        font.setPointSize(points);
        list->setFont(font);
        list->addItems({QStringLiteral("Ổn"), QStringLiteral("Ánh"), QStringLiteral("Ỹ")});
        // The font and items are set first, so the rules meet the list as it will be shown.
        ApplyWindowRules(&window);
        window.show();
        const QFontMetrics metrics(font);
        for (int row = 0; row < list->count(); ++row) {
            const QRect cell = list->visualItemRect(list->item(row));
            const QRect ink = metrics.tightBoundingRect(list->item(row)->text());
            // The baseline of text centred in the row: with a cell from 0 to 19, height 16 and
            // ascent 12 it is 9 - 8 + 12 = 13. ink.top() is negative, so ink reaching 12 above the
            // baseline starts at 1, inside the cell.
            const int baseline = cell.center().y() - metrics.height() / 2 + metrics.ascent();
            QVERIFY2(baseline + ink.top() >= cell.top(), qPrintable(list->item(row)->text()));
            QVERIFY2(baseline + ink.bottom() <= cell.bottom() + 1, qPrintable(list->item(row)->text()));
        }
    }

    void aDelegateOfItsOwnStays()
    {
        QListWidget list;
        auto *own = new QItemDelegate(&list);
        list.setItemDelegate(own);
        GiveRoomToToneMarks(&list);
        QCOMPARE(list.itemDelegate(), own);
    }
};

QTEST_MAIN(TestToneMarkRows)
#include "tst_tonemarkrows.moc"
