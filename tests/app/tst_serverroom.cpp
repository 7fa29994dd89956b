#include "../browser/MainWindowFixture.h"

#include "ClassListFile.h"
#include "Frm_ChonDung1n.h"
#include "Frm_KTMaHS.h"
#include "Frm_MCML.h"
#include "ImageView.h"
#include "MDISoanBai.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterBrowserWindows.h"
#include "RegisterFeedbackWindows.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"
#include "Schema.h"
#include "Server.h"
#include "ServerFiles.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "StartupChecks.h"
#include "TestServer.h"
#include "WebExportCommand.h"
#include "ProgramProcess.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

using namespace Fixture;

// A computer room on one PostgreSQL server, as a school sets it up: the demo
// course put on the server by the tools, two program folders whose dayhoc.ini
// names it, the program opened from one of them to study and record a run, the
// real program from the other showing that run in its grade table, and the
// server going away while a student is in the middle of a test.
namespace {

const QString demoPractice = QStringLiteral("Thực hành soạn thảo văn bản");
const QString demoLesson = QStringLiteral("Bài 1: Gõ chữ Việt");
const QString demoFrame = QStringLiteral("Bảng mã và phông chữ"); // one test in use: answer 2, 2 points
const QString confirmation = QStringLiteral("Bạn có chắc chắn chọn câu 2  không  ?");

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun tool(const QStringList &args, const QString &folder = QString())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

} // namespace

