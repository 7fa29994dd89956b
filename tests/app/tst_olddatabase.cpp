/*
 * Starts the program on a folder that holds an old-format Database.mdb and checks what the user is
 * asked and told, and which files are left. Before each test a new temporary folder gets a copy of
 * the fixture and the real converter is set; a test may then swap the converter or damage the
 * file. It scripts the answers with a MessageScript, calls StartProgram, and compares the messages
 * and the folder afterwards. One slot runs the program as a separate process instead. Windows,
 * connections and AppState are shared by the whole process, so they are put back after each test.
 */
#include "AppState.h"
#include "ConversionProcess.h"
#include "Database.h"
#include "JetFile.h"
#include "JetImport.h"
#include "Integrity.h"
#include "OldDatabase.h"
#include "ProgramProcess.h"
#include "RegisterBrowserWindows.h"
#include "Startup.h"
#include "StartupChecks.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kFixture = QStringLiteral(DAYHOC_SOURCE_DIR "/tests/jetimport/fixtures/school-1252-V2000.mdb");

// Gives an empty array when the file cannot be opened, so a file that has vanished compares
// unequal to the fixture's bytes and the test fails there.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compared word for word with the question on the screen, so a change of wording in the program
// has to be made here too. The %1 is the name under which the old file will be kept.
const QString kQuestion = QStringLiteral("Tệp Database.mdb là cơ sở dữ liệu của chương trình cũ.\n"
                                         "Chuyển nó sang dạng mới để mở?\n"
                                         "Tệp cũ được giữ lại bên cạnh với tên %1.");

} // namespace

// A school's old Database.mdb put in the program folder.
class TestOldDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir *m_folder = nullptr;
    // Made anew from m_folder at each call, so it may be used only between init() and the end of
    // cleanup().
    QDir folder() const { return QDir(m_folder->path()); }

