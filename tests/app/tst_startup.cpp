#include "AppState.h"
#include "Backup.h"
#include "Database.h"
#include "FrmLogo.h"
#include "ProgramProcess.h"
#include "RegisterBrowserWindows.h"
#include "Startup.h"
#include "StartupChecks.h"
#include "TestSupport.h"
#include "Transaction.h"
#include "AppError.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <stop_token>

namespace {

// Keeps the order of the rows, so a comparison with the result checks the sorting as well as the
// content.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A subject, and students' requests enough to fill pages well past the schema.
void fillWithRequests(TempDatabase &db)
{
    db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
    for (int code = 1; code <= 300; ++code)
        db.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (?, 1, ?)"), {code, QString(300, QLatin1Char('x'))});
    Database::closeAll();
}

// Pages in the middle of the file overwritten.
void damageTheMiddle(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write(QByteArray(4 * 4096, '\x5a'));
}

// The damage falls among the students' requests, past the schema: the subject
// list still reads, and only a check of every page finds it.
void damageAmongTheRequests(TempDatabase &db)
{
    fillWithRequests(db);
    damageTheMiddle(db.path());
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the tests, so the windows are registered before the first
    // start looks for them.
    void initTestCase() { RegisterBrowserWindows(); }

    void cleanup()
    {
        {
            // A check still running when the test's folder went says so: not this test's word.
            const MessageScript afterTheTest;
            EndDatabaseCheck();
        }
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }

    void startsInItsOwnFolderFromAnywhere()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        db.insert(QStringLiteral("Mon"), {2, QStringLiteral("Thực hành"), QVariant(), false});
        // The test's connection is closed so that the start has to open the file itself.
        Database::closeAll();
        // From the root folder a relative "Database.mdb" would not be found, so the start succeeds
        // only if it moves to its own folder first.
        QDir::setCurrent(QStringLiteral("/"));
        // Has to exist before the start, since it counts the messages shown while it is in place.
        MessageScript script;

        StartProgram(db.folder());

        QCOMPARE(QDir::currentPath(), QDir(db.folder()).absolutePath());
        QCOMPARE(AppState.AppPath, QDir::toNativeSeparators(db.folder()));
        QCOMPARE(AppState.DatabaseName, QStringLiteral("Database.mdb"));
        QCOMPARE(script.count(), 0);
        QWidget *main = Windows::find(QStringLiteral("FrmMain"));
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("Dạy học chương trình hoá"));
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        // The two rows differ in their last column, true and false, yet both must be listed, and
        // in this order.
        QCOMPARE(items(main->findChild<QListWidget *>(QStringLiteral("List_Mon"))),
                 QStringList({"Tin học cơ sở", "Thực hành"}));
        // A wait cursor set during the start must have been taken off again.
        QVERIFY(!QApplication::overrideCursor());

        // Every window shows the program's icon.
        QVERIFY(!main->windowIcon().pixmap(32).isNull());
        QVERIFY(!Windows::find<FrmLogo>()->windowIcon().pixmap(32).isNull());

