/*
 * Tests RecordCursor, which walks the rows of a query and edits, adds and deletes them, against a
 * fresh database in each test. A change goes through edit or addNew, then setField or setBytes,
 * then update; a cursor that is moved in between loses it. Columns are addressed by position, and
 * db.scalar reads the stored value past the cursor so that what is shown and what is stored are
 * compared separately. Errors are thrown as AppError, and errorNumberOf turns them into numbers
 * the tests compare.
 */
#include "AppError.h"
#include "Database.h"
#include "RecordCursor.h"
#include "Rtf.h"
#include "Tcvn3.h"
#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Reads one column of all rows from first to last. It moves the cursor and leaves it past the end,
// so a caller must move again before using a current row.
QStringList names(RecordCursor &c, int position)
{
    QStringList out;
    for (c.moveFirst(); !c.atEOF(); c.moveNext())
        out << c.text(position);
    return out;
}

// Adds a row to Mon through the cursor: position 0 is Ma_mon and 1 is Ten_mon. The other columns
// are left unset.
void addSubject(RecordCursor &c, int code, const QVariant &name)
{
    c.addNew();
    c.setField(0, code);
    c.setField(1, name);
    c.update();
}

// Runs the step and gives the number of the AppError it throws, or 0 when it throws nothing.
// Another kind of exception is not caught and fails the test.
int errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestRecordCursor : public QObject {
    Q_OBJECT

private slots:
    // Writes bytes through one cursor and reads them with another, so what comes back is from the
    // database and not from the first cursor's memory.
    void richTextColumnsKeepTheirBytes()
    {
        DatabaseFile db;
        // Raw 8-bit TCVN3 inside RTF, every byte value, and an empty text.
        QByteArray all;
        // Runs from 1 to 255 and so leaves out the zero byte.
        for (int b = 1; b < 256; ++b)
            all += char(b);
        const QByteArray rtf = QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f0 .VnTime;}}\\f0 D\xb8y}");
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Noi_dung")));
        c.addNew();
        c.setField(0, 1);
        c.setBytes(6, rtf);
        c.setBytes(5, all);
        c.setBytes(4, QByteArray());
        // Read before update: the cursor already shows the pending value of the row being added.
        QCOMPARE(c.bytes(6), rtf);
        c.update();
        RecordCursor again;
        again.bind(db.path(), Query::wholeTable(QStringLiteral("Noi_dung")));
        QCOMPARE(again.bytes(6), rtf);
        QCOMPARE(again.bytes(5), all);
        // An empty byte text is stored as Null, and reading that Null gives empty bytes again.
        QVERIFY(again.isNull(4));
        QCOMPARE(again.bytes(4), QByteArray());
        // Stored as every other text is: the Latin-1 reading of the bytes.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Van_ban FROM Noi_dung")).toString(), QString::fromLatin1(rtf));
        again.edit();
        // Emptying a filled column must also end in Null, not in an empty text.
        again.setBytes(6, QByteArray());
        again.update();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Van_ban IS NULL FROM Noi_dung")).toInt(), 1);
    }

    // Two cursors work on one table, and one changes rows behind the other's back. A write must go
    // through only if the row is still the one the cursor read; otherwise it ends with
    // RecordDeleted.
    void staleRowIsNeverWritten()
    {
        DatabaseFile db;
        RecordCursor a;
        a.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        addSubject(a, 1, QStringLiteral("Toán"));
        addSubject(a, 2, QStringLiteral("Văn"));
        RecordCursor b;
        b.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        b.moveLast();
        b.deleteRow();
        // The new row takes the freed rowid in a file (a server's identity never
        // gives a number twice, which the check below needs no less).
        addSubject(b, 3, QStringLiteral("Sử"));
        // SQLite gives a new row the highest rowid plus one. After row 2 is gone the highest is 1,
        // so "Sử" gets 2 again, the number cursor a still holds for "Văn".
        if (!TestOnServer())
            QCOMPARE(db.scalar(QStringLiteral("SELECT rowid FROM Mon WHERE Ma_mon = 3")).toInt(), 2);

        // Cursor a still shows the deleted "Văn". A write that looked only at the rowid would now
        // hit "Sử".
        a.moveLast();
        a.edit();
        a.setField(1, QStringLiteral("Văn học"));
        QCOMPARE(errorNumberOf([&] { a.update(); }), ErrorNumber::RecordDeleted);
        QCOMPARE(errorNumberOf([&] { a.deleteRow(); }), ErrorNumber::RecordDeleted);
        b.refresh();
        // The row that took over the number is untouched by both the refused update and the
        // refused delete.
        QCOMPARE(names(b, 1), (QStringList{"Toán", "Sử"}));
        // A row changed elsewhere is not overwritten either.
        RecordCursor c;
        // Bound before b changes the first row, so c keeps the old values and its later update
        // must notice the difference.
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        b.moveFirst();
        b.edit();
        b.setField(1, QStringLiteral("Đại số"));
        b.update();
        c.edit();
        c.setField(1, QStringLiteral("Hình học"));
        // A row changed elsewhere gives the same error as a deleted one: for this cursor the row
        // it read is gone.
        QCOMPARE(errorNumberOf([&] { c.update(); }), ErrorNumber::RecordDeleted);
        b.refresh();
        QCOMPARE(names(b, 1), (QStringList{"Đại số", "Sử"}));
        // Its own writes keep the cursor current: a second edit goes through.
        b.moveFirst();
        b.edit();
        b.setField(1, QStringLiteral("Giải tích"));
        b.update();
        // The delete has to compare with the values just written. Compared with those first read,
        // it would take the cursor's own change for a foreign one.
        b.deleteRow();
        b.refresh();
        QCOMPARE(names(b, 1), QStringList{"Sử"});
    }

    // A value the program cannot decode (written by another tool) is carried
    // through as it is stored: the row stays writable and deletable.
    void undecodableCellsKeepTheRowWritable_data()
    {
        QTest::addColumn<QVariant>("stored");
        // The length is given because the text begins with a zero byte, where a plain C string
        // would end.
        QTest::newRow("blob") << QVariant(QByteArray("\x00\x01\xff binary", 10));
        QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("Tiếng Việt ✓"));
        QTest::newRow("Latin-1 text") << QVariant(QStringLiteral("caf\u00e9"));
    }

    // Puts the same foreign value in two rows, edits one and deletes the other. Du_phong itself is
    // never set through the cursor, so it must come out with the same type and value.
    void undecodableCellsKeepTheRowWritable()
    {
        QFETCH(QVariant, stored);
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (7, 1, ?, '2_7_1')"), {stored});
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (8, 1, ?, '2_7_1')"), {stored});
        // The storage class is noted before the edit, since a blob written back as text could look
        // alike and still be another value to SQLite.
        const QString type = db.scalar(QStringLiteral("SELECT typeof(Du_phong) FROM Diem_mon_hoc")).toString();
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Diem_mon_hoc")));
        c.edit();
        c.setField(3, QStringLiteral("2_7_1 1_9_1"));
        c.update();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 7")).toString(),
                 QStringLiteral("2_7_1 1_9_1"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT typeof(Du_phong) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 7")).toString(), type);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Du_phong = ? FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 7"), {stored}).toInt(), 1);
        c.moveNext();
        c.deleteRow();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 1);
        // Still the same-row check: a cell changed elsewhere stops the write.
        c.moveFirst();
        // The changed column is not the one edited next. The check therefore covers the whole row
        // as it was read, not just the fields being written.
        db.exec(QStringLiteral("UPDATE Diem_mon_hoc SET Du_phong = 'x'"));
        c.edit();
        c.setField(3, QStringLiteral("1_1_1"));
        QCOMPARE(errorNumberOf([&] { c.update(); }), ErrorNumber::RecordDeleted);
    }

    // Leaves an edit unfinished, once by moving and once by searching. Afterwards update has
    // nothing to write and says so, and a refresh shows both names unchanged.
    void moveCancelsAPendingEdit()
    {
        DatabaseFile db;
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        addSubject(c, 1, QStringLiteral("Toán"));
        addSubject(c, 2, QStringLiteral("Văn"));
        c.moveFirst();
        c.edit();
        c.setField(1, QStringLiteral("Không ghi"));
        c.moveNext();
        QCOMPARE(c.text(1), QStringLiteral("Văn"));
        QCOMPARE(errorNumberOf([&] { c.update(); }), ErrorNumber::UpdateWithoutEdit);
        c.edit();
        c.setField(1, QStringLiteral("Không ghi"));
        // A search moves the cursor as well, so it drops the pending edit like moveNext.
        c.findFirst({{QStringLiteral("Ma_mon"), 1}});
        QCOMPARE(errorNumberOf([&] { c.update(); }), ErrorNumber::UpdateWithoutEdit);
        c.refresh();
        QCOMPARE(names(c, 1), (QStringList{"Toán", "Văn"}));
    }

    // The rows are the 32 bytes from 0x80 to 0x9F and ten chosen ones, each put at the end of a
    // short name.
    void everyStoredNameIsFoundByItself_data()
    {
        QTest::addColumn<QByteArray>("stored");
        for (int b = 0x80; b < 0xA0; ++b)
            QTest::addRow("byte %02X", b) << QByteArray("M\xf4n ") + char(b);
        for (int b : {0xC0, 0xC1, 0xC2, 0xC3, 0xCD, 0xD9, 0xDA, 0xE0, 0x01, 0x16})
            QTest::addRow("byte %02X", b) << QByteArray("M\xf4n ") + char(b);
    }

    // Reads a name from a stored byte text and looks it up by what was read. A search that tried
    // only one byte form of the name could miss a row that was stored in another.
    void everyStoredNameIsFoundByItself()
    {
        QFETCH(QByteArray, stored);
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (7, ?)"), {QString::fromLatin1(stored)});
        RecordCursor all;
        all.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        const QString name = all.text(1);
        all.findFirst({{QStringLiteral("Ten_mon"), name}});
        QVERIFY(!all.noMatch());
        RecordCursor selected;
        // findFirst looks among the rows of an open cursor, while this query selects by the name
        // when it is bound. Both have to find the row.
        selected.bind(db.path(), Query::matching(QStringLiteral("Mon"), {{QStringLiteral("Ten_mon"), name}}));
        QCOMPARE(selected.recordCount(), 1);
        QCOMPARE(selected.integer(0), 7);
        // Written back unchanged, it stays the same bytes.
        selected.edit();
        // The name goes back in just as it was read; turning it into bytes anew must not change
        // the stored ones.
        selected.setField(1, name);
        selected.update();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ten_mon FROM Mon")).toString(), QString::fromLatin1(stored));
    }

    void capitalsSurviveARestart()
    {
        DatabaseFile db;
        {
            RecordCursor c;
            c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
            addSubject(c, 1, QStringLiteral("Ấn Độ - Việt Nam"));
            addSubject(c, 2, QStringLiteral("Nguyễn Thị Ánh"));
        }
        // Closing the connections makes the next cursor open the database again, so the names come
        // from what was really stored.
        Database::closeAll();
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        QCOMPARE(names(c, 1), (QStringList{"Ấn Độ - Việt Nam", "Nguyễn Thị Ánh"}));
    }

    void rawByteRtfReadsAsInTheFile()
    {
        DatabaseFile db;
        const QByteArray rtf("{\\rtf1{\\fonttbl{\\f0 .VnTime;}}\\f0 D\xb8y}");
        // The bytes are put in past the cursor, each as the Latin-1 character of the same number,
        // which is how the column holds them.
        db.exec(QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Van_ban) VALUES (1, ?)"), {QString::fromLatin1(rtf)});
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Noi_dung")));
        QCOMPARE(c.bytes(6), rtf);
        // The byte 0xB8 is á in TCVN3, so "D\xb8y" reads as "Dáy".
        QCOMPARE(Rtf::plainText(c.bytes(6)), QStringLiteral("Dáy"));
        // Even read as text, the decoded RTF goes back to the same bytes.
        QCOMPARE(Rtf::plainText(c.text(6)), QStringLiteral("Dáy"));
    }

    // With no rows both ends are true at once. The columns are still known, seven for Mon, but
    // reading a field needs a current row.
    void emptySetIsAtBothEnds()
    {
        DatabaseFile db;
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        QVERIFY(c.atEOF());
        QVERIFY(c.atBOF());
        QCOMPARE(c.recordCount(), 0);
        QCOMPARE(c.fieldCount(), 7);
        QCOMPARE(errorNumberOf([&] { c.text(1); }), ErrorNumber::NoCurrentRecord);
    }

    // Rows keep the order in which they were stored, not the order of their codes: with 2 deleted
    // and then 9 and 5 added, the codes run 1, 3, 4, 9, 5.
    void keepsStoredOrderAfterDeletesAndAdds()
    {
        DatabaseFile db;
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        for (int i = 1; i <= 4; ++i)
            addSubject(c, i, QStringLiteral("Môn %1").arg(i));
        c.refresh();
        c.findFirst({{QStringLiteral("Ma_mon"), 2}});
        QVERIFY(!c.noMatch());
        c.deleteRow();
        addSubject(c, 9, QStringLiteral("Môn 9"));
        addSubject(c, 5, QStringLiteral("Môn 5"));
        // A row added through the cursor comes last, before and after a refresh.
        QCOMPARE(names(c, 1), QStringList({"Môn 1", "Môn 3", "Môn 4", "Môn 9", "Môn 5"}));
        c.refresh();
        QCOMPARE(names(c, 1), QStringList({"Môn 1", "Môn 3", "Môn 4", "Môn 9", "Môn 5"}));
        c.moveLast();
        QCOMPARE(c.integer(0), 5);
        c.movePrevious();
        QCOMPARE(c.integer(0), 9);
    }

    void deletingEveryRowOfASelection()
    {
        DatabaseFile db;
        // The subject is i % 2 + 1, so chapters 1, 3 and 5 belong to subject 2, and 2 and 4 to
        // subject 1.
        for (int i = 1; i <= 5; ++i)
            db.insert(QStringLiteral("Chuong_bai"), {i % 2 + 1, i, QStringLiteral("Chương %1").arg(i)});
        RecordCursor c;
        c.bind(db.path(), Query::matching(QStringLiteral("Chuong_bai"), {{QStringLiteral("Ma_mon"), 2}}));
        QCOMPARE(c.recordCount(), 3);
        // deleteRow does not step on: the cursor stays on the deleted row, whose fields can no
        // longer be read. Without moveNext the loop would not get past the first row.
        while (!c.atEOF()) {
            c.deleteRow();
            QCOMPARE(errorNumberOf([&] { c.text(2); }), ErrorNumber::RecordDeleted);
            c.moveNext();
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Chuong_bai")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Chuong_bai WHERE Ma_mon = 2")).toInt(), 0);
    }

    // Sets one field to a null string and another to an empty one; in the database both must be
    // Null.
    void nullAndEmptyTexts()
    {
        DatabaseFile db;
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        c.addNew();
        c.setField(0, 1);
        c.setField(1, QStringLiteral("Toán"));
        c.setField(2, QString());
        c.setField(3, true);
        c.setField(6, QStringLiteral(""));
        c.update();
        // Empty texts are written as Null; true as -1, as older files hold it.
        QVERIFY(db.scalar(QStringLiteral("SELECT So_do IS NULL AND Muc_dich IS NULL FROM Mon")).toBool());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ly_thuyet FROM Mon")).toInt(), -1);
        c.refresh();
        QVERIFY(c.isNull(2));
        QCOMPARE(c.text(2), QString());
        QCOMPARE(c.text(6), QString());
        QVERIFY(c.yes(3));
        // Position 5 was never set. A Null field reads as no.
        QVERIFY(!c.yes(5));
    }

    void textsAreStoredInTcvn3()
    {
        DatabaseFile db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Dạy học")});
        // The literal is split before the c, because C++ would otherwise take that letter as a
        // further hex digit of the escape.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ten_mon FROM Mon")).toString(), QString::fromLatin1("D\xB9y h\xE4" "c"));
        // A text another program wrote beyond the Latin-1 readings still reads,
        // its other characters as they are.
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (2, ?)"), {QStringLiteral("Gi\u00B8 \u20AC5")});
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        QCOMPARE(c.text(1), QStringLiteral("Dạy học"));
        c.moveNext();
        // U+00B8 stands for the TCVN3 byte of á and is decoded, while the euro sign lies beyond
        // Latin-1 and is passed through as it is.
        QCOMPARE(c.text(1), QStringLiteral("Giá €5"));
    }

    // Each name holds characters that mean something in SQL or in a pattern. They must be compared
    // as plain text.
    void criteriaAreValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << QStringLiteral("Bài của O'Neil");
        QTest::newRow("double quote") << QStringLiteral("Chương \"mở\"");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _ đúng");
        QTest::newRow("backslash") << QStringLiteral("C:\\Thư mục\\");
        // Pasted into a statement, this text would make the condition true for every row.
        QTest::newRow("sql") << QStringLiteral("x' OR '1'='1");
    }

    // Row 2 has the exact name and row 3 the same name with an x added, so a comparison of
    // beginnings would find one row too many.
    void criteriaAreValues()
    {
        QFETCH(QString, name);
        DatabaseFile db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Khác")});
        db.insert(QStringLiteral("Mon"), {2, name});
        db.insert(QStringLiteral("Mon"), {3, name + QStringLiteral("x")});
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        c.findFirst({{QStringLiteral("Ten_mon"), name}});
        QVERIFY(!c.noMatch());
        QCOMPARE(c.integer(0), 2);
        // The search goes on after row 2. Row 3 only begins with the name, so nothing more is
        // found.
        c.findNext({{QStringLiteral("Ten_mon"), name}});
        QVERIFY(c.noMatch());

        RecordCursor selected;
        selected.bind(db.path(), Query::matching(QStringLiteral("Mon"), {{QStringLiteral("Ten_mon"), name}}));
        QCOMPARE(selected.recordCount(), 1);
        QCOMPARE(selected.integer(0), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Mon")).toInt(), 3);
    }

    void findMatchesTheFirstInStoredOrder()
    {
        DatabaseFile db;
        db.insert(QStringLiteral("Chuong_bai"), {1, 5, QStringLiteral("Cùng tên")});
        db.insert(QStringLiteral("Chuong_bai"), {1, 3, QStringLiteral("Cùng tên")});
        RecordCursor c;
        c.bind(db.path(), Query::matching(QStringLiteral("Chuong_bai"), {{QStringLiteral("Ma_mon"), 1}}));
        c.findFirst({{QStringLiteral("Ten_chuong_bai"), QStringLiteral("Cùng tên")}, {QStringLiteral("Ma_mon"), 1}});
        // Chapter 5 was stored before chapter 3. Both match, and the stored order decides, not the
        // lower code.
        QCOMPARE(c.integer(1), 5);
        // Only the first letter differs in case, which is enough for no match.
        c.findFirst({{QStringLiteral("Ten_chuong_bai"), QStringLiteral("cùng tên")}});
        QVERIFY(c.noMatch());
        QCOMPARE(c.integer(1), 5); // the current row stays where it was
    }

    // Edits the second of two rows. The first row and the picture name beside the edited field
    // must stay as they were.
    void editWritesOnlyTheCurrentRow()
    {
        DatabaseFile db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("A"), QStringLiteral("a.bmp")});
        db.insert(QStringLiteral("Mon"), {2, QStringLiteral("B"), QStringLiteral("b.bmp")});
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon")));
        c.moveNext();
        c.edit();
        c.setField(1, QStringLiteral("Bê"));
        c.update();
        QCOMPARE(c.text(1), QStringLiteral("Bê"));
        QCOMPARE(c.text(2), QStringLiteral("b.bmp"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ten_mon FROM Mon WHERE Ma_mon = 1")).toString(), QStringLiteral("A"));
        // update ends the edit, so a second one without a new edit has nothing to write.
        QCOMPARE(errorNumberOf([&] { c.update(); }), ErrorNumber::UpdateWithoutEdit);
    }

    // Positions count within the chosen columns, not within the table: 0 is Ma_lieu with the value
    // 4, and 1 is Ten_lieu. Position 2 is an error although the table has more columns.
    void selectedColumnsOnly()
    {
        DatabaseFile db;
        db.insert(QStringLiteral("Noi_dung"), {1, 2, 3, 4, QStringLiteral("Liều"), QVariant(), QStringLiteral("{\\rtf1 dài}")});
        RecordCursor c;
        c.bind(db.path(), Query::matching(QStringLiteral("Noi_dung"), {{QStringLiteral("Ma_mon"), 1}},
                                            QStringLiteral("Ma_lieu, Ten_lieu")));
        QCOMPARE(c.fieldCount(), 2);
        QCOMPARE(c.integer(0), 4);
        QCOMPARE(c.text(1), QStringLiteral("Liều"));
        QCOMPARE(errorNumberOf([&] { c.text(2); }), ErrorNumber::FieldNotFound);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("number");
        QTest::newRow("missing table") << "Khong_co" << "" << int(ErrorNumber::TableNotFound);
        QTest::newRow("missing column") << "Mon" << "Khong_co" << int(ErrorNumber::FieldNotFound);
    }

    // The error comes from bind itself. The cursor stays closed after it, and even asking for the
    // end of the rows then gives NotOpen.
    void failures()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(int, number);
        DatabaseFile db;
        RecordCursor c;
        Query q = Query::wholeTable(table);
        q.columns = columns;
        QCOMPARE(errorNumberOf([&] { c.bind(db.path(), q); }), number);
        QVERIFY(!c.isOpen());
        QCOMPARE(errorNumberOf([&] { c.atEOF(); }), ErrorNumber::NotOpen);
    }

    // SQLite creates a missing file when it opens one in its usual mode. A mistyped name must give
    // an error instead, without leaving an empty database behind.
    void missingFileIsAnErrorAndCreatesNothing()
    {
        if (TestOnServer())
            QSKIP("a file's own case");
        DatabaseFile db;
        RecordCursor c;
        QCOMPARE(errorNumberOf([&] { c.bind(QStringLiteral("Khac.mdb"), Query::wholeTable(QStringLiteral("Mon"))); }),
                 ErrorNumber::DatabaseNotFound);
        QVERIFY(!QFile::exists(QStringLiteral("Khac.mdb")));
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files), QStringList{"Database.mdb"});
    }

    void lockedFileIsAnError()
    {
        if (TestOnServer())
            QSKIP("a server's reads never wait for a writer");
        DatabaseFile db;
        // The lock lives as long as this object, so bind meets it and has to report
        // DatabaseLocked.
        OtherProgramLock lock(db.path(), QStringLiteral("BEGIN EXCLUSIVE"));
        RecordCursor c;
        QCOMPARE(errorNumberOf([&] { c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon"))); }),
                 ErrorNumber::DatabaseLocked);
    }

    void newerFileIsRefused()
    {
        DatabaseFile db;
        // One more than the program's own version, so the row stays right when that version rises.
        // The connections are then closed, so that bind opens the database anew.
        db.setSchemaVersion(Database::currentVersion() + 1);
        Database::closeAll();
        RecordCursor c;
        QCOMPARE(errorNumberOf([&] { c.bind(db.path(), Query::wholeTable(QStringLiteral("Mon"))); }),
                 ErrorNumber::NewerDatabase);
    }

    // Table and column names become part of the SQL text and cannot be bound like values. They are
    // refused while the query is being built, before any database is involved.
    void programNamesOnly()
    {
        QCOMPARE(errorNumberOf([] { Query::wholeTable(QStringLiteral("Mon; DROP TABLE Mon")); }),
                 ErrorNumber::FieldNotFound);
        QCOMPARE(errorNumberOf([] { Query::matching(QStringLiteral("Mon"), {{QStringLiteral("x=1 OR 1"), 1}}); }),
                 ErrorNumber::FieldNotFound);
    }

    // The order matters as much as the names, because cursors address columns by position:
    // Van_ban, for one, has to stay at 6 in Noi_dung.
    void schemaHasEveryTableInOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("Mon") << "Mon" << QStringList{"Ma_mon", "Ten_mon", "So_do", "Ly_thuyet", "Mat_khau_mon", "Bieu_tuong", "Muc_dich"};
        QTest::newRow("Chuong_bai") << "Chuong_bai" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ten_chuong_bai", "So_do", "Muc_dich"};
        QTest::newRow("Muc") << "Muc" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ten_muc", "So_do", "Muc_dich"};
        QTest::newRow("Noi_dung") << "Noi_dung" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ma_lieu", "Ten_lieu", "Hinh_anh", "Van_ban", "Diem_dat", "He_so"};
        // The table is asked for in another case than the one used in the SQL elsewhere; table
        // names do not depend on case in SQLite.
        QTest::newRow("QLHeThong") << "QlHeThong" << QStringList{"Mat_khau_he_thong"};
        QTest::newRow("Chon_dung_135") << "Chon_dung_135" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ma_lieu", "Thu_tu_de", "Cau_hoi", "Dap_an", "Hinh", "Cau_dung", "Diem", "Su_dung"};
        QTest::newRow("Ghep_doi_34") << "Ghep_doi_34" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ma_lieu", "Thu_tu_de", "Hinh_1", "Hinh_2", "Hinh_3", "Loi_1", "Loi_2", "Loi_3", "Loi_4", "Diem_cap_1", "Diem_cap_2", "Diem_cap_3", "Su_dung"};
        QTest::newRow("Ghep_doi_45") << "Ghep_doi_45" << QStringList{"Ma_mon", "Ma_chuong_bai", "Ma_muc", "Ma_lieu", "Thu_tu_de", "Hinh_1", "Hinh_2", "Hinh_3", "Hinh_4", "Loi_1", "Loi_2", "Loi_3", "Loi_4", "Loi_5", "Diem_cap_1", "Diem_cap_2", "Diem_cap_3", "Diem_cap_4", "Su_dung"};
        QTest::newRow("Diem_mon_hoc") << "Diem_mon_hoc" << QStringList{"Ma_hoc_sinh", "Ma_mon", "Du_phong", "Ket_qua"};
        QTest::newRow("Hoc_sinh") << "Hoc_sinh" << QStringList{"Ma_hoc_sinh", "Ten_hoc_sinh", "Lop", "Khoa_hoc", "Gioi_tinh", "Nam_nhap_hoc"};
        QTest::newRow("Diem_TG") << "Diem_TG" << QStringList{"Ma_hoc_sinh", "Ten_hoc_sinh", "Diem_he_so_1", "Diem_he_so_2", "Diem_trung_binh", "Diem_thi", "Diem_tong_ket", "Ten_mon", "Lop"};
        QTest::newRow("TT_Nguoc") << "TT_Nguoc" << QStringList{"Ma_mon", "Ma_hoc_sinh", "Yeu_cau"};
    }

    // Compares the complete list of column names, so a missing, extra or moved column fails the
    // row.
    void schemaHasEveryTableInOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        DatabaseFile db;
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(table));
        QStringList have;
        for (int i = 0; i < c.fieldCount(); ++i)
            have << c.fieldName(i);
        QCOMPARE(have, columns);
        // The system password table holds its one row from the start.
        if (table == QLatin1String("QlHeThong"))
            QCOMPARE(c.recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
