/*
 * Checks what JetReader gives for real Jet files: the version, table names, columns and cells. The
 * expected results come from three places: values written out in the tests, the export of
 * mdb-export run on the same file, and copies of a fixture with chosen bytes changed. A damaged
 * long value must come back as a JetUnreadable with its reason while the cells around it stay
 * readable. The helpers above the class collect rows, run the export and make the patched copies,
 * each in a temporary folder.
 */
#include "AppError.h"
#include "DatabaseFile.h"
#include "JetFile.h"
#include "JetReader.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using Kind = JetColumn::Kind;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(DAYHOC_SOURCE_DIR "/tests/jetimport/fixtures/") + QLatin1String(name);
}

// readRows hands over one row at a time through a callback, and the list keeps a copy of each. A
// table without rows never calls back and gives an empty list.
QList<QVariantList> rowsOf(const JetReader &reader, const QString &table)
{
    QList<QVariantList> rows;
    reader.readRows(table, [&](const QVariantList &cells) { rows.append(cells); });
    return rows;
}

// What mdbtools' own export gives for each row: the cells as texts, dates as
// ISO dates, binary values in hex, Null as an empty text.
QList<QStringList> exported(const QString &file, const QString &table)
{
    const QString exporter = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    // Ends the whole run and does not skip: without the exporter the comparison would pass without
    // having compared anything.
    if (exporter.isEmpty())
        qFatal("mdb-export is missing: scripts/setup.sh installs mdbtools");
    QProcess p;
    // Cells are separated by 0x1F and rows by 0x1E, and quoting is off. Texts in the tables can
    // hold commas, quotes and line breaks, which would make ordinary CSV hard to split again.
    p.start(exporter, {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                       QStringLiteral("-R"), QStringLiteral("\x1e"), QStringLiteral("-D"),
                       QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"),
                       QStringLiteral("-b"), QStringLiteral("hex"), file, table});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("mdb-export failed on %s", qPrintable(table));
    QList<QStringList> rows;
    // The last row also ends in 0x1E, which leaves an empty piece that SkipEmptyParts drops. Cells
    // are split without that flag, because an empty cell must keep its place: a, nothing, b has to
    // stay three cells.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0x1e), Qt::SkipEmptyParts))
        rows << line.split(QChar(0x1f));
    return rows;
}

// One cell as mdbtools' export writes it.
bool sameAsExported(const QVariant &cell, Kind kind, const QString &text)
{
    // This comes before the switch because the export writes Null and an empty text alike, as
    // nothing. A Null number would otherwise be compared as "0" and fail.
    if (cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty()))
        return text.isEmpty();
    switch (kind) {
    case Kind::YesNo:
        return text == (cell.toBool() ? QLatin1String("1") : QLatin1String("0"));
    case Kind::Integer:
        return text == QString::number(cell.toLongLong());
    case Kind::Real:
        // The export writes singles with a single's digits.
        return std::fabs(cell.toDouble() - text.toDouble()) <= 1e-6 * std::max(1.0, std::fabs(text.toDouble()));
    case Kind::DateTime:
        return text == cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case Kind::Text:
        return text == cell.toString();
    case Kind::Binary:
        // toHex gives small letters, while the export writes its hex digits in capitals.
        return text == QString::fromLatin1(cell.toByteArray().toHex().toUpper());
    }
    return false;
}

