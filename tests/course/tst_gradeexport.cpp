// The numbers of a CSV export: the same text as QString::number gives them
// (15 significant digits; shares as a percent with one decimal), written
// straight into the file's bytes.
#include "GradeExport.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// The cells of the one row of a table of one number column and one share
// column, as CSV writes them.
QByteArray csvRow(double number, double share)
{
    ExportTable t;
    t.headings = {QStringLiteral("Số"), QStringLiteral("Tỉ lệ")};
    t.percentColumns = {1};
    t.rows.push_back({QVariant(number), QVariant(share)});
    const QByteArray text = CsvText(t);
    const qsizetype start = text.indexOf("\r\n") + 2;
    return text.mid(start, text.size() - start - 2);
}

QByteArray expected(double number, double share)
{
    return (QString::number(number, 'g', 15) + QLatin1Char(',') + QString::number(share * 100, 'f', 1)
            + QLatin1Char('%'))
        .toUtf8();
}

} // namespace

class TestGradeExport : public QObject {
    Q_OBJECT

private slots:
    void numbersAsTheyWereWritten_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("a grade") << 7.25;
        QTest::newRow("a code") << 1001.0;
        QTest::newRow("a third") << 1.0 / 3;
        QTest::newRow("two thirds") << 2.0 / 3;
        QTest::newRow("a tenth and a fifth") << 0.1 + 0.2;
        QTest::newRow("half of a percent step") << 0.0005;
        QTest::newRow("just under a whole") << 0.9995;
        QTest::newRow("small") << 1e-5;
        QTest::newRow("just above the fixed form") << 1.5e-4;
        QTest::newRow("fifteen digits") << 123456789012345.0;
        QTest::newRow("sixteen digits") << 1234567890123456.0;
        QTest::newRow("large") << 1e300;
        QTest::newRow("the least") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("negative") << -42.125;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void numbersAsTheyWereWritten()
    {
        QFETCH(double, value);
        QCOMPARE(csvRow(value, value), expected(value, value));
    }

    // Grades of two decimals, shares and numbers of every size.
    void manyNumbersAsTheyWereWritten()
    {
        QRandomGenerator random(40);
        for (int i = 0; i < 20000; ++i) {
            const double grade = std::round(random.bounded(1000.0)) / 100;
            const double share = random.bounded(1.0);
            const double any = std::ldexp(random.generateDouble() - 0.5, int(random.bounded(200)) - 100);
            for (const double v : {grade, share, any}) {
                const QByteArray row = csvRow(v, v);
                if (row != expected(v, v))
                    QFAIL(qPrintable(QStringLiteral("%1: %2, not %3")
                                         .arg(QString::number(v, 'g', 17), QString::fromUtf8(row),
                                              QString::fromUtf8(expected(v, v)))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGradeExport)
#include "tst_gradeexport.moc"