private slots:
    void initTestCase() { RegisterBrowserWindows(); }

    void init()
    {
        // A new folder for each row means names such as Database.old.mdb are free unless the test
        // takes them itself.
        m_folder = new QTemporaryDir;
        QVERIFY(QFile::copy(kFixture, folder().filePath(QStringLiteral("Database.mdb"))));
        // As the program does: the tool converts in a child process.
        OldDatabase::setConverter(ConversionProcess::converter(QStringLiteral(DAYHOC_TOOL)));
    }

    void cleanup()
    {
        {
            // A check still running when the test's folder went says so: not this test's word.
            const MessageScript afterTheTest;
            EndDatabaseCheck();
        }
        // Windows go before the connections, and both before the folder is deleted, so nothing
        // still has the database open when its file disappears.
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
        // The working directory is moved out first, since a start may have left it inside the
        // folder that is about to be removed.
        QDir::setCurrent(QDir::tempPath());
        // Removes the folder from the disk as well. The pointer is stale from here until the next
        // init() sets it again.
        delete m_folder;
    }

    void yesConvertsAndKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("oldNameTaken");
        QTest::addColumn<QString>("kept");
        // With no earlier copy the old file becomes Database.old.mdb. In the second row that name
        // is taken, so the program has to go on to Database.old2.mdb and leave the first one
        // alone.
        QTest::newRow("first name") << false << QStringLiteral("Database.old.mdb");
        QTest::newRow("name taken") << true << QStringLiteral("Database.old2.mdb");
    }

    void yesConvertsAndKeepsTheOldFile()
    {
        QFETCH(bool, oldNameTaken);
        QFETCH(QString, kept);
        if (oldNameTaken) {
            // The file object ends with this block, which writes out and closes the file before
            // the program starts and looks for a free name.
            QFile other(folder().filePath(QStringLiteral("Database.old.mdb")));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("kept from before");
        }
        MessageScript script;
        script.answers = {Messages::Answer::Yes};

        QVERIFY(StartProgram(folder().path()));

        QCOMPARE(script.shown.first().title, QStringLiteral("Cơ sở dữ liệu cũ"));
        QCOMPARE(script.shown.first().text, kQuestion.arg(kept));
        QCOMPARE(script.shown.first().buttons, Messages::Buttons::YesNo);
        // The kept file must match the fixture byte for byte: the conversion may give the old file
        // another name but may not write to it.
        QCOMPARE(contentsOf(folder().filePath(kept)), contentsOf(kFixture));
        if (oldNameTaken)
            QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.old.mdb"))), QByteArray("kept from before"));
        const QString database = folder().filePath(QStringLiteral("Database.mdb"));
        // The old name now belongs to the converted file. It must no longer be a Jet file, and the
        // running program must have its connection open on it.
        QVERIFY(!IsJetFile(database));
        QVERIFY(Database::connection(database).isOpen());
        QWidget *main = Windows::find(QStringLiteral("FrmMain"));
        QVERIFY(main && main->isVisible());
        // The question is the only message; a conversion that succeeds goes straight on to the
        // main window without a further notice.
        QCOMPARE(script.count(), 1);
    }

    // The program itself, started on the old file: it holds its folder's lock
    // and hands it down to the converter it runs there.
    void theProgramConvertsOnYes()
    {
        const QString database = folder().filePath(QStringLiteral("Database.mdb"));
        // This is another process, so the converter set in init() and any MessageScript here do
        // not reach it. What it showed is read from the lines it reports.
        ProgramProcess program(folder().path());
        QVERIFY(program.process().waitForStarted());
        // Also stops waiting when the program has ended, so an early exit shows up in the
        // comparisons below at once instead of after a full minute.
        QTRY_VERIFY_WITH_TIMEOUT(program.seen().contains(QStringLiteral("main")) || !program.running(), 60000);
        // Each event is reported on one line, so the line breaks inside the question arrive as a
        // backslash and an n, and the expected text is changed the same way.
        const QString question = QString(kQuestion.arg(QStringLiteral("Database.old.mdb"))).replace(u'\n', QStringLiteral("\\n"));
        // The whole list is compared, order included: one question, then the main window. A second
        // box anywhere fails the test.
        QCOMPARE(program.seen(), QStringList({QStringLiteral("box\tCơ sở dữ liệu cũ\t") + question, QStringLiteral("main")}));
        QVERIFY(program.running());
        QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.old.mdb"))), contentsOf(kFixture));
        QVERIFY(!IsJetFile(database));
        QVERIFY(Integrity::tableProblems(database).isEmpty());
        // After a success neither the half-made new file nor the conversion log may remain beside
        // the database.
        QVERIFY(!QFile::exists(folder().filePath(QStringLiteral("Database.new.mdb"))));
        QVERIFY(!QFile::exists(folder().filePath(QStringLiteral("Database.chuyen-doi.log"))));
    }

    void noEndsWithAMessage()
    {
        MessageScript script;
        script.answers = {Messages::Answer::No};

        QVERIFY(!StartProgram(folder().path()));

        // The two messages are the question, answered with No, and the notice that explains why
        // the program did not open.
        QCOMPARE(script.count(), 2);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(script.last().text,
                 QStringLiteral("Chương trình chưa mở được Database.mdb vì đó là cơ sở dữ liệu của chương trình cũ.\n"
                                "Hãy khởi động lại chương trình và chọn \"Có\" để chuyển nó sang dạng mới."));
        QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.mdb"))), contentsOf(kFixture));
        // Comparing the full listing also catches a copy, a temporary file or a log that a refused
        // conversion should not have made.
        QCOMPARE(folder().entryList(QDir::Files), QStringList({"Database.mdb"}));
        QVERIFY(!Windows::find(QStringLiteral("FrmMain")));
    }

    // The values the importer refuses, from a converter in the program or
    // from the tool in its child process: nothing is converted.
    void refusedValuesLeaveTheOldFile_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("in the program") << false;
        QTest::newRow("from the child process") << true;
    }

    void refusedValuesLeaveTheOldFile()
    {
        QFETCH(bool, child);
        if (child) {
            // Set before StartProgram because a child process receives its environment when it is
            // launched.
            qputenv("DAYHOC_STANDIN", "refuse");
            OldDatabase::setConverter(ConversionProcess::converter(QStringLiteral(DAYHOC_JET_STANDIN)));
        } else {
            // Ignores both paths and writes nothing; returning a list that is not empty is what
            // reports refused values. The message expected below counts the list (2) and quotes
            // only its first entry, row 3 of Hoc_sinh, so the entry for Mon shows up only in the
            // number.
            OldDatabase::setConverter([](const QString &, const QString &) {
                return QStringList{QStringLiteral("bảng Hoc_sinh, dòng 3, cột Ten_hoc_sinh"),
                                   QStringLiteral("bảng Mon, dòng 1, cột Ten_mon")};
            });
        }
        MessageScript script;
        script.answers = {Messages::Answer::Yes};

        QVERIFY(!StartProgram(folder().path()));
        // Taken back before the comparisons, since a failed one leaves the slot and would hand the
        // setting on to later tests.
        qunsetenv("DAYHOC_STANDIN");

        QCOMPARE(script.count(), 2);
        QCOMPARE(script.last().text,
                 QStringLiteral("Không chuyển được Database.mdb: 2 giá trị không đưa sang được, thứ nhất ở bảng "
                                "Hoc_sinh, dòng 3, cột Ten_hoc_sinh.\n"
                                "Tệp cũ vẫn như trước. Có thể chuyển phần còn lại bằng lệnh\n"
                                "dayhoc-tool import-mdb Database.mdb TỆP_MỚI.mdb --accept-losses"));
        QCOMPARE(folder().entryList(QDir::Files), QStringList({"Database.mdb"}));
        QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.mdb"))), contentsOf(kFixture));
        QVERIFY(!Windows::find(QStringLiteral("FrmMain")));
    }

    // The real converter on a damaged copy: the table whose page is lost is
    // named, and the old file stays; the system password's loss is never
    // offered as one to accept.
    void aDamagedTableIsNamed_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("frames") << 86
                                << "Không chuyển được Database.mdb: tệp cũ bị hỏng ở bảng Noi_dung.\n"
                                   "Tệp cũ vẫn như trước. Có thể chuyển phần còn lại bằng lệnh\n"
                                   "dayhoc-tool import-mdb Database.mdb TỆP_MỚI.mdb --accept-losses";
        QTest::newRow("system password") << 90
                                         << "Không chuyển được Database.mdb: tệp cũ bị hỏng ở bảng QLHeThong.\n"
                                            "Tệp cũ vẫn như trước. Mật khẩu hệ thống trong tệp cũ không đọc được, "
                                            "nên tệp này không chuyển được.";
    }

    void aDamagedTableIsNamed()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        const QString database = folder().filePath(QStringLiteral("Database.mdb"));
        {
            // ReadWrite keeps the rest of the file, where WriteOnly would have emptied it. The
            // block closes the file, so the damage is on the disk before it is read back below.
            QFile f(database);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Pages are 4096 bytes and counted from 0, so page 86 starts at byte 352256 and page
            // 90 at byte 368640. The zeros written next cover exactly that one page and leave its
            // neighbours as they were.
            QVERIFY(f.seek(qint64(page) * 4096));
            f.write(QByteArray(4096, '\0'));
        }
        // Taken after the damage: the promise is that the file stays as the user had it, so the
        // comparison is with this copy and not with the fixture.
        const QByteArray damaged = contentsOf(database);
        MessageScript script;
        script.answers = {Messages::Answer::Yes};

        QVERIFY(!StartProgram(folder().path()));

        QCOMPARE(script.count(), 2);
        QCOMPARE(script.last().text, text);
        QCOMPARE(folder().entryList(QDir::Files), QStringList({"Database.mdb"}));
        QCOMPARE(contentsOf(database), damaged);
        QVERIFY(!Windows::find(QStringLiteral("FrmMain")));
    }

    void aFileOfAnotherProgramIsKept()
    {
        // An Access file without our tables would become an empty course.
        const QString foreign = QStringLiteral(DAYHOC_SOURCE_DIR "/tests/jetimport/fixtures/testV1997.mdb");
        const QString database = folder().filePath(QStringLiteral("Database.mdb"));
        // QFile::copy does not overwrite, so the copy that init() placed has to go first.
        QFile::remove(database);
        QVERIFY(QFile::copy(foreign, database));
        MessageScript script;
        script.answers = {Messages::Answer::Yes};

        QVERIFY(!StartProgram(folder().path()));

        // The foreign file brings up the same question as an old file of our own. It is turned
        // down only after the Yes, which makes the error the second message.
        QCOMPARE(script.count(), 2);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(script.last().text.contains(QStringLiteral("không có bảng nào của chương trình")),
                 qPrintable(script.last().text));
        QCOMPARE(folder().entryList(QDir::Files), QStringList({"Database.mdb"}));
        QCOMPARE(contentsOf(database), contentsOf(foreign));
        QVERIFY(!Windows::find(QStringLiteral("FrmMain")));
    }

    // A reader of old files that loops, runs out of memory, crashes or fails:
    // the program says so, names the log, and the old file stays as it was.
    void aFailingConversionLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("warnings");
        QTest::newRow("loops taking memory") << "loop" << 120
                                             << "trình đọc tệp cũ dừng bất thường hoặc cần quá nhiều bộ nhớ; "
                                                "tệp cũ có lẽ bị hỏng"
                                             << true;
        QTest::newRow("floods its error stream")
            << "spin" << 120
            << "trình đọc tệp cũ báo lỗi lặp đi lặp lại không dừng nên đã bị dừng; tệp cũ có lẽ bị hỏng" << true;
        // Only this row is meant to run into the time limit, so it gets 1 second, and the message
        // quotes that number. The others have 120 seconds, enough to be ended by their own failure
        // first.
        QTest::newRow("hangs") << "hang" << 1
                               << "việc chuyển kéo dài quá 1 giây nên đã bị dừng; tệp cũ có lẽ bị hỏng" << true;
        QTest::newRow("crashes") << "crash" << 120
                                 << "trình đọc tệp cũ dừng bất thường hoặc cần quá nhiều bộ nhớ; tệp cũ có lẽ bị hỏng"
                                 << true;
        QTest::newRow("fails") << "fail" << 120 << "Không đọc được tệp cũ" << false;
    }

    void aFailingConversionLeavesTheOldFile()
    {
        QFETCH(QString, mode);
        QFETCH(int, seconds);
        QFETCH(QString, why);
        QFETCH(bool, warnings);
        qputenv("DAYHOC_STANDIN", mode.toLatin1());
        ConversionProcess::Limits limits;
        limits.seconds = seconds;
        // 256 shifted left by 20 is 268435456 bytes, or 256 MiB. The row that keeps taking memory
        // has to hit this limit.
        limits.memoryBytes = qint64(256) << 20;
        OldDatabase::setConverter(ConversionProcess::converter(QStringLiteral(DAYHOC_JET_STANDIN), limits));
        MessageScript script;
        script.answers = {Messages::Answer::Yes};

        QVERIFY(!StartProgram(folder().path()));
        qunsetenv("DAYHOC_STANDIN");

        QCOMPARE(script.count(), 2);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        // The reader's warnings are kept, bounded, in a log the message names;
        // the tool's own refusal alone needs none.
        const QString log = folder().filePath(QStringLiteral("Database.chuyen-doi.log"));
        // The first arg fills in the reason before the log sentence is joined on, and that
        // sentence has an arg of its own, so the two %1 marks cannot be mixed up.
        const QString text = QStringLiteral("Không chuyển được Database.mdb: %1.\nTệp cũ vẫn như trước.").arg(why)
                             + (warnings ? QStringLiteral(" Những gì trình đọc tệp cũ báo được ghi trong %1.").arg(log)
                                         : QString());
        // Only the beginning is compared, as more text follows. The added line break marks where
        // the known part ends, so in the row without warnings a sentence about a log would fail.
        QVERIFY2(script.last().text.startsWith(text + u'\n'), qPrintable(script.last().text));
        QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.mdb"))), contentsOf(kFixture));
        // entryList sorts by name, which puts the log before the database.
        QCOMPARE(folder().entryList(QDir::Files),
                 warnings ? QStringList({"Database.chuyen-doi.log", "Database.mdb"}) : QStringList({"Database.mdb"}));
        if (warnings) {
            const QByteArray logText = contentsOf(log);
            // The ceiling is 71680 bytes, and it applies as well to the row whose reader never
            // stops writing warnings.
            QVERIFY(logText.size() < 70 * 1024);
            QVERIFY(logText.contains("beyond EOF"));
        }
        QVERIFY(!Windows::find(QStringLiteral("FrmMain")));
    }

    // The progress window's "Dừng" ends a conversion that does not end by itself.
    void theUserStopsTheConversion()
    {
        qputenv("DAYHOC_STANDIN", "hang");
        ConversionProcess::Limits limits;
        limits.seconds = 20; // a hand that misses the button fails the test, not the suite's time
        OldDatabase::setConverter(ConversionProcess::converter(QStringLiteral(DAYHOC_JET_STANDIN), limits));
        MessageScript script;
        script.answers = {Messages::Answer::Yes};
        // StartProgram returns only when the conversion is over, so the click has to come from a
        // timer that fires while the call is still waiting. It looks for the progress window every
        // 200 ms.
        QTimer hand;
        bool clicked = false;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(w);
                if (!clicked && progress && progress->objectName() == QLatin1String("ConversionProgress")
                    && progress->isVisible()) {
                    for (QPushButton *button : progress->findChildren<QPushButton *>()) {
                        if (button->text() == QStringLiteral("Dừng")) {
                            // Set before the click, so that a timer tick arriving while the click
                            // is being handled does not press the button again.
                            clicked = true;
                            button->click();
                        }
                    }
                }
            }
        });
        hand.start(200);

        QVERIFY(!StartProgram(folder().path()));
        qunsetenv("DAYHOC_STANDIN");

        // Tells a stop by the button from one by the 20 second limit, which would end the hanging
        // converter too.
        QVERIFY(clicked);
        const QString log = folder().filePath(QStringLiteral("Database.chuyen-doi.log"));
        QVERIFY2(script.last().text.startsWith(QStringLiteral("Không chuyển được Database.mdb: việc chuyển đã được dừng.\n"
                                                              "Tệp cũ vẫn như trước. Những gì trình đọc tệp cũ báo được "
                                                              "ghi trong %1.\n")
                                                   .arg(log)),
                 qPrintable(script.last().text));
        QVERIFY(contentsOf(log).contains("stopped by the user"));
        QCOMPARE(contentsOf(folder().filePath(QStringLiteral("Database.mdb"))), contentsOf(kFixture));
    }

    void ourOwnDatabaseIsNotAsked()
    {
        // The fixture from init() is replaced by a file the program makes itself. No answer is
        // scripted, because no question may come: the start succeeds with a message count of 0.
        QFile::remove(folder().filePath(QStringLiteral("Database.mdb")));
        Database::createFile(folder().filePath(QStringLiteral("Database.mdb")));
        MessageScript script;
        QVERIFY(StartProgram(folder().path()));
        QCOMPARE(script.count(), 0);
    }
};

QTEST_MAIN(TestOldDatabase)
#include "tst_olddatabase.moc"