// A patched copy of a fixture, as a file in the folder.
QString written(const QTemporaryDir &dir, const QByteArray &data)
{
    // The name is fixed, so a second call with the same folder replaces the first file. The tests
    // here use a folder of their own for each copy.
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Gives an empty array when the file cannot be opened.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size of a Jet 4 page. The tests that use it patch only the school file, which is in that
// format.
constexpr qsizetype PageSize = 4096;

// Numbers in the file have their low byte first: the bytes 34 12 give 0x1234. The casts to quint8
// keep a byte of 0x80 or more from being widened as a negative char.
quint32 uint16In(const QByteArray &data, qsizetype at)
{
    return quint8(data[at]) | quint32(quint8(data[at + 1])) << 8;
}

// The pages of a Jet 4 file that hold long values.
QList<qsizetype> longValuePages(const QByteArray &data)
{
    QList<qsizetype> pages;
    // Page 0 is the file header, so the search starts at page 1. A page counts when its first byte
    // is 1 and the marker "LVAL" stands at offset 4.
    for (qsizetype pg = 1; pg < data.size() / PageSize; ++pg) {
        if (data[pg * PageSize] == 0x01 && data.mid(pg * PageSize + 4, 4) == "LVAL")
            pages << pg;
    }
    return pages;
}

// The school file with one page of the frame content's chain damaged.
enum class Damage { ZeroedPage, PageBeyondTheEnd, LengthDisagrees };

} // namespace

