/*
 * Runs the import of old Access files into a new database, both by calling JetImport and by
 * starting the command-line tool, and then reads the new file back. The fixtures are used whole,
 * with a page zeroed, with the end cut off or with a few bytes changed. The tests hold the import
 * to one rule: what cannot be carried over is named and nothing is written, unless the losses are
 * accepted, and then the rest must form a consistent file. Each test writes to a target path of
 * its own, which init() derives from the name of the test and its data row.
 */
#include "AppError.h"
#include "Database.h"
#include "JetImport.h"
#include "JetPictures.h"
#include "JetReader.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Tcvn3.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using JetCodePage::Page;

// Needed so that a TableSource can be a column of a data table and be fetched from it.
Q_DECLARE_METATYPE(JetImport::TableSource)

namespace {

// The path starts from the source folder given by the build, so the tests do not depend on the
// directory they are started in.
QString fixture(const char *name)
{
    return QStringLiteral(DAYHOC_SOURCE_DIR "/tests/jetimport/fixtures/") + QLatin1String(name);
}

// Every row of one of our tables in the new file, texts decoded.
QList<QVariantList> rowsOf(const QString &file, QLatin1StringView table)
{
    RecordCursor cursor;
    cursor.bind(file, Query::wholeTable(QString(table)));
    QList<QVariantList> rows;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        QVariantList row;
        for (int i = 0; i < cursor.fieldCount(); ++i)
            row << cursor.field(i);
        rows << row;
    }
    // The cursor and the file are let go after reading, because some tests go on to use the same
    // path with the tool in another process.
    cursor.close();
    Database::close(file);
    return rows;
}

