/*
 * Puts lists of students into the register and takes them out again, first through the dialog a
 * teacher uses and then through the command line tool that DAYHOC_TOOL names. A test writes bytes
 * to a file in the folder of a temporary database, lets the dialog or the tool read it, and judges
 * the outcome by messages, exit code and the rows of Hoc_sinh. In the window tests the ModalScript
 * has to exist before Cmd10_Nhap_HS is clicked, because the click opens the dialog that the script
 * drives. Tool tests close their own connections before starting the tool.
 */
#include "RegistryFixture.h"

#include "../browser/MainWindowFixture.h"

#include "Frm_NhapDanhSach.h"
#include "Tcvn3.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTableView>

using namespace Registry;

namespace {

// Ends with a newline so that rows can be appended directly. A row under it has six fields, so one
// with only a code and a name still needs its four trailing commas, as in "3001,A,,,,".
const QString header = QStringLiteral("Mã học sinh,Tên học sinh,Lớp,Khoá học,Giới tính,Năm nhập học\n");

// The bytes go out without text mode, so line endings and encoding reach the reader exactly as the
// test spells them. A file of the same name is replaced.
QString writeFile(const TempDatabase &db, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(db.folder()).filePath(name);
    QFile f(path);
    // A file that cannot be written in full ends the whole program, since a test on a cut-off list
    // would judge the wrong input.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // Returning destroys f, which flushes and closes it, so the dialog or the tool finds every
    // byte on disk.
    return path;
}

// Each line of the preview as "line: code result".
QStringList preview(const Frm_NhapDanhSach *d)
{
    // The columns are taken by number: 0 the line in the file, 1 the code, 7 the result. A column
    // added before the last one shifts these and breaks every expected list.
    const QAbstractItemModel *m = d->Grid_DanhSach->model();
    QStringList out;
    // The three texts go into a single arg call, which fills all markers in one pass, so a percent
    // sign in the data is not taken for a marker.
    for (int r = 0; r < m->rowCount(); ++r)
        out << QStringLiteral("%1: %2 %3").arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                                               m->index(r, 7).data().toString());
    return out;
}

// Blocks until the tool ends, for at most 60 seconds. Standard error is decoded as UTF-8 because
// the expected messages are Vietnamese, and it is dropped when the caller passes no string.
int runTool(const QStringList &args, QString *errors = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL), args);
    tool.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitCode();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tool tests rely on four exit codes: 0 when all went well, 1 when a file, a