// Has to stand at global scope, outside the unnamed namespace, since the macro specialises a
// template of Qt.
Q_DECLARE_METATYPE(Damage)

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
        // This file also has system tables, one of which is read by name in a later test, but
        // tableNames must list only the user's table.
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

    // Pins each column kind against a cell of a known row. A cell is found by the place of its
    // column, so index 8 is column I.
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
        // Columns C, D and E all have the kind Integer, and their cells are read the same way
        // whatever the size of the number.
        QCOMPARE(second[2].toLongLong(), 2);
        QCOMPARE(second[3].toLongLong(), 222);
        QCOMPARE(second[4].toLongLong(), 333333333);
        QCOMPARE(second[5].toDouble(), 444.555);
        QCOMPARE(second[6].toDateTime(), QDateTime(QDate(1974, 9, 21), QTime(0, 0), Qt::UTC));
        QCOMPARE(second[7].toDouble(), 3.5);
        QCOMPARE(second[8].toBool(), true);

        // A table that exists but is empty gives no rows and throws nothing.
        QVERIFY(rowsOf(reader, QStringLiteral("Table3")).isEmpty());
    }

    void jet3KeepsEveryByte()
    {
        // The Access 97 fixture with the bytes of one text changed into bytes that
        // no code page reads alike: they must come back unchanged.
        QFile original(fixture("testV1997.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        // Jet 3 stores this text as plain bytes, so it can be found in the raw file by searching
        // for it.
        const qsizetype at = data.indexOf("hijklmnop");
        QVERIFY(at > 0);
        // Nine bytes take the place of the nine letters, so no length or offset in the file
        // changes. They include 81, 8D and 9D, which code page 1252 leaves without a character; a
        // reader that went through text could lose them.
        const QByteArray bytes("\x81\xB9\xE4\x8D\xFF\x80\xA0\x9D\xC3", 9);
        data.replace(at, bytes.size(), bytes);
        QTemporaryDir dir;
        const JetReader reader(written(dir, data));
        QCOMPARE(rowsOf(reader, QStringLiteral("Table1"))[1][1].toByteArray(), bytes);
    }

    void jet4GivesUnicodeAndFixedTexts()
    {
        const JetReader unicode(fixture("testUnicodeCompV2003.mdb"));
        const QList<QVariantList> rows = rowsOf(unicode, QStringLiteral("Table"));
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[1][0].toLongLong(), 2);
        // Unlike the Jet 3 reader, which gives byte arrays, a Jet 4 file gives its texts as
        // QString.
        QCOMPARE(rows[1][1].typeId(), QMetaType::QString);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("ääkkösiä"));
        QCOMPARE(rows[2][1].toString(), QStringLiteral("Мир"));

        const JetReader users(fixture("fixedTextTestV2000.mdb"));
        const QList<QVariantList> user = rowsOf(users, QStringLiteral("users"));
        QCOMPARE(user.size(), 2);
        QCOMPARE(user[1][1].toString(), QStringLiteral("admin"));
        QCOMPARE(user[1][6].toLongLong(), 81928);
        QCOMPARE(user[1][7].toLongLong(), 120);
        // Integers are signed: -1 must not come back as a large positive number.
        QCOMPARE(user[0][7].toLongLong(), -1);
        // Dates come as UTC and are exact to the second, so the result does not depend on the time
        // zone of the machine.
        QCOMPARE(user[1][9].toDateTime(), QDateTime(QDate(2009, 10, 22), QTime(3, 57, 13), Qt::UTC));
    }

    void schoolFileGivesWhatMdbExportGives()
    {
        const QString file = fixture("school-1252-V2000.mdb");
        const JetReader reader(file);
        QCOMPARE(reader.tableNames().size(), 12);
        for (const QString &table : reader.tableNames()) {
            const QList<JetColumn> columns = reader.columns(table);
            const QList<QVariantList> rows = rowsOf(reader, table);
            const QList<QStringList> expected = exported(file, table);
            // The row count is compared before the loop and the cell count before the inner one,
            // because the loops index both lists by the reader's numbers.
            QCOMPARE(rows.size(), expected.size());
            for (int r = 0; r < rows.size(); ++r) {
                QCOMPARE(rows[r].size(), expected[r].size());
                for (int c = 0; c < columns.size(); ++c)
                    QVERIFY2(sameAsExported(rows[r][c], columns[c].kind, expected[r][c]),
                             qPrintable(QStringLiteral("%1 row %2 column %3").arg(table).arg(r + 1).arg(columns[c].name)));
            }
        }
        // The frame content of 95,421 bytes comes whole.
        const QList<QVariantList> frames = rowsOf(reader, QStringLiteral("Noi_dung"));
        // The reader gives one UTF-16 character for each stored byte of the text, so 95,421 bytes
        // make 95,421 characters.
        QCOMPARE(frames[0][6].toString().size(), 95421);
    }

    void overflowRowsStayInPlaceAndOleValuesComeWhole()
    {
        // Access moved five rows of this table to other pages when they grew;
        // the table shows them where they were. Its Lv column is OLE.
        const QString file = fixture("testUnicodeCompV2003.mdb");
        const JetReader reader(file);
        const QString table = QStringLiteral("MSysAccessStorage");
        const QList<JetColumn> columns = reader.columns(table);
        // The columns are looked up by name, and -1 stays if one is missing. The check after the
        // loop stops the test before such an index is used.
        int id = -1, lv = -1;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].name == QLatin1String("Id"))
                id = c;
            if (columns[c].name == QLatin1String("Lv"))
                lv = c;
        }
        QVERIFY(id >= 0 && lv >= 0);
        QCOMPARE(columns[lv].kind, Kind::Binary);
        const QList<QVariantList> rows = rowsOf(reader, table);
        QList<qint64> ids;
        for (const QVariantList &row : rows)
            ids << row[id].toLongLong();
        // The order matters as much as the numbers: a reader that took moved rows where they now
        // lie would give the same 23 ids in another order.
        QCOMPARE(ids, QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 115, 116, 117, 118, 119}));
        // The exported values are filed under their Id, so the comparison does not depend on the
        // order in which mdb-export lists the rows.
        QHash<qint64, QString> lvOf;
        for (const QStringList &row : exported(file, table))
            lvOf.insert(row[id].toLongLong(), row[lv]);
        qsizetype longest = 0;
        for (const QVariantList &row : rows) {
            QVERIFY(sameAsExported(row[lv], Kind::Binary, lvOf.value(row[id].toLongLong())));
            longest = std::max(longest, row[lv].toByteArray().size());
        }
        // The longest value is checked as well, which shows that the values were not all empty on
        // both sides.
        QCOMPARE(longest, 2389);
    }

    void damagedLongValueIsRefusedWithItsReason_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("reason");
        // The page number is found only when the test runs, so this reason keeps a %1 that the
        // test fills in.
        QTest::newRow("a page of the chain zeroed") << Damage::ZeroedPage << "damaged long value: its page %1 is no long-value page";
        QTest::newRow("a row naming a page beyond the end")
            << Damage::PageBeyondTheEnd << "damaged long value: its page 9999 is beyond the end of the file";
        QTest::newRow("the header's length disagrees")
            << Damage::LengthDisagrees << "damaged long value: 190842 bytes are readable of the 190844 its header gives";
    }

    void damagedLongValueIsRefusedWithItsReason()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, reason);
        QByteArray data = contentsOf(fixture("school-1252-V2000.mdb"));
        // The frame content's chain fills most long-value pages: one in its middle.
        const QList<qsizetype> pages = longValuePages(data);
        const qsizetype middle = pages[pages.size() / 2];
        // Every case keeps the file at its old size and changes one place only, so the reader gets
        // as far as the long value and fails there.
        switch (damage) {
        case Damage::ZeroedPage:
            data.replace(middle * PageSize, PageSize, QByteArray(PageSize, '\0'));
            reason = reason.arg(middle);
            break;
        case Damage::PageBeyondTheEnd: {
            // The first four bytes of the page's one row name the next row of the chain.
            const qsizetype row = middle * PageSize + (uint16In(data, middle * PageSize + 14) & 0x1FFF);
            // The first byte is the row number, 0, and the next three are the page, low byte
            // first: 0f 27 00 is 0x270F, or 9999.
            data.replace(row, 4, QByteArray("\x00\x0f\x27\x00", 4));
            break;
        }
        case Damage::LengthDisagrees: {
            // 95,421 characters of UTF-16: 190,842 bytes, as the row's header gives them.
            const QByteArray length("\x7a\xe9\x02\x00", 4);
            // The four bytes must occur exactly once in the file, or the patch could hit something
            // other than the header.
            QCOMPARE(data.count(length), 1);
            // Low byte first, 7a e9 02 00 is 190,842 and 7c e9 02 00 is 190,844. The header now
            // claims two bytes, one character, more than the chain holds.
            data.replace(data.indexOf(length), 4, QByteArray("\x7c\xe9\x02\x00", 4));
            break;
        }
        }
        QTemporaryDir dir;
        const JetReader reader(written(dir, data));
        const QList<QVariantList> frames = rowsOf(reader, QStringLiteral("Noi_dung"));
        // The damaged value costs neither its own row nor the one after it: both frames are still
        // listed.
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0][6].metaType(), QMetaType::fromType<JetUnreadable>());
        QCOMPARE(frames[0][6].value<JetUnreadable>().reason, reason);
        // The rest of the row, and the other frame, are read as they are.
        QCOMPARE(frames[0][4].toString(), QStringLiteral("LiÒu 1: Bé nhí RAM"));
        QCOMPARE(frames[1][6].typeId(), QMetaType::QString);
    }

    // A missing file has its own error number, so callers can tell it from a file that is there
    // but is no Jet file.
    void aMissingFileIsNotFound()
    {
        try {
            const JetReader reader(QStringLiteral("/no/such/file.mdb"));
            QFAIL("a missing file opened");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            QCOMPARE(e.description(), QStringLiteral("Không tìm thấy tệp '/no/such/file.mdb'"));
        }
    }

    void refusesWhatIsNoJetFile()
    {
        DatabaseFile sqlite;
        QVERIFY(!IsJetFile(sqlite.path()));
        // For a missing file IsJetFile answers false and does not throw; only the JetReader
        // constructor reports the error.
        QVERIFY(!IsJetFile(QStringLiteral("/no/such/file.mdb")));
        QVERIFY_THROWS_EXCEPTION(AppError, JetReader(sqlite.path()));
        const JetReader reader(fixture("testV1997.mdb"));
        // Asking for the columns of an unknown table throws and does not give an empty list, so it
        // cannot be mistaken for a table without columns.
        QVERIFY_THROWS_EXCEPTION(AppError, reader.columns(QStringLiteral("NoSuchTable")));
    }
};

QTEST_GUILESS_MAIN(TestJetReader)
#include "tst_jetreader.moc"
