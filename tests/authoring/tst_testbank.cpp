// Question banks in and out of a frame's tests: the preview window opened from
// the test editor, the one write of the accepted tests with their pictures, the
// export button, the tool's two commands, and the demo course's tests going out
// to Moodle XML and coming back the same.

#include "AppError.h"
#include "AppState.h"
#include "Database.h"
#include "Frm_KiemTra.h"
#include "Frm_NhapDe.h"
#include "Helpers.h"
#include "QuestionBank.h"
#include "RecordCursor.h"
#include "Rtf.h"
#include "../questionbank/SameTest.h"
#include "SaveFileName.h"
#include "Schema.h"
#include "ServerFiles.h"
#include "TestServer.h"
#include "TestBank.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Codes of the frame that curriculum() names "Liều 1". It is the one that holds tests 2 and 7, so
// both the editor tests and the direct calls to ImportBankTests start from a frame already in use.
const FrameCodes frame{1, 1, 1, 1};

// DAYHOC_SOURCE_DIR has to be a string literal, since it is joined to the next one at compile
// time. The banks are read in place from the source tree, so a test that needs a changed bank
// writes its own into a temporary folder.
QString bankPath(const QString &name)
{
    return QStringLiteral(DAYHOC_SOURCE_DIR "/tests/questionbank/banks/") + name;
}

// A file that cannot be opened gives the same empty array as an empty file. Checks that a file was
// not made therefore use QFile::exists instead.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// False on a short write as well as on a failed open. The file closes when f leaves scope, so the
// bytes are flushed before a tool process reads them.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A subject with one chapter, one section and two frames, the first with two tests.
void curriculum(DatabaseFile &db)
{
    // Each row repeats the codes of its parents before its own: {1, 1, 1, 2} is frame 2 of section
    // 1 of chapter 1 of subject 1.
    db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học"), QVariant(), -1, QVariant(), QVariant(), QVariant()});
    db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Phần cứng"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Bộ nhớ"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều 1"), QVariant(), QVariant(), 5, 1});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 2, QStringLiteral("Liều 2"), QVariant(), QVariant(), 5, 1});
    // Test 7 goes in before test 2, so the order of insertion differs from the order of numbers.
    // An import has to continue at 8, after the highest number, and leave the gap from 3 to 6
    // alone. The text "Câu?" has no numbered answers, which is why exports leave both tests out.
    db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, 1, 7, QByteArray("Câu?"), QVariant(), QVariant(), 1, 1, -1});
    db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, 1, 2, QByteArray("Câu?"), QVariant(), QVariant(), 1, 1, -1});
}

// Both arguments go into the SQL as plain text, so `where` is a whole condition. The default TRUE
// counts the entire table, curriculum()'s own rows included.
int rows(DatabaseFile &db, const QString &table, const QString &where = QStringLiteral("TRUE"))
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// The test editor of the first frame, opened as the workspace opens it.
struct Editor {
    // Declared first so that it is destroyed last: the windows and connections closed in ~Editor()
    // are gone before the temporary database goes.
    TempDatabase db;
    MessageScript messages;
    // Turns null by itself if the window is deleted, so closing all windows in the destructor
    // leaves no dangling pointer here.
    QPointer<Frm_KiemTra> w;

    Editor()
    {
        // The rows must exist before Open() is called on the window. The codes and the frame name
        // in AppState have to agree with `frame` and with curriculum(), and mode 8 is given both
        // to AppState and to the constructor.
        curriculum(db);
        AppState.Ma_mon = 1;
        AppState.Ma_chuong_bai = 1;
        AppState.Ma_muc = 1;
        AppState.Ma_lieu = 1;
        AppState.NodeEditMode = 8;
        AppState.FrameName = QStringLiteral("Liều 1");
        w = new Frm_KiemTra(frame, 8);
        Windows::adopt(w);
        w->Open();
    }
    ~Editor()
    {
        // AppState outlives this object, so the flag is raised just while the windows close and
        // then put back to 0 for the next test. Connections are closed after the windows, once no
        // window needs them.
        AppState.WorkspaceClosing = 1;
        Windows::closeAll();
        AppState.WorkspaceClosing = 0;
        Database::closeAll();
    }