// target or the database fails, 2 when the command line is wrong, 3 when some lines were refused
// and the others added.
class TestClassList : public QObject {
    Q_OBJECT

private slots:
    void previewThenAdd()
    {
        MessageScript messages;
        Window r(2);
        const QString file = writeFile(r.db, QStringLiteral("lop.csv"),
                                       (header + "2001,Nguyễn Thị Ánh,10A3,2026-2029,Nữ,2026\n"
                                                 "11,Trùng Mã,10A3,,Nam,\n"
                                                 "\n"
                                                 "2002,Đỗ Văn Ổn,10A3,,Nam,2026\n"
                                                 "2003,Lê Ba,10A3,,?,2026\n")
                                           .toUtf8());
        FrmNhap_HS *w = r.open();
        QStringList shown;
        QString summary;
        bool addable = false;
        // Runs while the dialog is open, and hands its findings to the variables outside, which
        // are compared once the click has returned. A failed check in here leaves only the lambda,
        // not the test.
        ModalScript script([&](QWidget *window) {
            auto *d = qobject_cast<Frm_NhapDanhSach *>(window);
            QVERIFY(d);
            d->Text_TenTep->setText(file);
            d->Cmd_XemTruoc->click();
            shown = preview(d);
            // Looked up by object name rather than through the member, so the label must keep
            // "Label2" as its object name as well.
            summary = d->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            // Read before the click on Cmd_NhapVao, because that click carries out the import and
            // the dialog's state afterwards says nothing about the preview.
            addable = d->Cmd_NhapVao->isEnabled();
            QCOMPARE(Fixture::unnamedControls(d), QStringList{});
            // Nothing is written before the teacher confirms.
            QCOMPARE(r.rows(), 2);
            d->Cmd_NhapVao->click();
        });
        w->Cmd10_Nhap_HS->click();
        QCOMPARE(shown, QStringList({"2: 2001 Thêm", "3: 11 Mã đã có trong sổ học sinh", "5: 2002 Thêm",
                                     "6: 2003 Giới tính phải là \"Nam\" hoặc \"Nữ\""}));
        QCOMPARE(summary, QStringLiteral("Sẽ thêm 2 học sinh; 2 dòng không thêm được."));
        QVERIFY(addable);
        // Two students before and two accepted lines give 4. The refused lines must not stop the
        // accepted ones.
        QCOMPARE(r.rows(), 4);
        QCOMPARE(messages.last().text, QStringLiteral("Đã thêm 2 học sinh vào sổ."));
        // The register shows the last student added, and its buttons are for browsing.
        QCOMPARE(state(w), QStringLiteral("Thêm nav=1100 add=1 save=0 edit=1 del=1 find=1 | 2002,Đỗ Văn Ổn,10A3,,Nam,2026"));
        // The open window keeps its own count, which has to follow the table after the import.
        QCOMPARE(w->recordCount(), 4);
        // Names are held in the table in a converted form, so the expected text passes through
        // Tcvn3::toStored before it is compared with the raw column.
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh WHERE Ma_hoc_sinh = 2001")),
                 QVariant(Tcvn3::toStored(QStringLiteral("Nguyễn Thị Ánh"))));
    }

    // Both files leave nothing to add, for different reasons: the first starts with a student
    // where the column titles belong, the second has proper titles but its only line is refused.
    // The summary tells them apart, while the button stays disabled for both.
    void aFileThatCannotBeUsedAddsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("summary");
        QTest::newRow("no header row") << QByteArray("2001,Lê Ba\n")
                                       << "Dòng đầu phải là dòng tiêu đề có cột \"Mã học sinh\" và cột \"Tên học sinh\"";
        QTest::newRow("every line refused") << (header + "11,Trùng,,,,\n").toUtf8()
                                            << "Sẽ thêm 0 học sinh; 1 dòng không thêm được.";
    }
    void aFileThatCannotBeUsedAddsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, summary);
        MessageScript messages;
        Window r(1);
        const QString file = writeFile(r.db, QStringLiteral("lop.csv"), bytes);
        FrmNhap_HS *w = r.open();
        // Two previews run in the same dialog, so the second one also shows that a failed reading
        // clears what the first one left behind.
        ModalScript script([&](QWidget *window) {
            auto *d = qobject_cast<Frm_NhapDanhSach *>(window);
            d->Text_TenTep->setText(file);
            d->Cmd_XemTruoc->click();
            QCOMPARE(d->Label2->text(), summary);
            QVERIFY(!d->Cmd_NhapVao->isEnabled());
            // A file that is not there says so and keeps the dialog.
            d->Text_TenTep->setText(file + QStringLiteral(".khong"));
            d->Cmd_XemTruoc->click();
            QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
            QCOMPARE(preview(d), QStringList{});
            QVERIFY(!d->Cmd_NhapVao->isEnabled());
        });
        w->Cmd10_Nhap_HS->click();
        // The count is still the one student that was there before, after a useless file and a
        // missing one.
        QCOMPARE(r.rows(), 1);
    }

    // Both rows hold the same small table, one good line and one without a name, so a single set
    // of expectations serves both. The file is called lop.csv each time, so the name gives no hint
    // that the second uses tabs.
    void excelFilesOnVietnameseWindowsAreReadAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // In the literals below a string is cut after an escape such as \xf2 when a "c" follows,
        // because c is a hex digit and would be read as part of the escape.
        QTest::addColumn<QString>("reading");
        // The bytes Excel writes on Vietnamese Windows: "CSV" in code page 1258
        // (tone marks after their letters), "Unicode Text" in UTF-16 with tabs.
        QTest::newRow("CSV (1258)") << QByteArray("Ma\xde ho\xf2" "c sinh,T\xean ho\xf2" "c sinh,L\xf5\xecp\r\n"
                                                  "2001,Nguy\xea\xde" "n Thi\xf2 A\xecnh,10A1\r\n"
                                                  "2002,,10A1\r\n")
                                    << QStringLiteral("Windows-1258");
        const QString text = QStringLiteral("Mã học sinh\tTên học sinh\tLớp\r\n2001\tNguyễn Thị Ánh\t10A1\r\n2002\t\t10A1\r\n");
        // These two bytes are the byte order mark of little-endian UTF-16, which is why the loop
        // below writes the low byte of each character first.
        QByteArray utf16("\xff\xfe");
        // "M" (U+004D) becomes 4d 00 and "ễ" (U+1EC5) becomes c5 1e. The zero bytes are appended
        // as arrays of length one, so they are kept and do not end a string.
        for (const QChar c : text)
            utf16 += QByteArray(1, char(c.unicode() & 0xff)) + QByteArray(1, char(c.unicode() >> 8));
        QTest::newRow("Unicode Text (UTF-16)") << utf16 << QStringLiteral("UTF-16");
    }
    void excelFilesOnVietnameseWindowsAreReadAsTheyAre()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reading);
        MessageScript messages;
        Window r(0);
        const QString file = writeFile(r.db, QStringLiteral("lop.csv"), bytes);
        FrmNhap_HS *w = r.open();
        QString chosen;
        QStringList shown, asTcvn3;
        QString tcvn3Summary;
        ModalScript script([&](QWidget *window) {
            auto *d = qobject_cast<Frm_NhapDanhSach *>(window);
            d->Text_TenTep->setText(file);
            d->Cmd_XemTruoc->click();
            // Nobody has touched the box at this point, so the text shows which reading the
            // preview picked for itself.
            chosen = d->Cbo_BangMa->currentText();
            shown = preview(d);
            // The teacher may read the bytes the other way: the preview follows.
            d->Cbo_BangMa->setCurrentIndex(d->Cbo_BangMa->findText(QStringLiteral("TCVN3")));
            // Changing the index from code does not emit activated, which Qt keeps for a choice
            // made by the user. The test emits it to set off the new preview.
            emit d->Cbo_BangMa->activated(d->Cbo_BangMa->currentIndex());
            // Read as TCVN3 the titles no longer match any known column, so the summary must turn
            // into the complaint about the header row.
            tcvn3Summary = d->Label2->text();
            // Going back to the right reading has to restore the preview in full, since the import
            // that follows uses it and the stored name is checked at the end.
            d->Cbo_BangMa->setCurrentIndex(d->Cbo_BangMa->findText(reading));
            emit d->Cbo_BangMa->activated(d->Cbo_BangMa->currentIndex());
            d->Cmd_NhapVao->click();
        });
        w->Cmd10_Nhap_HS->click();
        QCOMPARE(chosen, reading);
        QCOMPARE(shown, QStringList({"2: 2001 Thêm", "3: 2002 Thiếu tên học sinh"}));
        QCOMPARE(tcvn3Summary, QStringLiteral("Dòng đầu phải là dòng tiêu đề có cột \"Mã học sinh\" và cột \"Tên học sinh\""));
        QCOMPARE(r.rows(), 1);
        QCOMPARE(r.db.scalar(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh WHERE Ma_hoc_sinh = 2001")),
                 QVariant(Tcvn3::toStored(QStringLiteral("Nguyễn Thị Ánh"))));
    }

    // The fault is placed where earlier lines have already been handled: at the last of three, and
    // at code 1500 of 2500, which falls in the second batch when a batch holds 1000 lines.
    void allRowsOrNone_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("faultCode"); // the write of this code fails
        QTest::newRow("the last of three lines") << header + "3001,A,,,,\n3002,B,,,,\n3003,C,,,,\n" << 3003;
        QString many = header;
        for (int code = 1; code <= 2500; ++code)
            many += QStringLiteral("%1,Hoc Sinh %1,10A1,,,\n").arg(code);
        QTest::newRow("a line of the second batch") << many << 1500;
    }
    void allRowsOrNone()
    {
        QFETCH(QString, list);
        QFETCH(int, faultCode);
        MessageScript messages;
        Window r(0);
        // The refusal is tied to a single code, for example NEW.Ma_hoc_sinh = 1500. The preview
        // therefore finds nothing wrong and the fault shows up only while writing.
        r.db.refuseWrites(QStringLiteral("INSERT"), QStringLiteral("Hoc_sinh"), QStringLiteral("refused"),
                          QStringLiteral("NEW.Ma_hoc_sinh = %1").arg(faultCode));
        const QString file = writeFile(r.db, QStringLiteral("lop.csv"), list.toUtf8());
        FrmNhap_HS *w = r.open();
        ModalScript script([&](QWidget *window) {
            auto *d = qobject_cast<Frm_NhapDanhSach *>(window);
            d->Text_TenTep->setText(file);
            d->Cmd_XemTruoc->click();
            d->Cmd_NhapVao->click();
        });
        w->Cmd10_Nhap_HS->click();
        // Exactly one message: the error, with no report of success before or after it.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        // The lines ahead of the fault must be undone too, in the table and in the window's count.
        QCOMPARE(r.rows(), 0);
        QCOMPARE(w->recordCount(), 0);
    }

    // A UTF-8 list with one bad byte on line 2: that line is refused for it,
    // the others are read as UTF-8 and added.
    void oneBadByteIsItsLinesFault()
    {
        TempDatabase db;
        Database::closeAll();
        // The text is encoded first and damaged afterwards, because a QString cannot hold a stray
        // byte.
        QByteArray bytes = QStringLiteral("Mã học sinh,Tên học sinh,Lớp\r\n2001,Nguyễn Văn An,10A1\r\n"
                                          "2002,Trần Thị Bình,10A1\r\n2003,Lê Thị Cúc,10A1\r\n")
                               .toUtf8();
        bytes.insert(bytes.indexOf("An,"), '\xA0');
        const QString in = writeFile(db, QStringLiteral("lop.csv"), bytes);
        QString errors;
        // Exit code 3: one line was refused and the two others were added.
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), in, QStringLiteral("--database"), db.path()},
                         &errors),
                 3);
        QCOMPARE(errors, in + QStringLiteral(":2: Dòng có byte không đọc được theo bảng mã của tệp, không ghi vào sổ được\n"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")).toInt(), 2);
        // The accented name proves that the file as a whole was still read as UTF-8 and did not
        // fall back to another encoding because of one byte.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh WHERE Ma_hoc_sinh = 2002")).toString(),
                 Tcvn3::toStored(QStringLiteral("Trần Thị Bình")));
    }

    // A list longer than a batch of rows and a block of the file, through the
    // tool: a line cut by either is read whole, a code is still repeated two
    // batches later, a fault in a later batch leaves nothing written, and a
    // reading is judged from a line far into the file.
    void aLongListThroughTheTool_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("faultCode"); // the write of this code fails (0: none)
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errors"); // "@" for the file's path
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("names"); // "code|name" as stored
        // Both ends are included, and a range that runs backwards gives an empty text. The names
        // are plain ASCII, so 4-digit codes give lines of exactly 27 bytes.
        const auto students = [](int from, int to) {
            QString t;
            for (int code = from; code <= to; ++code)
                t += QStringLiteral("%1,Hoc Sinh %1,10A1,,,\n").arg(code);
            return t;
        };
        // Code 1000 ends the first batch; the name of the code whose line the
        // first 64 KiB end inside spans two lines as well.
        QString across = header + students(1, 999) + QStringLiteral("1000,\"Lê\nBa\",10A1,,,\n");
        // The size is measured in UTF-8 bytes, since accented letters take two or three. The loop
        // stops at 65446 bytes or up to 26 more, which leaves 64 to 90 bytes before the 65536
        // mark.
        int code = 1001;
        while (across.toUtf8().size() < 65536 - 90)
            across += students(code, code), ++code;
        const int inside = code;
        // This name takes 93 bytes and starts 6 bytes into its line. A mark 64 to 90 bytes after
        // the line's start therefore always falls inside the quoted name. A shorter name or longer
        // filler lines would need these numbers worked out again.
        const QString longName = QStringLiteral("Nguyễn Văn Một Hai Ba Bốn Năm Sáu Bảy Tám Chín Mười Mười Một Mười Hai");
        across += QStringLiteral("%1,\"%2\nHọc Sinh\",10A1,,,\n").arg(inside).arg(longName);
        // Guards the arithmetic above: if the text no longer passes 64 KiB, the row would not test
        // the crossing at all.
        QVERIFY(across.toUtf8().size() > 65536);
        // Codes run without a gap up to 4000, and the line break inside each of the two quoted
        // names is expected to come back as a space.
        across += students(inside + 1, 4000);
        QTest::newRow("a quoted name across a batch and a block of the file")
            << across.toUtf8() << 0 << 0 << QString() << 4000
            << QStringList{QStringLiteral("1000|Lê Ba"), QStringLiteral("%1|%2 Học Sinh").arg(inside).arg(longName),
                           QStringLiteral("4000|Hoc Sinh 4000")};
        QTest::newRow("a code repeated three batches later")
            << (across + QStringLiteral("2,Trùng,10A1,,,\n")).toUtf8() << 0 << 3
            << QStringLiteral("@:4004: Mã trùng với dòng 3\n") << 4000 << QStringList{QStringLiteral("2|Hoc Sinh 2")};
        QTest::newRow("a fault in the second batch writes nothing")
            << (header + students(1, 4) + QStringLiteral("5,,10A1,,,\n") + students(6, 2500)).toUtf8() << 1500 << 1
            << QStringLiteral("@:6: Thiếu tên học sinh\ndayhoc-tool: Lỗi cơ sở dữ liệu") << 0 << QStringList{};
        const QString late = header + students(1, 3000) + QStringLiteral("3001,Đỗ Thuỳ Dương,10A1,,Nữ,\n");
        QTest::newRow("TCVN3 only from line 3002 on")
            << Tcvn3::encode(late) << 0 << 0 << QString() << 3001 << QStringList{QStringLiteral("3001|Đỗ Thuỳ Dương")};
        QByteArray lateBad = late.toUtf8();
        lateBad.insert(lateBad.indexOf("Dương"), '\xA0');
        QTest::newRow("UTF-8 with a bad byte on line 3002")
            << lateBad << 0 << 3 << QStringLiteral("@:3002: Dòng có byte không đọc được theo bảng mã của tệp, không ghi vào sổ được\n")
            << 3000 << QStringList{QStringLiteral("3000|Hoc Sinh 3000")};
    }
    void aLongListThroughTheTool()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, faultCode);
        QFETCH(int, exitCode);
        QFETCH(QString, errors);
        QFETCH(int, rows);
        QFETCH(QStringList, names);
        TempDatabase db;
        // The refusal is set up while the test still has the database open, before closeAll.
        if (faultCode)
            db.refuseWrites(QStringLiteral("INSERT"), QStringLiteral("Hoc_sinh"), QStringLiteral("refused"),
                            QStringLiteral("NEW.Ma_hoc_sinh = %1").arg(faultCode));
        Database::closeAll();
        const QString in = writeFile(db, QStringLiteral("lop.csv"), bytes);
        QString got;
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), in, QStringLiteral("--database"), db.path()}, &got),
                 exitCode);
        // The engine's own words for a fault follow the program's.
        if (faultCode)
            QVERIFY2(got.startsWith(QString(errors).replace(u'@', in)), qPrintable(got));
        else
            QCOMPARE(got, QString(errors).replace(u'@', in));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")).toInt(), rows);
        // Each entry is split at "|" into code and name, so a name in the table must not contain
        // that sign.
        for (const QString &n : names) {
            const QStringList codeName = n.split(u'|');
            QCOMPARE(db.scalar(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh WHERE Ma_hoc_sinh = %1").arg(codeName[0])).toString(),
                     Tcvn3::toStored(codeName[1]));
        }
    }

    void toolImportsAndExports()
    {
        TempDatabase db;
        // The quotes and the comma in this name force the export to quote the field and double the
        // quotes inside it. The 1 is expected back as "Nam", and the null as an empty field.
        db.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("Lê \"Bé\", Ba"), QStringLiteral("10A1"), QVariant(), 1, 2026});
        db.insert(QStringLiteral("Diem_mon_hoc"), {40, 1, QVariant(), QStringLiteral("1_8_1")});
        Database::closeAll();
        // A TCVN3 file with the columns in another order, as an older spreadsheet saved it.
        const QString in = writeFile(db, QStringLiteral("cu.csv"),
                                     Tcvn3::encode(QStringLiteral("Giới tính;Họ và tên;Mã HS\r\n"
                                                                  "Nữ;Trần Thị Hằng;12\r\n"
                                                                  "Nam;Trùng;11\r\n"
                                                                  "Nam;Còn điểm;40\r\n")));
        QString errors;
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), in, QStringLiteral("--database"), db.path()},
                         &errors),
                 3);
        QCOMPARE(errors, in + QStringLiteral(":3: Mã đã có trong sổ học sinh\n") + in
                             + QStringLiteral(":4: Mã còn kết quả hoặc yêu cầu của một học sinh đã xoá\n"));
        const QString out = QDir(db.folder()).filePath(QStringLiteral("ra.csv"));
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("export"), out, QStringLiteral("--database"), db.path()}),
                 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares the whole file byte for byte: the UTF-8 mark, CRLF line ends, the quoted name
        // of code 11, and code 12 as the import above stored it.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF")
                                  + QStringLiteral("Mã học sinh,Tên học sinh,Lớp,Khoá học,Giới tính,Năm nhập học\r\n"
                                                   "11,\"Lê \"\"Bé\"\", Ba\",10A1,,Nam,2026\r\n"
                                                   "12,Trần Thị Hằng,,,Nữ,\r\n")
                                        .toUtf8());
        // The import lacks its file name, which is a mistake in the command line and gives 2.
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import")}), 2);
        // The reading of the bytes can be named; a name that is none is refused.
        const QString windows = writeFile(db, QStringLiteral("1258.csv"),
                                          QByteArray("Ma\xde HS;Ho\xf2 va\xcc t\xean\r\n13;\xd0\xf4\xde Thu\xf9y\r\n"));
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), windows, QStringLiteral("--encoding"),
                          QStringLiteral("1258"), QStringLiteral("--database"), db.path()}),
                 0);
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), windows, QStringLiteral("--encoding"),
                          QStringLiteral("latin1"), QStringLiteral("--database"), db.path()}),
                 2);
        // The reading accepted for an import is turned down here, because the export does not
        // write 1258.
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("export"), out, QStringLiteral("--encoding"),
                          QStringLiteral("1258"), QStringLiteral("--database"), db.path()}),
                 2);
        // The command line is well formed and only the file is missing, so the code is 1 and not
        // 2.
        QCOMPARE(runTool({QStringLiteral("students"), QStringLiteral("import"), QStringLiteral("/khong/co.csv"),
                          QStringLiteral("--database"), db.path()}),
                 1);
    }

    // The tools' export targets: nothing but a regular file is ever replaced,
    // and a failed write leaves the old file as it was.
    void toolExportTargets_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("words");
        QTest::newRow("students export over the database")
            << "students" << "Database.mdb" << "đó là một tệp cơ sở dữ liệu";
        // copy.csv is a copy of the database under an innocent name, so the refusal has to come
        // from the content.
        QTest::newRow("grades export over a database named .csv")
            << "grades" << "copy.csv" << "đó là một tệp cơ sở dữ liệu";
        QTest::newRow("grades export through a link") << "grades" << "link.csv" << "đó là một liên kết";
        QTest::newRow("students export to a device") << "students" << "/dev/full" << "đó không phải là một tệp thường";
        QTest::newRow("students export on a full disk") << "students" << "full.csv" << "tệp lớn quá mức cho phép";
        QTest::newRow("grades export on a full disk") << "grades" << "full.xlsx" << "Không ghi được tệp";
    }
    void toolExportTargets()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, words);
        // The rows need a database that is a file in the folder, to be copied, compared and aimed
        // at.
        if (TestOnServer())
            QSKIP("targets beside a database file");
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin"), QVariant(), true, QVariant(), QVariant(), QVariant()});
        // With 60 extra letters per name the list passes 20,000 bytes, well over the limit of 8
        // blocks set below, whether the shell counts blocks of 512 or 1024 bytes.
        for (int code = 1; code <= 300; ++code)
            db.insert(QStringLiteral("Hoc_sinh"), {code, QStringLiteral("Học sinh %1 %2").arg(code).arg(QString(60, u'x')),
                                                   QStringLiteral("10A1"), QVariant(), 1, 2026});
        db.insert(QStringLiteral("Diem_mon_hoc"), {1, 1, QVariant(), QStringLiteral("1_8_1 1_9_1 1_7_1")});
        // Closed before the file is copied and read, since those bytes are the yardstick for the
        // comparison at the end.
        Database::closeAll();
        const QString other = writeFile(db, QStringLiteral("other.csv"), "kept");
        QVERIFY(QFile::link(other, QDir(db.folder()).filePath(QStringLiteral("link.csv"))));
        writeFile(db, QStringLiteral("full.csv"), "old list");
        writeFile(db, QStringLiteral("full.xlsx"), "old book");
        QVERIFY(QFile::copy(db.path(), QDir(db.folder()).filePath(QStringLiteral("copy.csv"))));
        const QString path = target.startsWith(u'/') ? target : QDir(db.folder()).filePath(target);
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray database = file.readAll();
        file.close();
        // A target in the folder is remembered as it was. The device is left out, because
        // /dev/full delivers zero bytes without end and readAll would not return.
        const QByteArray before = target.startsWith(u'/') ? QByteArray() : [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The two commands take the target in different places: students right after "export",
        // grades as the last argument.
        const QStringList args = command == QLatin1String("students")
                                     ? QStringList{"students", "export", path, "--database", db.path()}
                                     : QStringList{"grades", "export", "--subject", "Tin", "--class", "10A1", "--database",
                                                   db.path(), path};
        // A file size limit stands in for a full disk; the tool then sees the
        // write fail rather than being stopped by the signal.
        QProcess tool;
        // The shell takes the first argument after the script as $0, the tool, and the rest as $@.
        // Through exec the tool replaces the shell, keeping the limit and the ignored signal, so
        // the exit code read below is its own.
        if (target.startsWith(QLatin1String("full")))
            tool.start(QStringLiteral("/bin/sh"), QStringList{"-c", "ulimit -f 8; trap '' XFSZ; exec \"$0\" \"$@\"",
                                                             QStringLiteral(DAYHOC_TOOL)} + args);
        else
            tool.start(QStringLiteral(DAYHOC_TOOL), args);
        QVERIFY(tool.waitForFinished(60000));
        const QString errors = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(errors.contains(words), qPrintable(errors));
        // Checked for every target and not only for the row that aims at the database.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), database);
        if (!target.startsWith(u'/')) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        // For link.csv this is the file behind the link, which a write through the link would have
        // changed.
        QFile kept(other);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }
};

// The class uses Q_OBJECT inside a .cpp, so its meta-object code has to be included here, below
// the class.
QTEST_MAIN(TestClassList)
#include "tst_classlist.moc"