class TestServerRoom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    QString m_database;
    QTemporaryDir m_one;
    QTemporaryDir m_two;

    // A value read on a connection of the test's own, not the program's.
    QVariant onServer(const QString &sql, const QVariantList &values = {})
    {
        QVariant value;
        {
            QSqlDatabase db = Server::open(m_database, QStringLiteral("room check"));
            {
                QSqlQuery q(db);
                q.prepare(sql);
                for (const QVariant &v : values)
                    q.addBindValue(v);
                if (!q.exec())
                    qWarning() << q.lastError().text();
                else if (q.next())
                    value = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("room check"));
        return value;
    }

    // The rows of every table, on the server or in a file (a day's copy).
    QMap<QString, qint64> rowsOnServer()
    {
        QMap<QString, qint64> rows;
        for (const Schema::TableColumns &table : Schema::tables)
            rows.insert(table.table, onServer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.table)).toLongLong());
        return rows;
    }

    static QMap<QString, qint64> rowsInFile(const QString &file, QString *check = nullptr, int *version = nullptr)
    {
        QMap<QString, qint64> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy check"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                for (const Schema::TableColumns &table : Schema::tables)
                    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.table)) && q.next())
                        rows.insert(table.table, q.value(0).toLongLong());
                if (check && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                    *check = q.value(0).toString();
                if (version && q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                    *version = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy check"));
        return rows;
    }

    // The sessions of the server waiting for a lock another one holds.
    int waitingForALock()
    {
        return onServer(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                       "datname = current_database()"))
            .toInt();
    }

    static QString daysCopy(const QString &folder)
    {
        return QDir(folder).filePath(QStringLiteral("backup/Database-%1.mdb").arg(QDate::currentDate().toString(Qt::ISODate)));
    }

    // Everything in a folder's backup/, the hidden new file of a copy under way included.
    static QStringList inBackup(const QString &folder)
    {
        return QDir(QDir(folder).filePath(QStringLiteral("backup")))
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QVariant resultsOf(int student)
    {
        return onServer(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = ? AND Ma_mon = 2"),
                        {student});
    }

    // Another session holding a table as a change of its shape would (ACCESS
    // EXCLUSIVE) until released: the day's copy waits when it comes to it.
    class TableHeld {
    public:
        TableHeld(const QString &server, const QString &table)
        {
            m_db = Server::open(server, QStringLiteral("table holder"));
            QSqlQuery q(m_db);
            m_held = q.exec(QStringLiteral("BEGIN")) &&
                     q.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        }
        ~TableHeld()
        {
            release();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("table holder"));
        }
        bool held() const { return m_held; }
        void release()
        {
            if (m_db.isOpen()) {
                QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
                m_db.close();
            }
        }

    private:
        QSqlDatabase m_db;
        bool m_held = false;
    };

    static void writeIni(const QString &folder, const QString &server)
    {
        QFile ini(QDir(folder).filePath(QStringLiteral("dayhoc.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[CoSoDuLieu]\nMayChu=" + server.toUtf8() + "\n");
    }

    // The program started from folder one as a room's computer starts it.
    FrmMain *startFromFolderOne()
    {
        StartProgram(m_one.path());
        auto *main = qobject_cast<FrmMain *>(Windows::find(QStringLiteral("FrmMain")));
        return main && main->isVisible() ? main : nullptr;
    }

    // The student signs in to the practice subject and opens the frame for
    // study, the viewers of pictures and purposes left unticked.
    static MDISoanBai *openTheFrame(FrmMain *main, int student)
    {
        main->Opt_HocTap->click();
        for (QCheckBox *box : {main->Check, main->Check1, main->Check2})
            box->setChecked(false);
        {
            ModalScript signIn([student](QWidget *w) {
                if (auto *window = qobject_cast<Frm_KTMaHS *>(w)) {
                    window->Text_MaHS->setText(QString::number(student));
                    window->Cmd_DongY->click();
                }
            });
            doubleClick(main->List_Mon, demoPractice);
            settle();
        }
        if (AppState.Ma_hoc_sinh != student)
            return nullptr;
        doubleClick(main->List_Chuong, demoLesson);
        doubleClick(main->List_Lieu, demoFrame);
        settle();
        return Windows::find<MDISoanBai>();
    }

    static Frm_ChonDung1n *startTheTest(MDISoanBai *workspace)
    {
        workspace->SSCommand3->click();
        return Windows::find<Frm_ChonDung1n>();
    }

    static void answer(Frm_ChonDung1n *test, const QString &typed)
    {
        QTest::keyClicks(test->MEB_CauDung, typed);
        test->Command1->click();
        settle();
    }

private slots:
    void initTestCase()
    {
        RegisterBrowserWindows();
        RegisterAuthoringWindows();
        RegisterStudyWindows();
        RegisterGradesWindows();
        RegisterFeedbackWindows();
        RegisterWebWindows();
        m_server = std::make_unique<TestServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
        m_database = m_server->createDatabase();

        // The demo course as scripts/run.sh lays it out, then put on the server.
        ToolRun made = tool({QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_one.path()});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        const QString file = m_one.filePath(QStringLiteral("Database.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/data/BangA4.rpt"), m_one.filePath(QStringLiteral("BangA4.rpt"))));
        ToolRun init = tool({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"), m_database});
        QVERIFY2(init.exitCode == 0, qPrintable(init.output));
        ToolRun push = tool({QStringLiteral("server"), QStringLiteral("push"), file, QStringLiteral("--database"), m_database});
        QVERIFY2(push.exitCode == 0, qPrintable(push.output));
        ToolRun check = tool({QStringLiteral("check"), QStringLiteral("--database"), m_database}, m_one.path());
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));

        // The room's computers keep no file of their own: the pictures and
        // report definitions, and dayhoc.ini naming the server.
        QVERIFY(QFile::remove(file));
        for (const QString &name : QDir(m_one.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files))
            QVERIFY(QFile::copy(m_one.filePath(name), m_two.filePath(name)));
        writeIni(m_one.path(), m_database);
        writeIni(m_two.path(), m_database);
        QCOMPARE(onServer(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 2);
    }

    void cleanupTestCase() { Database::closeAll(); }

    void cleanup()
    {
        {
            // A check still running when the test's folder went says so: not this test's word.
            const MessageScript afterTheTest;
            EndDatabaseCheck();
        }
        Windows::closeAll();
        settle();
        Database::closeAll();
        AppState = AppStateRecord();
        if (!m_server->isRunning())
            m_server->start();
    }

    void theProgramOnTheServerShowsTheDemoCourseAndRecordsARun()
    {
        MessageScript messages;
        FrmMain *main = startFromFolderOne();
        QVERIFY(main);
        QCOMPARE(AppState.DatabaseName, m_database);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(items(main->List_Mon), QStringList({QStringLiteral("Tin học cơ sở"), demoPractice}));
        QVERIFY(!QFile::exists(m_one.filePath(QStringLiteral("Database.mdb"))));
        // The day's first start keeps a copy of the server's database, made beside the main window.
        EndDatabaseCheck();
        QCOMPARE(messages.count(), 0);
        const QString copy = QStringLiteral("backup/Database-%1.mdb").arg(QDate::currentDate().toString(Qt::ISODate));
        QVERIFY2(QFile::exists(m_one.filePath(copy)), qPrintable(copy));

        MDISoanBai *workspace = openTheFrame(main, 1001);
        QVERIFY(workspace);
        QCOMPARE(items(main->List_Chuong), QStringList({demoLesson, QStringLiteral("Bài 2: Định dạng văn bản")}));
        QCOMPARE(items(main->List_Lieu), QStringList({demoFrame, QStringLiteral("Kiểu gõ Telex")}));
        Frm_ChonDung1n *test = startTheTest(workspace);
        QVERIFY(test);
        answer(test, QStringLiteral("2"));
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.shown.first().text, confirmation);
        QCOMPARE(messages.last().title, QStringLiteral("Kết quả tự kiểm tra"));
        QCOMPARE(messages.last().text, QStringLiteral("Điểm thi của bạn là:   2"));
        QCOMPARE(resultsOf(1001), QVariant(QStringLiteral("1_2_1")));
    }

    // A room computer whose folder holds only the program's dayhoc.ini shows
    // the course's pictures: the server's copy is brought beside dayhoc.ini at
    // the first look, and brought again once the server holds other bytes.
    void aFolderWithOnlyDayhocIniShowsTheCoursePictures()
    {
        QTemporaryDir bare;
        writeIni(bare.path(), m_database);
        const QString diagram = QStringLiteral("bai1_sodo.bmp");
        QCOMPARE(onServer(QStringLiteral("SELECT COUNT(*) FROM dayhoc_tep WHERE ten = ?"), {diagram}).toInt(), 1);

        const auto lookAtTheLessonsDiagram = [&](QImage &shown) {
            MessageScript messages;
            StartProgram(bare.path());
            auto *main = qobject_cast<FrmMain *>(Windows::find(QStringLiteral("FrmMain")));
            QVERIFY(main && main->isVisible());
            main->Opt_HocTap->click();
            main->Check->setChecked(true);
            main->Check1->setChecked(false);
            main->Check2->setChecked(false);
            {
                ModalScript signIn([](QWidget *w) {
                    if (auto *window = qobject_cast<Frm_KTMaHS *>(w)) {
                        window->Text_MaHS->setText(QStringLiteral("1004"));
                        window->Cmd_DongY->click();
                    }
                });
                doubleClick(main->List_Mon, demoPractice);
                settle();
            }
            QCOMPARE(AppState.Ma_hoc_sinh, 1004);
            {
                ModalScript viewer([&](QWidget *w) {
                    if (auto *window = qobject_cast<Frm_MCML *>(w)) {
                        shown = window->IEd_MCML->picture();
                        window->close();
                    }
                });
                doubleClick(main->List_Chuong, demoLesson);
                settle();
            }
            for (const Messages::Message &m : messages.shown)
                qWarning() << m.title << m.text;
            QCOMPARE(messages.count(), 0);
            Windows::closeAll();
            settle();
            Database::closeAll();
            AppState = AppStateRecord();
        };

        QImage shown;
        lookAtTheLessonsDiagram(shown);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, QImage(m_one.filePath(diagram)));
        QVERIFY(QFile::exists(bare.filePath(diagram)));

        // Another computer puts other bytes under the name: the next look brings them.
        const QString other = m_one.filePath(QStringLiteral("muc_tep.bmp"));
        QFile otherFile(other);
        QVERIFY(otherFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = otherFile.readAll();
        {
            QSqlDatabase db = Server::open(m_database, QStringLiteral("room put"));
            {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("UPDATE dayhoc_tep SET noi_dung = ?, tong_kiem = ? WHERE ten = ?"));
                q.addBindValue(bytes);
                q.addBindValue(ServerFiles::checksumOf(bytes));
                q.addBindValue(diagram);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("room put"));
        lookAtTheLessonsDiagram(shown);
        QCOMPARE(shown, QImage(other));
        QFile brought(bare.filePath(diagram));
        QVERIFY(brought.open(QIODevice::ReadOnly));
        QCOMPARE(brought.readAll(), bytes);

        // The room's administrator brings the server's files back into a folder.
        QTemporaryDir back;
        ToolRun pull = tool({QStringLiteral("server"), QStringLiteral("pull"), QStringLiteral("--database"), m_database,
                             back.filePath(QStringLiteral("Database.mdb"))});
        QVERIFY2(pull.exitCode == 0, qPrintable(pull.output));
        QVERIFY(QFile::exists(back.filePath(QStringLiteral("Database.mdb"))));
        QVERIFY(QFile::exists(back.filePath(QStringLiteral("BangA4.rpt"))));
        QFile pulled(back.filePath(diagram));
        QVERIFY(pulled.open(QIODevice::ReadOnly));
        QCOMPARE(pulled.readAll(), bytes);

        // Put back as pushed, for the cases after this one.
        QFile original(m_one.filePath(diagram));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray originalBytes = original.readAll();
        QCOMPARE(onServer(QStringLiteral("UPDATE dayhoc_tep SET noi_dung = ?, tong_kiem = ? WHERE ten = ? RETURNING 1"),
                          {originalBytes, ServerFiles::checksumOf(originalBytes), diagram})
                     .toInt(),
                 1);
    }

    // The real program from the second folder, while one runs from the first:
    // each folder has its own lock, both start, and the second shows the run.
    void aSecondComputerShowsTheRunInItsGradeTable()
    {
        if (resultsOf(1001).isNull())
            QSKIP("needs the run the previous case records");
        ProgramProcess first(m_one.path());
        ProgramProcess second(m_two.path(), demoPractice + QStringLiteral("|10A1"));
        QTRY_VERIFY_WITH_TIMEOUT(first.seen().contains(QStringLiteral("main")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(second.seen().contains(QStringLiteral("done")), 60000);
        QVERIFY(first.running());
        QVERIFY(second.running());
        QCOMPARE(first.seen(), QStringList{"main"});
        QCOMPARE(second.seen(),
                 (QStringList{QStringLiteral("main"), QStringLiteral("grid\t1001\tNguyễn Văn An\t1\t2\t1"), QStringLiteral("done")}));
        for (const QTemporaryDir *folder : {&m_one, &m_two})
            QVERIFY(QFile::exists(folder->filePath(QStringLiteral("dayhoc.lock"))));

        // A second start in a folder whose program runs is still refused.
        ProgramProcess again(m_two.path());
        QVERIFY(again.process().waitForFinished(60000));
        QCOMPARE(again.process().exitCode(), 0);
        QCOMPARE(again.seen(), QStringList{QStringLiteral("box\tThông báo\t") + SingleInstance::refusalText()});
        QVERIFY(second.running());
    }

    // The administrator's tools run in a room computer's folder work on the
    // server its dayhoc.ini names, or on the one --database names, and find
    // the pictures in that folder.
    void theToolsInARoomFolderWorkOnItsServer_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("written"); // a line the file it writes holds; "" when it writes none
        const QString out = QStringLiteral("OUT");
        QTest::newRow("check") << QStringList{QStringLiteral("check")} << QString();
        QTest::newRow("grades export")
            << QStringList{QStringLiteral("grades"), QStringLiteral("export"), QStringLiteral("--subject"), demoPractice,
                           QStringLiteral("--class"), QStringLiteral("10A1"), out + QStringLiteral(".csv")}
            << QStringLiteral("1001,Nguyễn Văn An,1,2,1");
        QTest::newRow("grades export --database")
            << QStringList{QStringLiteral("grades"), QStringLiteral("export"), QStringLiteral("--subject"), demoPractice,
                           QStringLiteral("--class"), QStringLiteral("10A1"), QStringLiteral("--database"),
                           QStringLiteral("SERVER"), out + QStringLiteral(".csv")}
            << QStringLiteral("1001,Nguyễn Văn An,1,2,1");
        QTest::newRow("grades stats")
            << QStringList{QStringLiteral("grades"), QStringLiteral("stats"), QStringLiteral("--subject"), demoPractice,
                           QStringLiteral("--class"), QStringLiteral("10A1"), out + QStringLiteral(".csv")}
            << QString();
        QTest::newRow("students export")
            << QStringList{QStringLiteral("students"), QStringLiteral("export"), out + QStringLiteral(".csv")}
            << QStringLiteral("1001,Nguyễn Văn An,10A1");
        QTest::newRow("tests export")
            << QStringList{QStringLiteral("tests"), QStringLiteral("export"), QStringLiteral("--subject"),
                           QStringLiteral("Tin học cơ sở"), out + QStringLiteral(".xml")}
            << QString();
        QTest::newRow("export-web")
            << QStringList{QStringLiteral("export-web"), QStringLiteral("--subject"), QStringLiteral("Tin học cơ sở"),
                           out + QStringLiteral(".zip")}
            << QString();
    }

    void theToolsInARoomFolderWorkOnItsServer()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        if (resultsOf(1001).isNull())
            QSKIP("needs the run the first case records");
        QTemporaryDir outFolder;
        QString file;
        for (QString &arg : args) {
            if (arg == QLatin1String("SERVER"))
                arg = m_database;
            else if (arg.startsWith(QLatin1String("OUT.")))
                file = arg = outFolder.filePath(arg);
        }
        const ToolRun run = tool(args, m_two.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        if (!file.isEmpty())
            QVERIFY2(QFileInfo(file).size() > 0, qPrintable(run.output));
        if (!written.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY2(text.contains(written), qPrintable(text));
        }
    }

    // A computer started while the server is down says so and stays up; once
    // the server is back, choosing a mode reads the subjects: no restart.
    void aStartWhileTheServerIsDownSaysSoAndWorksOnceItIsBack()
    {
        QVERIFY2(m_server->stop(), qPrintable(m_server->error()));
        MessageScript messages;
        FrmMain *main = startFromFolderOne();
        QVERIFY(main);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(messages.last().text.startsWith(
                     QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu %1: máy chủ không trả lời hoặc không nhận "
                                    "kết nối.\n")
                         .arg(m_database)),
                 qPrintable(messages.last().text));
        QVERIFY2(!messages.last().text.contains(QLatin1String("Is the server running")), qPrintable(messages.last().text));
        QCOMPARE(main->List_Mon->count(), 0);

        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        main->Opt_Soanbai->click();
        main->Opt_HocTap->click();
        QCOMPARE(items(main->List_Mon), QStringList({QStringLiteral("Tin học cơ sở"), demoPractice}));
        QCOMPARE(messages.count(), 1);
    }

    // The server stops (every connection ended) while a student is in the
    // middle of a test: while the test is open, or while the score is shown
    // just before it is written. The student is told, in Vietnamese and
    // naming the server, that nothing was written; nothing is; the program
    // stays; and once the server is back the same window records the run.
    void theServerGoingAwayMidActionRecordsNothingAndTheWindowRecordsOnceItIsBack_data()
    {
        QTest::addColumn<int>("student");
        QTest::addColumn<bool>("atTheScore");
        QTest::newRow("while the test is open") << 1002 << false;
        QTest::newRow("between the score and its writing") << 1003 << true;
    }

    void theServerGoingAwayMidActionRecordsNothingAndTheWindowRecordsOnceItIsBack()
    {
        QFETCH(int, student);
        QFETCH(bool, atTheScore);
        QList<Messages::Message> shown;
        bool stopAtTheScore = atTheScore;
        Messages::setPresenter([&](const Messages::Message &m) {
            shown << m;
            if (stopAtTheScore && m.title == QStringLiteral("Kết quả tự kiểm tra")) {
                stopAtTheScore = false;
                if (!m_server->stop())
                    qWarning() << m_server->error();
            }
            return m.buttons == Messages::Buttons::Ok ? Messages::Answer::Ok : Messages::Answer::Yes;
        });
        const auto restore = qScopeGuard([] { Messages::setPresenter({}); });
        FrmMain *main = startFromFolderOne();
        QVERIFY(main);
        MDISoanBai *workspace = openTheFrame(main, student);
        QVERIFY(workspace);
        Frm_ChonDung1n *test = startTheTest(workspace);
        QVERIFY(test);
        QVERIFY(shown.isEmpty());

        if (!atTheScore)
            QVERIFY2(m_server->stop(), qPrintable(m_server->error()));
        answer(test, QStringLiteral("2"));
        QVERIFY(!m_server->isRunning());
        // The score is the run's, not a word that it was kept; then the box
        // that says it was not.
        QCOMPARE(shown.size(), qsizetype(atTheScore ? 3 : 2));
        QCOMPARE(shown.first().text, confirmation);
        if (atTheScore)
            QCOMPARE(shown.at(1).text, QStringLiteral("Điểm thi của bạn là:   2"));
        const Messages::Message &box = shown.last();
        QCOMPARE(box.title, QStringLiteral("Thông báo lỗi"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Mất kết nối với máy chủ cơ sở dữ liệu %1; việc đang làm chưa "
                                                    "được ghi. Hãy kiểm tra mạng và máy chủ rồi thử lại.\n")
                                         .arg(m_database)),
                 qPrintable(box.text));
        QVERIFY2(!box.text.contains(QLatin1String("the connection")) && !box.text.contains(QLatin1String("no connection")),
                 qPrintable(box.text));
        QVERIFY(Windows::find<MDISoanBai>() == workspace && workspace->isVisible());

        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QVERIFY(resultsOf(student).isNull());
        shown.clear();
        test = startTheTest(workspace);
        QVERIFY(test);
        answer(test, QStringLiteral("2"));
        QCOMPARE(shown.size(), qsizetype(2));
        QCOMPARE(shown.last().text, QStringLiteral("Điểm thi của bạn là:   2"));
        QCOMPARE(resultsOf(student), QVariant(QStringLiteral("1_2_1")));
    }

    // A room computer keeps its day's copies of the server as a file's: the
    // hidden new files of copies cut short (a computer switched off mid-copy)
    // go when the day's copy is made, and nothing else there.
    void aRoomComputersCopyClearsCopiesCutShort()
    {
        QTemporaryDir folder;
        writeIni(folder.path(), m_database);
        const QDir backup(QDir(folder.path()).filePath(QStringLiteral("backup")));
        QVERIFY(QDir().mkpath(backup.path()));
        const QStringList kept{QStringLiteral(".something"), QStringLiteral("Database-2027-01-03.mdb"),
                               QStringLiteral(".Database-2027-01-02.mdb.a1b2c3.bak")};
        for (const QString &name : kept + QStringList{QStringLiteral(".Database-2027-01-02.mdb.a1b2c3")}) {
            QFile f(backup.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("left") == 4);
        }
        QVERIFY(QDir::setCurrent(folder.path()));
        MessageScript messages;
        BeginDatabaseCheck(m_database, QDate::currentDate());
        EndDatabaseCheck();
        QCOMPARE(messages.count(), 0);
        QStringList expected = kept + QStringList{QFileInfo(daysCopy(folder.path())).fileName()};
        expected.sort();
        QStringList left = inBackup(folder.path());
        left.sort();
        QCOMPARE(left, expected);
        QCOMPARE(rowsInFile(daysCopy(folder.path())), rowsOnServer());
    }

    // A room computer's first start of the day shows its main window while the
    // day's copy of the server waits for a table another session holds; the
    // copy is made, whole, once the table is free, and nothing is said.
    void aRoomComputerShowsItsWindowWhileTheDaysCopyWaits()
    {
        QTemporaryDir folder;
        writeIni(folder.path(), m_database);
        TableHeld held(m_database, QStringLiteral("Ghep_doi_45"));
        QVERIFY(held.held());
        ProgramProcess program(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(program.seen().contains(QStringLiteral("main")), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(waitingForALock(), 1, 30000);
        QVERIFY(!QFile::exists(daysCopy(folder.path())));

        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(daysCopy(folder.path())), 30000);
        QString check;
        int version = 0;
        QCOMPARE(rowsInFile(daysCopy(folder.path()), &check, &version), rowsOnServer());
        QCOMPARE(check, QStringLiteral("ok"));
        QCOMPARE(version, Database::currentVersion());
        QCOMPARE(inBackup(folder.path()), QStringList{QFileInfo(daysCopy(folder.path())).fileName()});
        QVERIFY(program.running());
        QCOMPARE(program.seen(), QStringList{QStringLiteral("main")});
    }

    // Closed while the day's copy still waits, the program ends at once and
    // leaves no copy of the day, nor a part of one: the next start makes it.
    void aRoomComputerClosedWhileTheDaysCopyWaitsLeavesNoCopy()
    {
        QTemporaryDir folder;
        writeIni(folder.path(), m_database);
        {
            TableHeld held(m_database, QStringLiteral("Ghep_doi_45"));
            QVERIFY(held.held());
            const QString exitNow = QDir(folder.path()).filePath(QStringLiteral("exit-now"));
            ProgramProcess program(folder.path(), {}, exitNow);
            QTRY_VERIFY_WITH_TIMEOUT(program.seen().contains(QStringLiteral("main")), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(waitingForALock(), 1, 30000);
            QVERIFY(!inBackup(folder.path()).isEmpty()); // the copy's new file, hidden, under way
            QVERIFY(QFile(exitNow).open(QIODevice::WriteOnly));
            QVERIFY(program.process().waitForFinished(60000));
            QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.process().exitCode(), 0);
            QCOMPARE(program.seen(), QStringList{QStringLiteral("main")});
            // Stopped, not left to the process's end: nothing of it is left on the server either.
            QCOMPARE(inBackup(folder.path()), QStringList());
            QTRY_COMPARE_WITH_TIMEOUT(waitingForALock(), 0, 10000);
        }
        QVERIFY(QDir::setCurrent(folder.path()));
        MessageScript messages;
        BeginDatabaseCheck(m_database, QDate::currentDate());
        EndDatabaseCheck();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(rowsInFile(daysCopy(folder.path())), rowsOnServer());
    }

    // The copy is one moment of the server: a write made while it waits goes
    // through at once, and is not in it, though the copy reads its table after.
    void aWriteGoesOnWhileTheDaysCopyWaitsAndStaysOutOfIt()
    {
        QTemporaryDir folder;
        writeIni(folder.path(), m_database);
        const QMap<QString, qint64> before = rowsOnServer();
        MessageScript messages;
        {
            TableHeld held(m_database, QStringLiteral("Ghep_doi_45"));
            QVERIFY(held.held());
            StartProgram(folder.path());
            auto *main = qobject_cast<FrmMain *>(Windows::find(QStringLiteral("FrmMain")));
            QVERIFY(main && main->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(waitingForALock(), 1, 30000);
            const QString list = QStringLiteral("Mã học sinh,Tên học sinh,Lớp\n909001,Trần Thị Bình,12C9\n");
            QCOMPARE(ClassListFile::import(m_database, Csv::onePiece(list)).added, 1);
            QVERIFY(!QFile::exists(daysCopy(folder.path())));
        }
        EndDatabaseCheck();
        const auto forget = qScopeGuard([this] { onServer(QStringLiteral("DELETE FROM Hoc_sinh WHERE Ma_hoc_sinh = 909001")); });
        QCOMPARE(messages.count(), 0);
        QCOMPARE(rowsInFile(daysCopy(folder.path())), before);
        QCOMPARE(rowsOnServer().value(QStringLiteral("Hoc_sinh")), before.value(QStringLiteral("Hoc_sinh")) + 1);
    }

    // A day's copy that cannot be made is said once it ends, in the words a
    // copy that failed has always had, the main window up meanwhile; it leaves
    // nothing in backup/.
    void aDaysCopyThatFailsSaysSoWhenItEnds_data()
    {
        QTest::addColumn<bool>("backupIsAFile");
        QTest::addColumn<QString>("dropped"); // a table gone from the server, on a database of its own
        QTest::newRow("the backup folder cannot be made") << true << QString();
        QTest::newRow("a table the copy reads is gone") << false << QStringLiteral("TT_Nguoc");
    }

    void aDaysCopyThatFailsSaysSoWhenItEnds()
    {
        QFETCH(bool, backupIsAFile);
        QFETCH(QString, dropped);
        QTemporaryDir folder;
        QString server = m_database;
        if (!dropped.isEmpty()) {
            server = m_server->createDatabase();
            const ToolRun init = tool({QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"), server});
            QVERIFY2(init.exitCode == 0, qPrintable(init.output));
            {
                QSqlDatabase db = Server::open(server, QStringLiteral("spoiler"));
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE %1").arg(dropped)));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("spoiler"));
        }
        writeIni(folder.path(), server);
        const QString backup = QDir(QDir(folder.path()).canonicalPath()).filePath(QStringLiteral("backup"));
        if (backupIsAFile) {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MessageScript messages;
        StartProgram(folder.path());
        auto *main = qobject_cast<FrmMain *>(Windows::find(QStringLiteral("FrmMain")));
        QVERIFY(main && main->isVisible());
        QCOMPARE(messages.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, 30000);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        const QString fault = backupIsAFile ? QStringLiteral("Không tạo được thư mục '%1'").arg(backup)
                                            : QStringLiteral("Không tìm thấy bảng %1 trên máy chủ %2").arg(dropped.toLower(), server);
        QCOMPARE(messages.last().text, QStringLiteral("Không sao lưu được cơ sở dữ liệu hôm nay:\n%1").arg(fault));
        QCOMPARE(EndDatabaseCheck(), std::nullopt); // said once
        QCOMPARE(messages.count(), 1);
        if (!backupIsAFile)
            QCOMPARE(inBackup(folder.path()), QStringList());
    }
};

QTEST_MAIN(TestServerRoom)
#include "tst_serverroom.moc"