// An existing file is replaced. QVERIFY returns from this helper only, so after a failure the
// calling test still goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The school file with one of its 4 KiB pages zeroed, or (page -1) its last page cut off.
QString damagedSchoolFile(const QString &folder, int page)
{
    // QVERIFY cannot be used in a function that returns a value, so a failure gives an empty path
    // instead.
    QFile original(fixture("school-1252-V2000.mdb"));
    if (!original.open(QIODevice::ReadOnly))
        return {};
    // Page n starts at byte n * 4096, for example page 86 at 352256. Zeroing keeps the length of
    // the file, so the other pages stay where their numbers say; only the cut for page -1 shortens
    // it.
    QByteArray data = original.readAll();
    if (page < 0)
        data.chop(4096);
    else
        data.replace(page * 4096, 4096, QByteArray(4096, '\0'));
    const QString path = QDir(folder).filePath(QStringLiteral("damaged-%1.mdb").arg(page));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

// A value of the new file read by SQL, so that Null and "" stay apart.
QVariant valueIn(const QString &file, const QString &sql)
{
    // The inner block ends the life of the query and the connection object before removeDatabase,
    // which otherwise warns that the connection is still in use. If opening or running the query
    // fails, the value stays invalid.
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("value check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("value check"));
    return value;
}

} // namespace

class TestJetImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The target of the current test. It must not exist beforehand, because the import refuses to
    // overwrite a file.
    QString m_new;

private slots:
    void init()
    {
        // The data tag gives each data row a file of its own. A test without data rows has an
        // empty tag, which leaves a blank before the ending, as in "newFileIsNeverOverwritten
        // .mdb".
        m_new = m_dir.filePath(QStringLiteral("%1 %2.mdb")
                                   .arg(QLatin1String(QTest::currentTestFunction()), QLatin1String(QTest::currentDataTag())));
    }
    // This runs after a failed test too, where the lines that close a cursor or a file may have
    // been skipped.
    void cleanup() { Database::closeAll(); }

    void jet3RowsOntoOurTables()
    {
        // A source names our table, the old table and, for each of our columns in order, the
        // number of the old column, counted from 0. -1 means no old column, and our columns past
        // the end of the list stay Null. In Noi_dung the list 2, 3, -1, 2, 0, 1 fills the first
        // six columns with 2, 222, Null, 2, "abcdefg" and "hijklmnop".
        JetImport::Options options;
        options.sources = {{QStringLiteral("Mon"), QStringLiteral("Table1"), {2, 0, 1, 8}},
                           {QStringLiteral("Noi_dung"), QStringLiteral("Table1"), {2, 3, -1, 2, 0, 1, -1, 5, 7}},
                           {QStringLiteral("Diem_mon_hoc"), QStringLiteral("Table1"), {4, 3, 6, 0}}};
        const JetImport::Report report = JetImport::importFile(fixture("testV1997.mdb"), m_new, options);
        QVERIFY(report.written);
        QVERIFY(!report.losses());
        QCOMPARE(report.jetVersion, 3);
        // Jet 3 texts are bytes already, so no code page has to be found for them.
        QVERIFY(!report.page);
        QCOMPARE(report.tables.size(), 3);
        QCOMPARE(report.tables[0].read, 2);
        QCOMPARE(report.tables[0].written, 2);
        // Table1 feeds three of our tables and is therefore not among the ignored ones.
        QCOMPARE(report.ignoredTables, QStringList({"Table2", "Table3", "Table4"}));

        const auto mon = rowsOf(m_new, Schema::Mon::table);
        QCOMPARE(mon.size(), 2);
        QCOMPARE(mon[0], QVariantList({0, "a", "b", 0, QVariant(), QVariant(), QVariant()}));
        // The last number of the list, 8, leads to a yes/no column, whose yes arrives as -1.
        QCOMPARE(mon[1], QVariantList({2, "abcdefg", "hijklmnop", -1, QVariant(), QVariant(), QVariant()}));
        const auto frames = rowsOf(m_new, Schema::Noi_dung::table);
        QCOMPARE(frames[1], QVariantList({2, 222, QVariant(), 2, "abcdefg", "hijklmnop", QVariant(), 444.555, 3.5}));
        // A column the program never reads keeps the old value; a date as text.
        const auto results = rowsOf(m_new, Schema::Diem_mon_hoc::table);
        QCOMPARE(results[1], QVariantList({333333333, 222, "1974-09-21 00:00:00", "abcdefg"}));
        // The one system password row of a new file is there.
        QCOMPARE(rowsOf(m_new, Schema::QLHeThong::table), QList<QVariantList>({{QVariant()}}));
    }

    void jet4RowsOntoOurTables()
    {
        JetImport::Options options;
        // One old column may serve two tables: users column 1 is the third column of Hoc_sinh and
        // the only one of QLHeThong, so "CORE USER" and "admin" appear in both.
        options.sources = {{QStringLiteral("Hoc_sinh"), QStringLiteral("users"), {0, 4, 1, 8, 5, 7}},
                           {QStringLiteral("QLHeThong"), QStringLiteral("users"), {1}}};
        const JetImport::Report report = JetImport::importFile(fixture("fixedTextTestV2000.mdb"), m_new, options);
        QVERIFY(report.written);
        // Jet 4 keeps characters and not bytes, so a code page is needed to turn its texts back
        // into bytes.
        QCOMPARE(report.page, Page::Cp1252);
        QVERIFY(report.pageChosen);
        QCOMPARE(rowsOf(m_new, Schema::Hoc_sinh::table),
                 QList<QVariantList>({{1, "Core User", "CORE USER", "N", 1, -1}, {2, "Admin User", "admin", "N", 1, 120}}));
        // The old system password rows take the place of the new file's empty one.
        QCOMPARE(rowsOf(m_new, Schema::QLHeThong::table), QList<QVariantList>({{"CORE USER"}, {"admin"}}));
    }

    void refusedValueWritesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<JetImport::TableSource>("source");
        // These are row numbers of the old table, counted from 1.
        QTest::addColumn<QList<qint64>>("rows");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no byte in the code page")
            << fixture("testUnicodeCompV2003.mdb")
            << JetImport::TableSource{QStringLiteral("Hoc_sinh"), QStringLiteral("Table"), {0, 1}}
            << QList<qint64>{3, 4, 5, 8} << QStringLiteral("Ten_hoc_sinh")
            << QStringLiteral("character U+041C at 1 is no byte of code page 1252");
        // Old column 4 goes to both the first and the fifth of our columns. The first takes
        // 333333333, while the fifth, Gioi_tinh, holds 16 bits and refuses it, so row 2 has a
        // single refusal.
        QTest::newRow("beyond a 16-bit column")
            << fixture("testV1997.mdb")
            << JetImport::TableSource{QStringLiteral("Hoc_sinh"), QStringLiteral("Table1"), {4, 0, -1, -1, 4}}
            << QList<qint64>{2} << QStringLiteral("Gioi_tinh") << QStringLiteral("333333333 is outside -32768..32767");
    }

    void refusedValueWritesNothing()
    {
        QFETCH(QString, file);
        QFETCH(JetImport::TableSource, source);
        QFETCH(QList<qint64>, rows);
        QFETCH(QString, column);
        QFETCH(QString, reason);
        JetImport::Options options;
        options.sources = {source};
        const JetImport::Report report = JetImport::importFile(file, m_new, options);
        QVERIFY(report.losses());
        QVERIFY(!report.written);
        // Not even an empty target may stay behind: the second import below uses the same path and
        // would be refused.
        QVERIFY(!QFile::exists(m_new));
        QCOMPARE(report.tables[0].written, 0);
        QList<qint64> refusedRows;
        for (const JetImport::Refusal &r : report.refused) {
            QCOMPARE(r.table, QStringLiteral("Hoc_sinh"));
            QCOMPARE(r.column, column);
            refusedRows << r.row;
        }
        QCOMPARE(refusedRows, rows);
        // Only the first reason is compared, as the other rows may fail on other characters.
        QCOMPARE(report.refused[0].reason, reason);
        const QString text = JetImport::reportText(report);
        QVERIFY2(text.contains(QStringLiteral("Hoc_sinh row %1, column %2: %3").arg(rows[0]).arg(column, reason)),
                 qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Nothing was written")));

        // Accepting the losses writes every other row whole, none of the refused.
        options.acceptLosses = true;
        const JetImport::Report accepted = JetImport::importFile(file, m_new, options);
        QVERIFY(accepted.written);
        // Each refused row has exactly one refusal here, so the number of rows is also the number
        // of refusals. For the first data row that gives 8 - 4 = 4 written.
        QCOMPARE(accepted.tables[0].written, accepted.tables[0].read - rows.size());
        QCOMPARE(rowsOf(m_new, Schema::Hoc_sinh::table).size(), accepted.tables[0].written);
    }

    void jet4TextsComeBackAsTheirBytes()
    {
        JetImport::Options options;
        // Rows 3, 4, 5 and 8 hold characters that code page 1252 lacks; without this nothing would
        // be written and there would be no bytes to compare.
        options.acceptLosses = true;
        options.sources = {{QStringLiteral("Hoc_sinh"), QStringLiteral("Table"), {0, 1}}};
        const JetImport::Report report = JetImport::importFile(fixture("testUnicodeCompV2003.mdb"), m_new, options);
        QCOMPARE(report.page, Page::Cp1252);
        RecordCursor cursor;
        cursor.bind(m_new, Query::wholeTable(QString(Schema::Hoc_sinh::table)));
        QList<int> codes;
        for (; !cursor.atEOF(); cursor.moveNext())
            codes << cursor.integer(Schema::Hoc_sinh::Ma_hoc_sinh);
        // Row 8 holds U+0080, which no byte of cp1252 reads as.
        QCOMPARE(codes, QList<int>({1, 2, 6, 7}));
        cursor.moveFirst();
        // The second row is student 2, "ääkkösiä". Each letter has to be the single byte it has in
        // code page 1252: E4 for ä and F6 for ö.
        cursor.moveNext();
        QCOMPARE(cursor.bytes(Schema::Hoc_sinh::Ten_hoc_sinh), QByteArray("\xE4\xE4kk\xF6si\xE4"));
        // The last row is student 7, as 8 was refused; its ü is the byte FC.
        cursor.moveLast();
        QCOMPARE(cursor.bytes(Schema::Hoc_sinh::Ten_hoc_sinh), QByteArray("\xFCmlaut"));
    }

    // Texts that only the Vietnamese page reads back choose it, and the file
    // is written under it (they were first read under the Western one).
    void texts1258ChooseTheirPage()
    {
        QFile original(fixture("testUnicodeCompV2003.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        // Row 3's "Мир", kept as UTF-16, becomes "ăăă", a reading of cp1258 alone.
        const QByteArray mir = QByteArray::fromHex("1c04380440040c00");
        // The characters are stored low byte first, so 1c04 is U+041C. The search takes two more
        // bytes than the word itself, and those are left as they are.
        const qsizetype at = data.indexOf(mir);
        QVERIFY(at > 0);
        // Three characters replace three, six bytes for six, so nothing else on the page moves.
        // 0301 is U+0103, the letter ă.
        data.replace(at, 6, QByteArray::fromHex("030103010301"));
        const QString file = m_dir.filePath(QStringLiteral("cp1258.mdb"));
        writeFile(file, data);
        JetImport::Options options;
        options.acceptLosses = true;
        options.sources = {{QStringLiteral("Hoc_sinh"), QStringLiteral("Table"), {0, 1}}};
        const JetImport::Report report = JetImport::importFile(file, m_new, options);
        QCOMPARE(report.page, Page::Cp1258);
        QVERIFY(report.pageChosen);
        QVERIFY(report.written);
        RecordCursor cursor;
        cursor.bind(m_new, Query::matching(QString(Schema::Hoc_sinh::table), {{QStringLiteral("Ma_hoc_sinh"), 3}}));
        QVERIFY(!cursor.atEOF());
        // The byte E3 is ă in code page 1258 but ã in 1252, so this shows which page the text was
        // written under.
        QCOMPARE(cursor.bytes(Schema::Hoc_sinh::Ten_hoc_sinh), QByteArray("\xE3\xE3\xE3"));
        cursor.close();
        // Each row refused is refused once, under the page chosen.
        QList<qint64> rows;
        for (const JetImport::Refusal &r : report.refused)
            rows << r.row;
        // Row 3 is no longer among the refused, as it was under code page 1252.
        QCOMPARE(rows, QList<qint64>({4, 5, 8}));
    }

    void newFileIsNeverOverwritten()
    {
        writeFile(m_new, "a teacher's work");
        QVERIFY_THROWS_EXCEPTION(AppError, JetImport::importFile(fixture("testV1997.mdb"), m_new));
        // The exception alone would not show that the file was left untouched, so its content is
        // read back.
        QFile f(m_new);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a teacher's work"));
    }

    void schoolFileComesAcrossWhole()
    {
        // With no sources given, the import looks for our own tables by their names in the old
        // file.
        const JetImport::Report report = JetImport::importFile(fixture("school-1252-V2000.mdb"), m_new);
        QVERIFY(report.written);
        QVERIFY(!report.losses());
        QCOMPARE(report.page, Page::Cp1252);
        QCOMPARE(report.tables.size(), 12);
        QVERIFY(report.ignoredTables.isEmpty());
        for (const JetImport::TableCount &t : report.tables)
            QCOMPARE(t.written, t.read);
        // Every byte of the long frame content, as the old file's reader gives it.
        const JetReader reader(fixture("school-1252-V2000.mdb"));
        // Cell 6 of the old row is the frame content. The reader gives characters, which are
        // turned back into bytes of code page 1252 to be comparable with what the new file stores.
        QList<QByteArray> contents;
        reader.readRows(QStringLiteral("Noi_dung"), [&](const QVariantList &cells) {
            contents << *JetCodePage::bytesOf(cells[6].toString(), Page::Cp1252);
        });
        RecordCursor cursor;
        cursor.bind(m_new, Query::wholeTable(QString(Schema::Noi_dung::table)));
        // At 95421 bytes the content is far longer than one 4 KiB page, so it is whole only if its
        // chain of pages was followed to the end.
        QCOMPARE(cursor.bytes(Schema::Noi_dung::Van_ban).size(), 95421);
        QCOMPARE(cursor.bytes(Schema::Noi_dung::Van_ban), contents[0]);
        cursor.moveNext();
        QCOMPARE(cursor.bytes(Schema::Noi_dung::Van_ban), contents[1]);
        cursor.close();
        const auto students = rowsOf(m_new, Schema::Hoc_sinh::table);
        QCOMPARE(students.size(), 5);
        QCOMPARE(students[3], QVariantList({1004, "Phạm Thị Ngọc Ánh", "10A2", "2003-2006", 0, 2003}));
    }

    void damagedValueIsRefusedNeverShortened()
    {
        // One page of the long frame content's chain zeroed.
        QFile original(fixture("school-1252-V2000.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        const qsizetype page = 60;
        // The page must carry the mark of a long-value page. If the fixture is ever replaced, the
        // test stops here instead of damaging some other page.
        QCOMPARE(data.mid(page * 4096 + 4, 4), QByteArray("LVAL"));
        data.replace(page * 4096, 4096, QByteArray(4096, '\0'));
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.mdb"));
        writeFile(damaged, data);

        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), damaged, m_new});
        QVERIFY(tool.waitForFinished());
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        // The tool ends with 0 when the file is written, 1 when the import cannot be done, 2 for
        // wrong arguments and 3 when losses were found and nothing was written.
        QCOMPARE(tool.exitCode(), 3);
        QVERIFY2(out.contains(QStringLiteral("Noi_dung row 1, column Van_ban: damaged long value: its page 60 is no "
                                             "long-value page")),
                 qPrintable(out));
        QVERIFY(out.contains(QLatin1String("Nothing was written")));
        QVERIFY(!QFile::exists(m_new));
        // The start-up conversion names the value and writes nothing either.
        QCOMPARE(JetImport::convertDatabase(damaged, m_new), QStringList{"bảng Noi_dung, dòng 1, cột Van_ban"});
        QVERIFY(!QFile::exists(m_new));

        // The same target can be used again because the runs before left no file there.
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), damaged, m_new, QStringLiteral("--accept-losses")});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        const QString accepted = QString::fromUtf8(tool.readAllStandardOutput());
        const auto frames = rowsOf(m_new, Schema::Noi_dung::table);
        QCOMPARE(frames.size(), 1);
        // The fourth column tells the frames apart: the 2 shows that the second frame stayed and
        // the damaged first one went.
        QCOMPARE(frames[0][3], QVariant(2));
        // The frame's tests go with it, and its entry leaves every results
        // text, as the cascading delete takes them: the next frame's result
        // keeps standing for it.
        QVERIFY2(accepted.contains(QStringLiteral("Noi_dung row 1 (frame 1-1-1-1) is left out; with it go: "
                                                  "1 Chon_dung_135, 1 Ghep_doi_34, the entries of its frames in 5 "
                                                  "results texts of subject 1\n")),
                 qPrintable(accepted));
        QCOMPARE(rowsOf(m_new, Schema::Chon_dung_135::table).size(), 0);
        QCOMPARE(rowsOf(m_new, Schema::Ghep_doi_34::table).size(), 0);
        // The test belonging to the frame that stayed must still be there; only those of the lost
        // frame go.
        QCOMPARE(rowsOf(m_new, Schema::Ghep_doi_45::table).size(), 1);
        // What remains in each of the five texts is the result of the frame that stayed, now in
        // first place to match that frame's new position.
        for (const QVariantList &results : rowsOf(m_new, Schema::Diem_mon_hoc::table))
            QCOMPARE(results[Schema::Diem_mon_hoc::Ket_qua], QVariant(QStringLiteral("1.5_12_2")));
        // The tool's own check of the new file must pass, which shows that no row was left
        // pointing at what was removed.
        const ToolRun check = RunTool({QStringLiteral("check"), m_new});
        QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    }

    // A page of a table zeroed, or the file's end cut off: the table's
    // definition still counts its rows, so the loss is damage named by the
    // table, and nothing is written; accepted, the rest makes a sound file.
    void damagedTableIsRefusedNamingIt_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("reasons");
        // What the loss does to other tables, as the report words it; empty where no such line is
        // expected.
        QTest::addColumn<QString>("consequence");
        const QString frames = QStringLiteral("Noi_dung lost rows that nothing names: the results texts of their "
                                              "subjects may no longer line up with their frames");
        // The map of pages survives and still names page 86, which no longer looks like a page of
        // the table. That gives two reasons: the map's and the missing rows.
        QTest::newRow("a data page") << 86 << "Noi_dung"
                                     << QStringList{"its map names page 86, which is not one of its pages",
                                                    "its definition counts 2 rows, its pages give 0"}
                                     << frames;
        // With the map itself zeroed no page is named any more, so only the count in the
        // definition shows the loss.
        QTest::newRow("its map of pages") << 87 << "Noi_dung"
                                          << QStringList{"its definition counts 2 rows, its pages give 0"} << frames;
        // Without the definition there is not even a count to compare with.
        QTest::newRow("its definition") << 37 << "Noi_dung" << QStringList{"its definition cannot be read"} << frames;
        // The lost row is the only subject, and what belongs to it cannot stay without it, so rows
        // of eight other tables go too.
        QTest::newRow("a subject's page") << 28 << "Mon" << QStringList{"its definition counts 1 rows, its pages give 0"}
                                          << "subject 1 did not come across; with it go: 1 Muc, 2 Noi_dung, "
                                             "5 Diem_mon_hoc, 1 Chon_dung_135, 1 Chuong_bai, 1 Ghep_doi_34, "
                                             "1 Ghep_doi_45, 1 TT_Nguoc";
        // No consequence is expected for the lost row of TT_Nguoc, so that check is skipped.
        QTest::newRow("the end cut off") << -1 << "TT_Nguoc"
                                         << QStringList{"its definition counts 1 rows, its pages give 0"} << QString();
    }

    void damagedTableIsRefusedNamingIt()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(QStringList, reasons);
        QFETCH(QString, consequence);
        const QString damaged = damagedSchoolFile(m_dir.path(), page);
        // An empty path means that the damaged copy could not be made.
        QVERIFY(!damaged.isEmpty());

        const ToolRun refused = RunTool({QStringLiteral("import-mdb"), damaged, m_new});
        QCOMPARE(refused.code, 3);
        // The lines are built just as the report prints them and follow its heading directly. The
        // heading counts the lines and not the tables: one table with two reasons gives (2).
        QString lines;
        for (const QString &reason : reasons)
            lines += QStringLiteral("  %1: %2\n").arg(table, reason);
        QVERIFY2(refused.out.contains(QStringLiteral("\nTables damaged in the old file (%1):\n").arg(reasons.size()) + lines),
                 qPrintable(refused.out));
        QVERIFY(refused.out.contains(QLatin1String("Nothing was written")));
        QVERIFY(!QFile::exists(m_new));
        // The start-up conversion names the table and writes nothing either.
        QVERIFY(JetImport::convertDatabase(damaged, m_new).contains(QStringLiteral("bảng %1 (hỏng)").arg(table)));
        QVERIFY(!QFile::exists(m_new));

        const ToolRun accepted = RunTool({QStringLiteral("import-mdb"), damaged, m_new, QStringLiteral("--accept-losses")});
        QCOMPARE(accepted.code, 0);
        // Accepting the losses does not silence them: the same lines appear in the report of the
        // run that writes the file.
        QVERIFY2(accepted.out.contains(lines), qPrintable(accepted.out));
        if (!consequence.isEmpty())
            QVERIFY2(accepted.out.contains(QStringLiteral("  ") + consequence + u'\n'), qPrintable(accepted.out));
        const ToolRun check = RunTool({QStringLiteral("check"), m_new});
        QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    }

    // The catalogue of tables is a table too: a page of it lost hides tables,
    // which is never taken for a file without them.
    void aDamagedCatalogueIsNamed()
    {
        const QString damaged = damagedSchoolFile(m_dir.path(), 6);
        const ToolRun run = RunTool({QStringLiteral("import-mdb"), damaged, m_new});
        // This is code 1 and not 3: without the catalogue no table can be found, so there is no
        // partial result that could be accepted. The message also differs from the one for a file
        // that holds none of our tables.
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("dayhoc-tool: Danh mục bảng của tệp '%1' đã hỏng (its definition "
                                                   "counts 30 rows, its pages give 0); không tìm được bảng nào của "
                                                   "chương trình\n")
                                        .arg(damaged)),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(m_new));
    }

    // The system password's row: a new file's is empty, and would open
    // authoring to everyone. Its loss is never accepted.
    void systemPasswordIsNeverLost_data()
    {
        // The pages are those of QLHeThong, damaged in the same three ways as Noi_dung above: its
        // data, its map and its definition.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("reason");
        QTest::newRow("its data page") << 90 << "its map names page 90, which is not one of its pages";
        QTest::newRow("its map of pages") << 91 << "its definition counts 1 rows, its pages give 0";
        QTest::newRow("its definition") << 88 << "its definition cannot be read";
    }

    void systemPasswordIsNeverLost()
    {
        QFETCH(int, page);
        QFETCH(QString, reason);
        const QString damaged = damagedSchoolFile(m_dir.path(), page);
        const ToolRun run = RunTool({QStringLiteral("import-mdb"), damaged, m_new, QStringLiteral("--accept-losses")});
        // Still 3, although the losses were accepted on the command line.
        QCOMPARE(run.code, 3);
        QVERIFY2(run.out.contains(QStringLiteral("  QLHeThong: %1\n").arg(reason)), qPrintable(run.out));
        QVERIFY(run.out.contains(QLatin1String("Nothing was written: the system password (QLHeThong) cannot be read")));
        QVERIFY(!QFile::exists(m_new));
        // The same import called directly shows that the refusal lies in the import itself, so no
        // caller can get round it with acceptLosses.
        JetImport::Options options;
        options.acceptLosses = true;
        const JetImport::Report report = JetImport::importFile(damaged, m_new, options);
        QVERIFY(report.systemPasswordLost);
        QVERIFY(!report.written);
        QVERIFY(!QFile::exists(m_new));
    }

    // An empty system password (its row's text of no characters) is no
    // missing one; a Null stays Null.
    void emptyTextsStayEmpty()
    {
        QFile original(fixture("school-1252-V2000.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        // The system password row ends its page: its text's end moved onto its start.
        const qsizetype end = 90 * 4096 + 4096 - 7;
        QCOMPARE(data.mid(end, 7).toHex(), QByteArray("12000200010001"));
        // The end of the text was 0x12 and its start is 2, so it held 16 bytes; with both at 2 it
        // holds none. The old bytes stay in the row unused, and its size does not change.
        data[end] = 0x02;
        const QString empty = m_dir.filePath(QStringLiteral("empty.mdb"));
        writeFile(empty, data);

        const JetImport::Report report = JetImport::importFile(empty, m_new);
        QVERIFY(report.written);
        QVERIFY(!report.losses());
        // For a Null both typeof and length would differ, and joining the Null length would make
        // the whole result Null, so "text:0" can come only from an empty text.
        QCOMPARE(valueIn(m_new, QStringLiteral("SELECT typeof(Mat_khau_he_thong) || ':' || length(Mat_khau_he_thong) "
                                               "FROM QLHeThong")),
                 QVariant(QStringLiteral("text:0")));
        // The other half of the rule: the Nulls in all five rows are still Null and did not become
        // empty texts.
        QCOMPARE(valueIn(m_new, QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Du_phong IS NULL")), QVariant(5));
    }

    // Zeroing one page of the Access 97 file's catalogue makes the reader of
    // old files loop, writing the same warning for ever: the command stops it,
    // names the file and the log beside the target, and writes nothing.
    void aLoopingFileEndsWithAMessage()
    {
        QFile original(fixture("testV1997.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray data = original.readAll();
        // Pages of the Access 97 format are 2048 bytes long, not 4096 as in the school file, so
        // page 46 starts at byte 94208.
        data.replace(46 * 2048, 2048, QByteArray(2048, '\0'));
        const QString looping = m_dir.filePath(QStringLiteral("looping.mdb"));
        writeFile(looping, data);
        // The log takes the name of the target without its ending. The blank before the dot comes
        // from init(), as this test has no data tag.
        const QString log = m_dir.filePath(QStringLiteral("aLoopingFileEndsWithAMessage .chuyen-doi.log"));

        QProcess tool;
        QElapsedTimer clock;
        clock.start();
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), looping, m_new});
        // The limit belongs to the test: if the tool did not stop the looping reader itself, the
        // wait would give up after 60 seconds and fail here.
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(clock.elapsed() < 60000);
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QStringLiteral("dayhoc-tool: Không chuyển được looping.mdb: trình đọc tệp cũ báo lỗi lặp đi lặp lại "
                                "không dừng nên đã bị dừng; tệp cũ có lẽ bị hỏng. Tệp cũ vẫn như trước. Những gì trình "
                                "đọc tệp cũ báo được ghi trong %1. Chưa ghi gì.\n")
                     .arg(log));
        QVERIFY(tool.readAllStandardOutput().isEmpty());
        QVERIFY(!QFile::exists(m_new));
        QFile kept(log);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray logText = kept.readAll();
        // The reader repeats its warning without end, so the size shows that the log is kept
        // bounded, while the next check shows that the warning is still in it.
        QVERIFY(logText.size() < 70 * 1024);
        QVERIFY(logText.contains("unsupported data type"));
    }

    // Other tests import these same files by naming their tables in options.sources. Here no
    // sources are given, and none of their tables has one of our names.
    void fileWithNoneOfOurTablesIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Access 97") << fixture("testV1997.mdb");
        QTest::newRow("Access 2000") << fixture("fixedTextTestV2000.mdb");
        QTest::newRow("Access 2003") << fixture("testUnicodeCompV2003.mdb");
    }

    void fileWithNoneOfOurTablesIsRefused()
    {
        QFETCH(QString, file);
        try {
            JetImport::importFile(file, m_new);
            // Reached only if no exception came; without it an import that went through would skip
            // the comparison in the handler.
            QFAIL("a file of another program came across");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Tệp '%1' không có bảng nào của chương trình").arg(file));
        }
        QVERIFY(!QFile::exists(m_new));
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), file, m_new});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QStringLiteral("dayhoc-tool: Tệp '%1' không có bảng nào của chương trình\n").arg(file));
        QVERIFY(!QFile::exists(m_new));
    }

    void toolReportsTheSchoolFile()
    {
        QProcess tool;
        const QString file = fixture("school-1252-V2000.mdb");
        // "auto" is accepted as a code page beside the numbered ones and must give the same import
        // as leaving the option out.
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), file, m_new, QStringLiteral("--codepage"),
                                                 QStringLiteral("auto")});
        QVERIFY(tool.waitForFinished());
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        QCOMPARE(tool.exitCode(), 0);
        // The two numbers are the rows read and the rows written.
        QVERIFY2(out.contains(QLatin1String("\nNoi_dung               2        2\n")), qPrintable(out));
        QVERIFY(!out.contains(QLatin1String("not ours")));
        QVERIFY(out.contains(QLatin1String("The new database is written.")));
        // Reading the new file here also closes it again before the tool is started on the same
        // path.
        QCOMPARE(rowsOf(m_new, Schema::QLHeThong::table).size(), 1);

        // A second run never overwrites what the first wrote.
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), file, m_new});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        // A missing old file is not found.
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("import-mdb"), QStringLiteral("/no/such/old.mdb"),
                                                 m_dir.filePath(QStringLiteral("other.mdb"))});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QStringLiteral("dayhoc-tool: Không tìm thấy tệp '/no/such/old.mdb'\n"));
    }

    void toolRefusesUnknownOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        // 1250 is a real Windows code page but none that the import accepts.
        QTest::newRow("code page") << QStringList{"--codepage", "1250"};
        QTest::newRow("option") << QStringList{"--overwrite"};
        // No extra arguments stands for a call without a target, see the condition in the test.
        QTest::newRow("one file") << QStringList{};
    }

    void toolRefusesUnknownOptions()
    {
        QFETCH(QStringList, args);
        QProcess tool;
        QStringList all = {QStringLiteral("import-mdb"), fixture("testV1997.mdb")};
        // The target is added only together with options. With an empty list the tool gets the old
        // file alone and must refuse that as well.
        if (!args.isEmpty())
            all << m_new << args;
        tool.start(QStringLiteral(DAYHOC_TOOL), all);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(!QFile::exists(m_new));
    }

    void picturesAreCopiedNeverOverwritten()
    {
        QTemporaryDir oldFolder;
        QTemporaryDir newFolder;
        const QDir from(oldFolder.path());
        const QDir to(newFolder.path());
        // The stored path says "Map.bmp" and the folder has "MAP.BMP": the file must be found
        // whatever the case, and is reported under the name in the path.
        writeFile(from.filePath(QStringLiteral("MAP.BMP")), "map");
        writeFile(from.filePath(QStringLiteral("same.bmp")), "same");
        writeFile(to.filePath(QStringLiteral("same.bmp")), "same");
        // The same name with different content: the file already in the new folder wins and is
        // reported, not replaced.
        writeFile(from.filePath(QStringLiteral("other.bmp")), "old");
        writeFile(to.filePath(QStringLiteral("other.bmp")), "teacher's own");
        writeFile(from.filePath(QStringLiteral("notes.txt")), "not a picture");
        // A Vietnamese name as Windows showed it: the cp1252 reading of its bytes.
        writeFile(from.filePath(QStringLiteral("b¶n ®å.bmp")), "ban do");

        // Only the last part of each path counts, since the old folders need not exist here.
        // Map.bmp comes twice from different folders and must be copied and counted once.
        const QStringList paths = {QStringLiteral("C:\\VB\\Anh\\Map.bmp"), QStringLiteral("D:\\x\\same.bmp"),
                                   QStringLiteral("C:\\other.bmp"), QStringLiteral("C:\\gone.bmp"),
                                   QStringLiteral("C:\\notes.txt"), QStringLiteral("C:\\VB\\Map.bmp"),
                                   Tcvn3::toStored(QStringLiteral("C:\\Anh\\bản đồ.bmp")), QStringLiteral("bare.bmp")};
        // The files are looked for in the old folder by name and copied to the new one; each
        // picture named ends in one list of the counts.
        const JetImport::PictureCounts counts = JetPictures::copy(paths, from.path(), to.path());
        // The Vietnamese name is stored in its old encoding and found under its cp1252 reading,
        // but the copy gets the proper Unicode name.
        QCOMPARE(counts.copied, QStringList({"Map.bmp", "bản đồ.bmp"}));
        QCOMPARE(counts.alreadyThere, QStringList({"same.bmp"}));
        QCOMPARE(counts.different, QStringList({"other.bmp"}));
        // Neither notes.txt, which is no picture, nor bare.bmp, which has no folder in its path,
        // is counted as missing.
        QCOMPARE(counts.missing, QStringList({"gone.bmp"}));
        QVERIFY(counts.failed.isEmpty());
        QFile kept(to.filePath(QStringLiteral("other.bmp")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("teacher's own"));
        QVERIFY(QFile::exists(to.filePath(QStringLiteral("bản đồ.bmp"))));
        QVERIFY(!QFile::exists(to.filePath(QStringLiteral("notes.txt"))));
    }
};

QTEST_GUILESS_MAIN(TestJetImport)
#include "tst_jetimport.moc"
