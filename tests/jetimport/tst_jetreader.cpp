#include "AppError.h"
#include "DatabaseFile.h"
#include "JetFile.h"
#include "JetReader.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Kind = JetColumn::Kind;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(DAYHOC_SOURCE_DIR "/tests/jetimport/fixtures/") + QLatin1String(name);
}

QList<QVariantList> rowsOf(const JetReader &reader, const QString &table)
{
    QList<QVariantList> rows;
    reader.readRows(table, [&](const QVariantList &cells) { rows.append(cells); });
    return rows;
}

} // namespace

class TestJetReader : public QObject {
    Q_OBJECT

private slots:
    void tablesOfEachFixture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("Access 97") << fixture("testV1997.mdb") << 3
                                   << QStringList{"Table1", "Table2", "Table3", "Table4"};
        QTest::newRow("Access 2000") << fixture("fixedTextTestV2000.mdb") << 4 << QStringList{"users"};
        QTest::newRow("Access 2003") << fixture("testUnicodeCompV2003.mdb") << 4 << QStringList{"Table"};
    }

    void tablesOfEachFixture()
    {
        QFETCH(QString, file);
        QFETCH(int, version);
        QFETCH(QStringList, tables);
        QVERIFY(IsJetFile(file));
        const JetReader reader(file);
        QCOMPARE(reader.jetVersion(), version);
        QCOMPARE(reader.tableNames(), tables);
    }

    void jet3ColumnsAndValues()
    {
        const JetReader reader(fixture("testV1997.mdb"));
        const QList<JetColumn> columns = reader.columns(QStringLiteral("Table1"));
        QStringList names;
        QList<Kind> kinds;
        for (const JetColumn &c : columns) {
            names << c.name;
            kinds << c.kind;
        }
        QCOMPARE(names, QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
        QCOMPARE(kinds, QList<Kind>({Kind::Text, Kind::Text, Kind::Integer, Kind::Integer, Kind::Integer, Kind::Real,
                                     Kind::DateTime, Kind::Real, Kind::YesNo}));

        const QList<QVariantList> rows = rowsOf(reader, QStringLiteral("Table1"));
        QCOMPARE(rows.size(), 2);
        const QVariantList &first = rows[0];
        QCOMPARE(first[0].toByteArray(), QByteArray("a"));
        QCOMPARE(first[8].toBool(), false);
        const QVariantList &second = rows[1];
        // A Jet 3 file gives the stored bytes of its texts.
        QCOMPARE(second[0].typeId(), QMetaType::QByteArray);
        QCOMPARE(second[0].toByteArray(), QByteArray("abcdefg"));
        QCOMPARE(second[1].toByteArray(), QByteArray("hijklmnop"));
        QCOMPARE(second[2].toLongLong(), 2);
        QCOMPARE(second[3].toLongLong(), 222);
        QCOMPARE(second[4].toLongLong(), 333333333);
        QCOMPARE(second[5].toDouble(), 444.555);
        QCOMPARE(second[6].toDateTime(), QDateTime(QDate(1974, 9, 21), QTime(0, 0), Qt::UTC));
        QCOMPARE(second[7].toDouble(), 3.5);
        QCOMPARE(second[8].toBool(), true);

        QVERIFY(rowsOf(reader, QStringLiteral("Table3")).isEmpty());
    }

    void jet3KeepsEveryByte()
    {
        // The Access 97 fixture with the bytes of one text changed into bytes that
        // no code page reads alike: they must come back unchanged.
        QFile original(fixture("testV1997.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        const qsizetype at = data.indexOf("hijklmnop");
        QVERIFY(at > 0);
        const QByteArray bytes("\x81\xB9\xE4\x8D\xFF\x80\xA0\x9D\xC3", 9);
        data.replace(at, bytes.size(), bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.mdb"));
        QFile patched(path);
        QVERIFY(patched.open(QIODevice::WriteOnly));
        patched.write(data);
        patched.close();

        const JetReader reader(path);
        QCOMPARE(rowsOf(reader, QStringLiteral("Table1"))[1][1].toByteArray(), bytes);
    }

    void jet4GivesUnicodeAndFixedTexts()
    {
        const JetReader unicode(fixture("testUnicodeCompV2003.mdb"));
        const QList<QVariantList> rows = rowsOf(unicode, QStringLiteral("Table"));
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[1][0].toLongLong(), 2);
        QCOMPARE(rows[1][1].typeId(), QMetaType::QString);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("ääkkösiä"));
        QCOMPARE(rows[2][1].toString(), QStringLiteral("Мир"));

        const JetReader users(fixture("fixedTextTestV2000.mdb"));
        const QList<QVariantList> user = rowsOf(users, QStringLiteral("users"));
        QCOMPARE(user.size(), 2);
        QCOMPARE(user[1][1].toString(), QStringLiteral("admin"));
        QCOMPARE(user[1][6].toLongLong(), 81928);
        QCOMPARE(user[1][7].toLongLong(), 120);
        QCOMPARE(user[0][7].toLongLong(), -1);
        QCOMPARE(user[1][9].toDateTime(), QDateTime(QDate(2009, 10, 22), QTime(3, 57, 13), Qt::UTC));
    }

    void refusesWhatIsNoJetFile()
    {
        DatabaseFile sqlite;
        QVERIFY(!IsJetFile(sqlite.path()));
        QVERIFY(!IsJetFile(QStringLiteral("/no/such/file.mdb")));
        QVERIFY_THROWS_EXCEPTION(AppError, JetReader(sqlite.path()));
        const JetReader reader(fixture("testV1997.mdb"));
        QVERIFY_THROWS_EXCEPTION(AppError, reader.columns(QStringLiteral("NoSuchTable")));
    }
};

QTEST_GUILESS_MAIN(TestJetReader)
#include "tst_jetreader.moc"