    // Opens the preview from "Nhập đề...", reads the bank and hands the window to `act`.
    void preview(const QString &bank, const std::function<void(Frm_NhapDe *)> &act)
    {
        // Shows that the script really ran. If the click opened no window, the lambda and all the
        // checks in `act` would be skipped without a sound, and the test would pass with nothing
        // checked.
        bool shown = false;
        // The script must be in place before the click below, because the preview is handled while
        // click() is still running. A QVERIFY that fails in here leaves only the lambda, and
        // `shown` then stays false when the window is of another type.
        ModalScript script([&](QWidget *window) {
            auto *d = qobject_cast<Frm_NhapDe *>(window);
            QVERIFY(d);
            shown = true;
            d->Text_TenTep->setText(bank);
            d->Cmd_XemTruoc->click();
            act(d);
        });
        w->Cmd_NhapDe->click();
        QVERIFY(shown);
    }
};

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program in a process of its own and decodes its output as UTF-8, since the
// messages compared are Vietnamese. The tests below expect exit code 0 for a plain success, 3 when
// the work was done but something was left out or noted, 1 for a refusal and 2 when an import
// names no frame.
ToolRun tool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Qt Test runs each private slot as a test of its own. Some go through the editor window, some
// through the tool's process and some call the import and export functions directly. Each builds
// its own database, so none relies on what another wrote.
class TestTestBank : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a failed check
    // returned early, so no open connection is carried into the next test.
    void cleanup() { Database::closeAll(); }

    // The preview lists every question with what it becomes or why not;
    // nothing is written until "Nhập vào liều".
    void previewThenImportWritesTheAcceptedTests()
    {
        Editor e;
        QVERIFY(e.w->Cmd_NhapDe->isEnabled());
        QCOMPARE(e.w->Cmd_NhapDe->text(), QStringLiteral("Nhập đề..."));
        e.preview(bankPath(QStringLiteral("moodle.xml")), [&](Frm_NhapDe *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Nhập đề từ ngân hàng câu hỏi"));
            // The 10 accepted and 12 refused questions make up the 22. The question with a note is
            // one of these, not a third group.
            QCOMPARE(d->Label2->text(), QStringLiteral("Moodle XML: 22 câu hỏi; sẽ nhập 10 đề, 12 câu không nhập được, 1 câu có lưu ý."));
            // Model rows count from 0, so row 10 is the bank's eleventh question. Column 1 holds
            // its kind and column 2 what it becomes or why it is refused; refused questions keep
            // their row.
            QAbstractItemModel *m = d->Grid_CauHoi->model();
            QCOMPARE(m->rowCount(), 22);
            QCOMPARE(m->data(m->index(10, 1)).toString(), QStringLiteral("Tự luận"));
            QCOMPARE(m->data(m->index(10, 2)).toString(),
                     QStringLiteral("Không nhập: Dòng 88: Câu tự luận: không có câu trả lời để chấm."));
            QCOMPARE(m->data(m->index(1, 2)).toString(), QStringLiteral("Chọn đúng 1-n: câu đúng 1, 1 điểm, hình blue.bmp"));
            QCOMPARE(m->data(m->index(6, 2)).toString(), QStringLiteral("Ghép đôi 3-4: điểm các cặp 1, 1, 1"));
            // Still curriculum()'s two tests: reading the bank and filling the grid has written
            // nothing yet.
            QCOMPARE(rows(e.db, QStringLiteral("Chon_dung_135")), 2);
            QVERIFY(d->Cmd_NhapVao->isEnabled());
            d->Cmd_NhapVao->click();
        });
        // One run of numbers covers all kinds of test: ten accepted tests after number 7 take 8 to
        // 17, although they land in three tables.
        QCOMPARE(e.messages.last().text,
                 QStringLiteral("Đã nhập 10 đề vào liều, số 8 đến 17; 12 câu không nhập được; 1 câu có lưu ý.\n"
                                "Hình chép vào thư mục chương trình: blue.bmp, "
                                "cat.bmp, dog.bmp, fish.png, bird.png"));
        QVERIFY(!Windows::find(QStringLiteral("Frm_NhapDe")));
        // Eight, one and one make the ten tests announced in the message.
        QCOMPARE(rows(e.db, QStringLiteral("Chon_dung_135")), 2 + 8);
        QCOMPARE(rows(e.db, QStringLiteral("Ghep_doi_34")), 1);
        QCOMPARE(rows(e.db, QStringLiteral("Ghep_doi_45")), 1);
        // In use, numbered after the frame's last test (7), in the bank's order.
        QCOMPARE(rows(e.db, QStringLiteral("Chon_dung_135"), QStringLiteral("Thu_tu_de >= 8 AND Su_dung <> 0")), 8);
        // Refused questions use up no number. The 3-4 matching test was row 6 of the preview and
        // gets number 12, so four of the six rows before it were accepted, as 8 to 11.
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Thu_tu_de FROM Ghep_doi_34")).toInt(), 12);
        QCOMPARE(e.db.scalar(QStringLiteral("SELECT Thu_tu_de FROM Ghep_doi_45")).toInt(), 13);
        // The pictures are files of the program folder, byte for byte, and the rows name them.
        QCOMPARE(bytesOf(QDir(e.db.folder()).filePath(QStringLiteral("fish.png"))), bytesOf(bankPath(QStringLiteral("fish.png"))));
        // On a server they are in its table too, for the room's other computers.
        if (TestOnServer())
            QCOMPARE(e.db.scalar(QStringLiteral("SELECT tong_kiem FROM dayhoc_tep WHERE ten = 'fish.png'")).toString(),
                     ServerFiles::checksumOf(bytesOf(bankPath(QStringLiteral("fish.png")))));
        // Only the file name is compared, whatever folder the column may hold in front of it. Test
        // 9 in the next check is the preview's row 1, the question with blue.bmp.
        QCOMPARE(FileNameOf(e.db.scalar(QStringLiteral("SELECT Hinh_3 FROM Ghep_doi_34")).toString()), QStringLiteral("fish.png"));
        QCOMPARE(FileNameOf(e.db.scalar(QStringLiteral("SELECT Hinh FROM Chon_dung_135 WHERE Thu_tu_de = 9")).toString()),
                 QStringLiteral("blue.bmp"));
        // Reads the tests back through the query for a frame's Choose tests, so the check covers
        // the stored form. Question and answers share one column, with the answers as lines
        // numbered from 1, and plainText() drops the formatting.
        RecordCursor c;
        c.bind(e.db.path(), FrameTestsQuery(TestKind::Choose, frame));
        c.moveLast();
        QCOMPARE(Rtf::plainText(c.bytes(Schema::Chon_dung_135::Cau_hoi)).trimmed(),
                 QStringLiteral("Chữ đậm trong markdown?\n1. có\n2. không"));
    }

    void closingThePreviewWritesNothing()
    {
        Editor e;
        e.preview(bankPath(QStringLiteral("gift.gift")), [&](Frm_NhapDe *d) {
            // Twelve tests stand ready when the window is closed, so the unchanged count below
            // shows that closing discards them. The message count of 0 shows that it does so
            // without asking.
            QCOMPARE(d->Label2->text(), QStringLiteral("GIFT: 20 câu hỏi; sẽ nhập 12 đề, 8 câu không nhập được."));
            d->Cmd_Dong->click();
        });
        QCOMPARE(rows(e.db, QStringLiteral("Chon_dung_135")), 2);
        QCOMPARE(e.messages.count(), 0);
    }

    // A file that is not a bank, or that cannot be read, says so and offers nothing to import.
    void unreadableBanksOfferNothing_data()
    {
        // The two failures are told in different places: `label` is the text expected in the
        // window, `error` a part of the expected message box. An empty `error` means that the row
        // does not check the message box.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("error");
        // This file exists and can be read, but its bytes are not text, so the label tells the
        // reason. The missing file fails earlier, at opening: that gives a message box and leaves
        // the label empty.
        QTest::newRow("not a bank") << bankPath(QStringLiteral("red.png")) << "Tệp không phải văn bản UTF-8 hay UTF-16." << "";
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/bank.gift") << ""
                                      << "Không mở được tệp /nonexistent/bank.gift";
    }
    void unreadableBanksOfferNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QFETCH(QString, error);
        Editor e;
        e.preview(file, [&](Frm_NhapDe *d) {
            QCOMPARE(d->Label2->text(), label);
            QVERIFY(!d->Cmd_NhapVao->isEnabled());
            QCOMPARE(d->Grid_CauHoi->model()->rowCount(), 0);
        });
        if (!error.isEmpty()) {
            QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
            QVERIFY2(e.messages.last().text.contains(error), qPrintable(e.messages.last().text));
        }
    }

    // A different picture of the same name is never overwritten: the bank's
    // takes a free name; the same picture already there is used as it is.
    void picturesTakeFreeNamesAndSamePicturesAreShared()
    {
        Editor e;
        const QDir folder(e.db.folder());
        // Sets up both cases: cat.bmp is taken by other content (the dog picture), while dog.bmp
        // is already the bank's own picture.
        QVERIFY(QFile::copy(bankPath(QStringLiteral("dog.bmp")), folder.filePath(QStringLiteral("cat.bmp"))));
        QVERIFY(QFile::copy(bankPath(QStringLiteral("dog.bmp")), folder.filePath(QStringLiteral("dog.bmp"))));
        e.preview(bankPath(QStringLiteral("moodle.xml")), [](Frm_NhapDe *d) { d->Cmd_NhapVao->click(); });
        // The message lists just the files written: cat.bmp went in as cat_2.bmp, and dog.bmp is
        // absent because the copy in the folder was used.
        QVERIFY2(e.messages.last().text.endsWith(QStringLiteral("blue.bmp, cat_2.bmp, fish.png, bird.png")),
                 qPrintable(e.messages.last().text));
        QCOMPARE(bytesOf(folder.filePath(QStringLiteral("cat.bmp"))), bytesOf(bankPath(QStringLiteral("dog.bmp"))));
        QCOMPARE(bytesOf(folder.filePath(QStringLiteral("cat_2.bmp"))), bytesOf(bankPath(QStringLiteral("cat.bmp"))));
        // The row must follow the new name. Had it kept cat.bmp, the test would show the dog
        // picture already stored under that name.
        QCOMPARE(FileNameOf(e.db.scalar(QStringLiteral("SELECT Hinh_1 FROM Ghep_doi_34")).toString()), QStringLiteral("cat_2.bmp"));
        QCOMPARE(FileNameOf(e.db.scalar(QStringLiteral("SELECT Hinh_2 FROM Ghep_doi_34")).toString()), QStringLiteral("dog.bmp"));
    }

    // A write that fails leaves nothing behind: no row, no new picture file.
    void aFailedImportLeavesNothing()
    {
        Editor e;
        // Taken before the preview opens, so that the comparison at the end catches a picture left
        // behind by the failed import as well as a file gone missing.
        const QStringList before = QDir(e.db.folder()).entryList(QDir::Files);
        e.preview(bankPath(QStringLiteral("moodle.xml")), [&](Frm_NhapDe *d) {
            // Another holder keeps the database locked until the lambda ends, so the click must
            // fail in its write. The lock is released before the row counts below, which need to
            // read the same database.
            OtherProgramLock lock(e.db.path(), QStringLiteral("BEGIN EXCLUSIVE"));
            d->Cmd_NhapVao->click();
            QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
            // Unlike a successful import, which closes the preview, a failed one leaves it open
            // with the bank still loaded.
            QVERIFY(d->isVisible());
        });
        QCOMPARE(rows(e.db, QStringLiteral("Chon_dung_135")), 2);
        QCOMPARE(rows(e.db, QStringLiteral("Ghep_doi_34")), 0);
        QCOMPARE(QDir(e.db.folder()).entryList(QDir::Files), before);
    }

    // "Xuất đề..." writes the frame's tests where the teacher says and reports what it left out.
    void exportButtonWritesTheFrameTests()
    {
        Editor e;
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("liều.gift"));
        QString suggested;
        // Takes the place of the save dialog: it keeps the name the program suggests and answers
        // with `target`. The suggestion ends in .xml while the answer ends in .gift, so the
        // teacher's choice may differ from the proposed format.
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &s, const QString &) {
            suggested = s;
            return target;
        });
        e.w->Cmd_XuatDe->click();
        // The chooser is static and this one refers to local variables, so it must be cleared
        // before they go out of scope, and before the next test.
        SaveFileName::setChooser({});
        QCOMPARE(FileNameOf(suggested), QStringLiteral("Liều 1.xml"));
        // The two stored tests hold no numbered answers: with nothing to write, no file is made.
        QCOMPARE(e.messages.last().title, QStringLiteral("Thông báo lỗi"));
        // Used for both exports below, since the same two tests are left out each time. They are
        // listed by number, 2 before 7, although 7 was inserted first.
        const QString leftOut = QStringLiteral("Không xuất được:\n"
                                               "Phần cứng / Bộ nhớ / Liều 1, Đề 2: câu hỏi không kết thúc bằng các câu trả "
                                               "lời đánh số 1, 2, ...\n"
                                               "Phần cứng / Bộ nhớ / Liều 1, Đề 7: câu hỏi không kết thúc bằng các câu trả "
                                               "lời đánh số 1, 2, ...");
        QVERIFY2(e.messages.last().text.contains(QStringLiteral("Không có đề nào xuất được: tệp %1 không được ghi.\n")
                                                     .arg(QDir::toNativeSeparators(target))
                                                 + leftOut),
                 qPrintable(e.messages.last().text));
        QVERIFY(!QFile::exists(target));

        // One test that can be written: the file is made, the others are named with their frame.
        e.db.insert(QStringLiteral("Chon_dung_135"),
                    {1, 1, 1, 1, 3, QByteArray("Cau hoi?\n1. Co\n2. Khong"), QVariant(), QVariant(), 2, 1, -1});
        SaveFileName::setChooser([&](QWidget *, const QString &, const QString &, const QString &) { return target; });
        e.w->Cmd_XuatDe->click();
        SaveFileName::setChooser({});
        QCOMPARE(e.messages.last().text,
                 QStringLiteral("Đã xuất 1 đề vào tệp %1.\n").arg(QDir::toNativeSeparators(target)) + leftOut);
        const QuestionBank::Bank back = QuestionBank::Read(bytesOf(target));
        QCOMPARE(back.questions.size(), 1);
        QCOMPARE(back.questions[0].right, 2);
    }

    // The tool: a bank into a frame named as the lists show it, and tests out again.
    void toolImportsAndExports()
    {
        TempDatabase db;
        curriculum(db);
        // The tool opens the same database from another process, so this process lets go of its
        // connections first.
        Database::closeAll();
        const QString file = db.path();
        ToolRun r = tool({QStringLiteral("tests"), QStringLiteral("import"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                          QStringLiteral("--frame"), QStringLiteral("Liều 2"), QStringLiteral("--database"), file,
                          bankPath(QStringLiteral("aiken.txt"))});
        // 15 tests imported and 7 questions refused make the bank's 22, and the refusals turn the
        // exit code into 3. Frame 2 was empty, so its numbers start at 1.
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.out.contains(QStringLiteral("1. Bộ phận nào thực hiện các lệnh của chương trình?: Chọn đúng 1-n: câu đúng 2, 1 điểm\n")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral(
            "22. Câu hỏi cuối thiếu dòng đáp án: Không nhập: Dòng 104: hết tệp mà câu này chưa có dòng ANSWER.\n")));
        QVERIFY2(r.out.endsWith(QStringLiteral("Đã nhập 15 đề vào liều, số 1 đến 15; 7 câu không nhập được.\n")),
                 qPrintable(r.out));
        QCOMPARE(rows(db, QStringLiteral("Chon_dung_135"), QStringLiteral("Ma_lieu = 2")), 15);

        QTemporaryDir out;
        const QString xml = QDir(out.path()).filePath(QStringLiteral("tin-hoc.xml"));
        // Without --frame the export covers the whole subject: the 15 tests just imported are
        // written and the first frame's two are reported.
        r = tool({QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--database"), file, xml});
        QCOMPARE(r.exitCode, 3); // the first frame's two tests have no numbered answers
        QVERIFY2(r.out.startsWith(QStringLiteral("Đã xuất 15 đề vào tệp %1.").arg(xml)), qPrintable(r.out));
        const QuestionBank::Bank back = QuestionBank::Read(bytesOf(xml));
        QCOMPARE(back.questions.size(), 15);
        QVERIFY(bytesOf(xml).contains("$course$/Tin học/Phần cứng/Bộ nhớ/Liều 2"));

        // A database file is never an export's target, whatever its name says.
        if (!TestOnServer()) {
            // The copy has an allowed ending, so the refusal must come from what the file holds,
            // not from its name. Comparing the bytes afterwards shows that it was not emptied or
            // replaced before the refusal. With a server there is no such file to copy.
            const QString disguised = QDir(out.path()).filePath(QStringLiteral("copy.xml"));
            QVERIFY(QFile::copy(file, disguised));
            const QByteArray kept = bytesOf(disguised);
            r = tool({QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                      QStringLiteral("--database"), file, disguised});
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(bytesOf(disguised), kept);
        }

        r = tool({QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--database"), file, QDir(out.path()).filePath(QStringLiteral("x.doc"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral(".xml (Moodle XML) hoặc .gift (GIFT)")));
        r = tool({QStringLiteral("tests"), QStringLiteral("import"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--frame"), QStringLiteral("Liều 9"), QStringLiteral("--database"), file,
                  bankPath(QStringLiteral("gift.gift"))});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("Môn Tin học không có liều Liều 9")));
        // No --frame at all gives 2, whereas the unknown frame name above gives 1.
        r = tool({QStringLiteral("tests"), QStringLiteral("import"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--database"), file, bankPath(QStringLiteral("gift.gift"))});
        QCOMPARE(r.exitCode, 2);
    }

    // Two frames of one name: the name alone is refused with both paths; a path
    // (or its last names) finds one; the export names each test's frame.
    void toolFindsFramesByPath()
    {
        TempDatabase db;
        curriculum(db);
        // Frame 3 of chapter 1 and frame 1 of chapter 2 now share a name, and only their chapter
        // and section tell them apart.
        db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 3, QStringLiteral("Kiểm tra cuối chương"), QVariant(), QVariant(), 5, 1});
        db.insert(QStringLiteral("Chuong_bai"), {1, 2, QStringLiteral("Làm việc với cửa sổ"), QVariant(), QVariant()});
        db.insert(QStringLiteral("Muc"), {1, 2, 1, QStringLiteral("Cửa sổ"), QVariant(), QVariant()});
        db.insert(QStringLiteral("Noi_dung"), {1, 2, 1, 1, QStringLiteral("Kiểm tra cuối chương"), QVariant(), QVariant(), 5, 1});
        Database::closeAll();
        const QString file = db.path();
        // The parameter `frame` hides the codes of the same name at the top of the file: here it
        // is the text given to --frame, either a name or a path.
        const auto import = [&](const QString &frame, const QString &bank) {
            return tool({QStringLiteral("tests"), QStringLiteral("import"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                         QStringLiteral("--frame"), frame, QStringLiteral("--database"), file, bank});
        };
        QTemporaryDir dir;
        const QString bank = QDir(dir.path()).filePath(QStringLiteral("bank.gift"));
        // The comment line before the second question carries its mark, 2.5; the first question
        // has none. This gives one clean test and one with a note, and none refused.
        QVERIFY(writeFile(bank, "Câu một? {=có ~không}\n\n// Điểm: 2.5\nCâu hai? {=có ~không}\n"));
        ToolRun r = import(QStringLiteral("Kiểm tra cuối chương"), bank);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.endsWith(QStringLiteral("dayhoc-tool: Môn Tin học có 2 liều mang tên Kiểm tra cuối chương; hãy ghi "
                                               "đường dẫn của một liều:\n  Phần cứng / Bộ nhớ / Kiểm tra cuối chương\n"
                                               "  Làm việc với cửa sổ / Cửa sổ / Kiểm tra cuối chương\n")),
                 qPrintable(r.err));
        QCOMPARE(rows(db, QStringLiteral("Chon_dung_135"), QStringLiteral("Ma_chuong_bai = 2")), 0);

        // The whole path, tone marks placed the other way, blanks around the parts;
        // a mark rounded is a warning (exit 3).
        r = import(QStringLiteral("Làm việc với cửa sổ/Cửa sổ /  Kiểm tra cuối chương"), bank);
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.out.endsWith(QStringLiteral(
                     "2. Câu hai?: Chọn đúng 1-n: câu đúng 1, 2 điểm (lưu ý: điểm 2.5 không phải số nguyên, lấy 2)\n"
                     "Đã nhập 2 đề vào liều, số 1 đến 2; 0 câu không nhập được; 1 câu có lưu ý.\n")),
                 qPrintable(r.out));
        QCOMPARE(rows(db, QStringLiteral("Chon_dung_135"), QStringLiteral("Ma_chuong_bai = 2 AND Ma_muc = 1 AND Ma_lieu = 1")), 2);
        // The last names of the path are enough when they fit one frame.
        r = import(QStringLiteral("Bộ nhớ / Kiểm tra cuối chương"), bank);
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(rows(db, QStringLiteral("Chon_dung_135"), QStringLiteral("Ma_chuong_bai = 1 AND Ma_lieu = 3")), 2);
        // Both names exist, but "Liều 1" lies under "Bộ nhớ", so the parts must fit one single
        // path and not merely occur somewhere.
        r = import(QStringLiteral("Cửa sổ / Liều 1"), bank);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.endsWith(QStringLiteral("dayhoc-tool: Môn Tin học không có liều Cửa sổ / Liều 1\n")), qPrintable(r.err));

        // A file of categories alone imports nothing and is no failure.
        const QString categories = QDir(dir.path()).filePath(QStringLiteral("categories.gift"));
        QVERIFY(writeFile(categories, "$CATEGORY: $course$/Tin học\n"));
        r = import(QStringLiteral("Liều 2"), categories);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Không nhập đề nào vào liều; 0 câu không nhập được.\n"));

        // A subject's export: the tests left out are named with their frames.
        const QString gift = QDir(dir.path()).filePath(QStringLiteral("mon.gift"));
        r = tool({QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--database"), file, gift});
        // Four tests are written, two from each of the imports above, and the two of "Liều 1" are
        // left out, hence 3. With nothing at all to write, as in the last export below, the code
        // is 1.
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QStringLiteral("Đã xuất 4 đề vào tệp %1.\nKhông xuất được:\n"
                                       "Phần cứng / Bộ nhớ / Liều 1, Đề 2: câu hỏi không kết thúc bằng các câu trả lời "
                                       "đánh số 1, 2, ...\n"
                                       "Phần cứng / Bộ nhớ / Liều 1, Đề 7: câu hỏi không kết thúc bằng các câu trả lời "
                                       "đánh số 1, 2, ...\n")
                            .arg(gift));
        QCOMPARE(QuestionBank::Read(bytesOf(gift)).questions.size(), 4);
        // A frame whose tests cannot be written makes no file.
        const QString none = QDir(dir.path()).filePath(QStringLiteral("none.gift"));
        r = tool({QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                  QStringLiteral("--frame"), QStringLiteral("Liều 1"), QStringLiteral("--database"), file, none});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("dayhoc-tool: Không có đề nào xuất được: tệp %1 không được ghi.\n").arg(none)),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(none));
    }

    // Test numbers end at 32767: a bank larger than the numbers left says so
    // with the real numbers, and nothing is written.
    void numbersLeftAreTold()
    {
        TempDatabase db;
        curriculum(db);
        // The highest number sits in another table than the one the bank's questions will go to.
        // It still counts: 32767 - 32765 leaves 2 numbers for 3 questions.
        db.insert(QStringLiteral("Ghep_doi_45"), {1, 1, 1, 1, 32765, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                                 QVariant(), QVariant(), QVariant(), QVariant(), 1, 1, 1, 1, 0});
        const QuestionBank::Bank bank = QuestionBank::Read(QByteArray("A? {=a ~b}\n\nB? {=a ~b}\n\nC? {=a ~b}\n"));
        QCOMPARE(bank.questions.size(), 3);
        try {
            ImportBankTests(db.path(), db.folder(), frame, bank.questions);
            QFAIL("the import went through");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Số đề của một liều chỉ đến 32767; liều đã có đề đến số 32765 nên nhận "
                                                     "thêm được 2 đề, mà tệp có 3 đề. Không nhập đề nào."));
        }
        // The import is refused as a whole: not even the two questions that would have fitted were
        // written.
        QCOMPARE(rows(db, QStringLiteral("Chon_dung_135")), 2);
        // Without its first question the bank fits exactly and takes the last two numbers, so
        // 32767 itself can be used.
        QCOMPARE(ImportBankTests(db.path(), db.folder(), frame, bank.questions.mid(1)).numbers, QList<qint16>({32766, 32767}));
    }

    // Every frame of the demo course: its tests out to Moodle XML, the frame's
    // tests removed, the file imported again: the same tests come back.
    void demoTestsComeBackFromMoodleXml()
    {
        QTemporaryDir dir;
        QProcess make;
        // The tool builds the demo database from the source data into the temporary folder, which
        // then serves as the program folder where the pictures are looked up.
        make.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), dir.path()});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        const QString file = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
        QStringList missing;
        // std::nullopt asks for the tests of all frames of subject 1. This list is the reference
        // that the imported tests are compared with at the end.
        const QList<QuestionBank::Question> before = BankTestsOf(file, dir.path(), 1, std::nullopt, missing);
        QVERIFY(missing.isEmpty());
        // Keeps the comparison from passing on a course that is empty or nearly so.
        QVERIFY(before.size() >= 10);
        const QString xml = QDir(dir.path()).filePath(QStringLiteral("demo.xml"));
        const BankExport report = ExportBankFile(file, dir.path(), 1, std::nullopt, xml);
        QVERIFY2(report.leftOut.isEmpty(), qPrintable(report.leftOut.join(QLatin1Char('\n'))));
        QCOMPARE(report.written, int(before.size()));

        // Frame by frame, as a teacher brings a bank into one frame.
        QList<FrameCodes> frames;
        // Collects each frame once, in the order its first test appears in `before`. The same
        // order is used to fill `after`, so the two lists can be compared index by index.
        for (const QuestionBank::Question &q : before) {
            const FrameCodes f = FrameByPath(file, 1, q.frame.first(), q.frame.mid(1).join(QStringLiteral(" / ")));
            if (!frames.contains(f))
                frames << f;
        }
        QList<QuestionBank::Question> after;
        for (const FrameCodes &f : frames) {
            QStringList m;
            const QString one = QDir(dir.path()).filePath(QStringLiteral("frame.xml"));
            // Must come before the deletion: from then on this file is the only source of the
            // frame's tests. It is written anew for each frame.
            ExportBankFile(file, dir.path(), 1, f, one);
            // The tables of all kinds have to be cleared, because numbering continues after the
            // highest number in any of them. With the frame empty it starts at 1 again, which lets
            // the numbers match those in `before`.
            for (TestKind kind : AllTestKinds) {
                QSqlQuery q(Database::connection(file));
                QVERIFY(q.exec(QStringLiteral("DELETE FROM %1 WHERE Ma_mon = %2 AND Ma_chuong_bai = %3 AND Ma_muc = %4 AND Ma_lieu = %5")
                                   .arg(TestTable(kind))
                                   .arg(f.Ma_mon)
                                   .arg(f.Ma_chuong_bai)
                                   .arg(f.Ma_muc)
                                   .arg(f.Ma_lieu)));
            }
            // Listed after the export, so frame.xml is already in it and only a picture written by
            // the import could make a difference.
            const QStringList pictures = QDir(dir.path()).entryList(QDir::Files);
            const BankImport imported = ImportBankTests(file, dir.path(), f, QuestionBank::Read(bytesOf(one)).questions);
            QVERIFY(imported.picturesWritten.isEmpty()); // the same pictures are there already
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), pictures);
            after += BankTestsOf(file, dir.path(), 1, f, m);
        }
        // Checked before the loop, which uses the same index for both lists and would otherwise
        // run past the end of a shorter `after`.
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const QuestionBank::Question &a = before[i];
            const QuestionBank::Question &b = after[i];
            QCOMPARE(b.number, a.number);
            QCOMPARE(b.frame, a.frame);
            CompareSameTest(b, a);
            // A failed check inside CompareSameTest() returns from that function only, so the loop
            // has to ask for itself and stop at the first test that differs.
            if (QTest::currentTestFailed())
                return;
        }
    }
};

// The main program made here provides the application object that the windows need. The .moc file
// is included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestTestBank)
#include "tst_testbank.moc"
