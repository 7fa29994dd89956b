/*
 * Reads the CREATE TABLE statements of data/schema.sql with a regular expression and compares them
 * with the list built from Schema::tables. Both sides are ordered lists of a table name with its
 * column names, so a swapped order fails as surely as a missing name. A second test pins some
 * positions and names by hand.
 */
#include "Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Schema.h must name exactly the tables and column positions that
// data/schema.sql makes.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void matchesTheSchemaFile()
    {
        QFile file(QStringLiteral(DAYHOC_SOURCE_DIR "/data/schema.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sql = QString::fromUtf8(file.readAll());
        // The body runs to the closing ");" and may hold parentheses, but no semicolon.
        const QRegularExpression table(QStringLiteral(R"(CREATE TABLE (\w+) \(([^;]*)\);)"));
        QList<QPair<QString, QStringList>> fromFile;
        for (auto it = table.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            QStringList columns;
            for (const QString &line : m.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                // A line such as "Ten_mon TEXT," gives Ten_mon; the comma is removed for a column
                // written without a type, as in "Ten_mon,".
                const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(','));
                if (!name.isEmpty())
                    columns << name;
            }
            fromFile.append({m.captured(1), columns});
        }
        QList<QPair<QString, QStringList>> fromHeader;
        for (const Schema::TableColumns &t : Schema::tables) {
            QStringList columns;
            for (size_t i = 0; i < t.count; ++i)
                columns << QString(t.columns[i]);
            fromHeader.append({QString(t.table), columns});
        }
        QCOMPARE(fromHeader, fromFile);
    }

    void positionsNameTheirColumns()
    {
        // Positions count from zero, so the second column is 1.
        QCOMPARE(int(Schema::Mon::Ten_mon), 1);
        QCOMPARE(QString(columnName(Schema::Mon::Mat_khau_mon)), QStringLiteral("Mat_khau_mon"));
        QCOMPARE(int(Schema::Noi_dung::Van_ban), 6);
        QCOMPARE(QString(columnName(Schema::Ghep_doi_45::Su_dung)), QStringLiteral("Su_dung"));
        QCOMPARE(QString(Schema::QLHeThong::table), QStringLiteral("QLHeThong"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