        // The splash stays until the main window is first active, and is gone for good.
        QVERIFY(Windows::find<FrmLogo>());
        QApplication::setActiveWindow(main);
        // Runs the event loop while it waits, because the splash may go only after the activation
        // has been handled.
        QTRY_VERIFY(!Windows::find<FrmLogo>());
    }

    void opensTheBundledDemo()
    {
        // A copy of the program folder the build laid out, so the test never
        // touches the real one.
        QTemporaryDir folder;
        const QDir program(QStringLiteral(DAYHOC_PROGRAM_DIR));
        for (const QString &file : program.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.bmp")}, QDir::Files))
            QVERIFY(QFile::copy(program.filePath(file), QDir(folder.path()).filePath(file)));
        // With a wrong or empty program folder the loop above would copy nothing and pass, so one
        // expected file is checked by name.
        QVERIFY(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Sodolieu.bmp"))));
        QDir::setCurrent(QStringLiteral("/"));
        MessageScript script;

        StartProgram(folder.path());

        QCOMPARE(script.count(), 0);
        QCOMPARE(items(Windows::find(QStringLiteral("FrmMain"))->findChild<QListWidget *>(QStringLiteral("List_Mon"))),
                 QStringList({"Tin học cơ sở", "Thực hành soạn thảo văn bản"}));
    }

    void missingDatabaseShowsTheErrorBoxAndCreatesNothing()
    {
        // The folder stays empty: there is no database for the start to find.
        QTemporaryDir folder;
        QDir::setCurrent(QStringLiteral("/"));
        MessageScript script;

        StartProgram(folder.path());

        QWidget *main = Windows::find(QStringLiteral("FrmMain"));
        QVERIFY(main && main->isVisible());
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.shown.first().title, QStringLiteral("Thông báo lỗi"));
        // Only the first line of the message has to name the file; section 0 to 0 cuts the text at
        // the first line break.
        QVERIFY(script.shown.first().text.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("Database.mdb")));
        // SQLite normally creates a missing file when it opens one, so a folder still without
        // files, hidden ones included, shows that the start did not let it.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void firstStartOfTheDayKeepsACopy()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        Database::closeAll();
        MessageScript script;

        StartProgram(db.folder());
        EndDatabaseCheck(); // the check beside the main window has ended

        QCOMPARE(script.count(), 0);
        const QList<Backup::Generation> copies = Backup::list(db.path());
        QCOMPARE(copies.size(), qsizetype(1));
        QCOMPARE(copies.first().day, QDate::currentDate());
    }

    void damagedFileOpensReadOnlyWithAWord()
    {
        TempDatabase db;
        damageAmongTheRequests(db);
        MessageScript script;

        StartProgram(db.folder());
        EndDatabaseCheck(); // the check beside the main window has ended

        QCOMPARE(script.count(), 1);
        QCOMPARE(script.shown.first().title, QStringLiteral("Thông báo"));
        QCOMPARE(script.shown.first().text,
                 QStringLiteral("Tệp cơ sở dữ liệu Database.mdb bị hỏng.\n"
                                "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n"
                                "Hãy nhờ người quản trị lấy lại một bản sao lưu trong thư mục backup "
                                "(dayhoc-tool restore) hoặc kiểm tra tệp (dayhoc-tool check)."));
        QVERIFY(Database::isReadOnly(db.path()));
        QCOMPARE(items(Windows::find(QStringLiteral("FrmMain"))->findChild<QListWidget *>(QStringLiteral("List_Mon"))),
                 QStringList({"Tin học cơ sở"}));
        QVERIFY(Backup::list(db.path()).isEmpty()); // a damaged copy never replaces a good one
        Database::setReadOnly(db.path(), false);
    }

    // Every page is checked beside the open main window: a write begun meanwhile
    // waits for the verdict, and finds a damaged file read-only.
    void aWriteWaitsForTheCheckBesideTheWindow()
    {
        TempDatabase db;
        damageAmongTheRequests(db);
        MessageScript script;

        StartProgram(db.folder());
        QVERIFY(Windows::find(QStringLiteral("FrmMain"))->isVisible());
        const auto addSubject = [&] {
            Transaction write(db.path());
            QSqlQuery q(write.connection());
            if (!q.exec(QStringLiteral("INSERT INTO Mon VALUES (2, 'Thực hành', NULL, 0)")))
                Database::raise(q.lastError(), q.lastQuery());
            write.commit();
        };
        QVERIFY_THROWS_EXCEPTION(AppError, addSubject());
        QVERIFY(Database::isReadOnly(db.path()));
        EndDatabaseCheck();

        QCOMPARE(script.count(), 1);
        QCOMPARE(script.shown.first().text, DamagedDatabaseText(QStringLiteral("Database.mdb")));
        QVERIFY(Backup::list(db.path()).isEmpty());
        Database::setReadOnly(db.path(), false);
    }

    // The day's copy was checked when it was made: a later start that day reads
    // only its header and tables, and keeps it.
    void theDaysCopyIsNotCheckedAgain()
    {
        TempDatabase db;
        fillWithRequests(db);
        const QString copy = Backup::dailyCopy(db.path(), QDate::currentDate());
        QVERIFY(!copy.isEmpty());
        damageTheMiddle(copy);
        const QByteArray marked = [&] {
            QFile f(copy);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        MessageScript script;

        StartProgram(db.folder());
        EndDatabaseCheck();

        QCOMPARE(script.count(), 0);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), marked);
    }

    void aHotJournalIsRolledBackAndTheListsShow()
    {
        QTemporaryDir folder;
        CopyHotJournalDatabase(folder.path());
        MessageScript script;

        StartProgram(folder.path());
        EndDatabaseCheck(); // the check beside the main window has ended

        QCOMPARE(script.count(), 0);
        QVERIFY(!Database::isReadOnly(folder.filePath(QStringLiteral("Database.mdb"))));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Database.mdb-journal"))));
        QCOMPARE(items(Windows::find(QStringLiteral("FrmMain"))->findChild<QListWidget *>(QStringLiteral("List_Mon"))),
                 QStringList({"Tin học cơ sở", "Thực hành soạn thảo văn bản"}));
        QCOMPARE(Backup::list(folder.filePath(QStringLiteral("Database.mdb"))).size(), qsizetype(1));
    }

    void anEmptyFileIsDamageAndNeverTheDaysCopy()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        Database::closeAll();
        StartProgram(db.folder());
        EndDatabaseCheck(); // the check beside the main window has ended
        Windows::closeAll();
        Database::closeAll();
        const QList<Backup::Generation> good = Backup::list(db.path());
        QCOMPARE(good.size(), qsizetype(1));
        {
            QFile f(db.path());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        // Seven starts on the empty file, one a day: each says the file is
        // damaged, none makes a copy, the good copy stays.
        for (int day = 1; day <= 7; ++day) {
            MessageScript script;
            CheckDatabaseAtStart(QStringLiteral("Database.mdb"), QDate::currentDate().addDays(day));
            QCOMPARE(script.count(), 1);
            QCOMPARE(script.shown.first().text, DamagedDatabaseText(QStringLiteral("Database.mdb")));
            QVERIFY(Database::isReadOnly(db.path()));
            Database::setReadOnly(db.path(), false);
        }
        const QList<Backup::Generation> after = Backup::list(db.path());
        QCOMPARE(after.size(), qsizetype(1));
        QCOMPARE(after.first().path, good.first().path);
    }

    void aReadOnlyFileSaysSoAndShowsItsLists()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        Database::closeAll();
        // Only read permission is left, so the content is good and just the writing is barred.
        QVERIFY(QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        MessageScript script;

        StartProgram(db.folder());

        QCOMPARE(script.count(), 1);
        QCOMPARE(script.shown.first().title, QStringLiteral("Thông báo"));
        QCOMPARE(script.shown.first().text,
                 QStringLiteral("Tệp cơ sở dữ liệu Database.mdb chỉ cho phép đọc.\n"
                                "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n"
                                "Muốn ghi, hãy nhờ người quản trị cho phép ghi vào tệp và thư mục của nó."));
        QVERIFY(Database::isReadOnly(db.path()));
        QCOMPARE(items(Windows::find(QStringLiteral("FrmMain"))->findChild<QListWidget *>(QStringLiteral("List_Mon"))),
                 QStringList({"Tin học cơ sở"}));
        Database::setReadOnly(db.path(), false);
        QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // A read-only file a crash left with its journal: one box, saying that it
    // cannot be read until the write is undone and why, never "damaged" and
    // never that lessons can be read; nothing touched.
    void aReadOnlyHotJournalIsAWriteCutShortNotDamage()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        for (const QString &name : {path, path + QStringLiteral("-journal")})
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        MessageScript script;

        StartProgram(folder.path());

        QCOMPARE(script.count(), 1);
        QVERIFY2(script.shown.first().text.startsWith(
                     QStringLiteral("Không đọc được: tệp cơ sở dữ liệu còn dở một lần ghi bị ngắt, chỉ hoàn tác được "
                                    "lần ghi đó khi ghi được vào tệp và thư mục của nó\n")),
                 qPrintable(script.shown.first().text));
        QVERIFY(!script.shown.first().text.contains(QStringLiteral("học được")));
        QVERIFY(Database::isReadOnly(path));
        QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(Backup::list(path).isEmpty());
        Database::setReadOnly(path, false);
    }

    // A file another program holds in a write is busy, not damaged: it stays
    // writable, and the teacher is told to try again, not to restore a backup.
    void busyFileIsNotCalledDamaged()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        Database::closeAll();
        MessageScript script;
        {
            // The lock lasts for the whole start and is released at the end of the block, before
            // the checks below.
            OtherProgramLock other(db.path(), QStringLiteral("BEGIN EXCLUSIVE"));
            StartProgram(db.folder());
        }
        // Reading the lists may add messages of its own while the lock holds, so only the first
        // one is fixed.
        QVERIFY(script.count() >= 1);
        QCOMPARE(script.shown.first().text,
                 QStringLiteral("Tệp cơ sở dữ liệu Database.mdb đang bị chương trình khác khoá.\n"
                                "Hãy đợi chương trình đó ghi xong (hoặc đóng nó) rồi thử lại."));
        QVERIFY(!Database::isReadOnly(db.path()));
        QVERIFY(Backup::list(db.path()).isEmpty());
    }

    void closeBoxIsRefusedAndExitEndsTheProgram()
    {
        TempDatabase db;
        Database::closeAll();
        MessageScript script;
        StartProgram(db.folder());
        QWidget *main = Windows::find(QStringLiteral("FrmMain"));
        // close() returns false when the window ignores the close event.
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());

        auto *exit = main->findChild<QToolButton *>(QStringLiteral("SSC_Exit"));
        QVERIFY(exit);
        // Queued, because an exit requested before exec() is running would have no effect; the
        // click arrives once the loop turns.
        QTimer::singleShot(0, exit, &QToolButton::click);
        // Ends the loop with 1, so running into the time limit fails the comparison with 0 below.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); }); // never hang the suite
        QCOMPARE(QApplication::exec(), 0);
        // Every window went at once with the exit.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // The program closes while the check beside the window runs: once the stop
    // is asked, the file is not called damaged and no copy is begun.
    void aCheckStoppedAtCloseSaysNothingAndMakesNoCopy_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a whole file") << false;
        QTest::newRow("a file damaged past its schema") << true;
    }

    void aCheckStoppedAtCloseSaysNothingAndMakesNoCopy()
    {
        QFETCH(bool, damaged);
        TempDatabase db;
        if (damaged)
            damageAmongTheRequests(db);
        else
            db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Tin học cơ sở"), QVariant(), true});
        Database::closeAll();
        std::stop_source stop;
        stop.request_stop();
        const BesideOutcome outcome = CheckAndCopy(db.path(), QDate::currentDate(), stop.get_token());
        QCOMPARE(outcome.damaged, false);
        QCOMPARE(outcome.copyFault, QString());
        QVERIFY(!QFileInfo::exists(QDir(db.folder()).filePath(QStringLiteral("backup"))));
        // Not stopped, the same check tells damage, or makes the copy.
        const BesideOutcome unstopped = CheckAndCopy(db.path(), QDate::currentDate(), std::stop_source().get_token());
        QCOMPARE(unstopped.damaged, damaged);
        QCOMPARE(unstopped.copyFault, QString());
        QCOMPARE(Backup::list(db.path()).size(), qsizetype(damaged ? 0 : 1));
    }

    // The real program, closed while the day's copy of its file runs (the copy
    // made to wait for the file, as behind another program's write), ends at
    // once with its code, and leaves no copy of the day nor its new file; the
    // next start makes the copy.
    void theProgramClosedWhileTheDaysCopyRunsLeavesNothing()
    {
        QTemporaryDir folder;
        const QDir program(QStringLiteral(DAYHOC_PROGRAM_DIR));
        for (const QString &file : program.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.bmp")}, QDir::Files))
            QVERIFY(QFile::copy(program.filePath(file), QDir(folder.path()).filePath(file)));
        const QDir backup(QDir(folder.path()).filePath(QStringLiteral("backup")));
        // A copy cut short by a process killed on an earlier day.
        QVERIFY(QDir().mkpath(backup.path()));
        const QString cutShort = backup.filePath(QStringLiteral(".Database-2027-01-01.mdb.c0ffee"));
        QFile leftover(cutShort);
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write(QByteArray(8192, 'z')) == 8192);
        leftover.close();
        const auto inBackup = [&] { return backup.entryList(QDir::Files | QDir::Hidden | QDir::System); };
        {
            const QString exitNow = QDir(folder.path()).filePath(QStringLiteral("exit-now"));
            ProgramProcess running(folder.path(), {}, exitNow, true);
            QTRY_VERIFY_WITH_TIMEOUT(running.seen().contains(QStringLiteral("main")), 60000);
            // The copy's own new file, under way; the one cut short has gone.
            QTRY_VERIFY_WITH_TIMEOUT(!inBackup().isEmpty() && !inBackup().contains(QFileInfo(cutShort).fileName()), 30000);
            const QStringList underWay = inBackup();
            QCOMPARE(underWay.size(), qsizetype(1));
            QVERIFY2(underWay.first().startsWith(QStringLiteral(".Database-%1.mdb.").arg(QDate::currentDate().toString(Qt::ISODate))),
                     qPrintable(underWay.first()));
            QVERIFY(QFile(exitNow).open(QIODevice::WriteOnly));
            QVERIFY(running.process().waitForFinished(60000));
            QCOMPARE(running.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(running.process().exitCode(), 0);
            QCOMPARE(running.seen(), QStringList{QStringLiteral("main")});
            QCOMPARE(inBackup(), QStringList());
        }
        MessageScript script;
        StartProgram(folder.path());
        EndDatabaseCheck();
        QCOMPARE(script.count(), 0);
        const QList<Backup::Generation> copies = Backup::list(QDir(folder.path()).filePath(QStringLiteral("Database.mdb")));
        QCOMPARE(copies.size(), qsizetype(1));
        QCOMPARE(copies.first().day, QDate::currentDate());
        QCOMPARE(inBackup(), QStringList{QFileInfo(copies.first().path).fileName()});
    }
};

// Supplies main() with a QApplication. The class is declared in this .cpp file, so its moc output
// has to be included here as well.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
