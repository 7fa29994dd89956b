// The administrator's commands `dayhoc-tool check` and `dayhoc-tool restore`,
// run as a script would run them.
#include "Backup.h"
#include "Database.h"
#include "DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// The result of one finished run. The code starts at -1, a value none of these tests expects, so a
// Run that was never filled in fails its comparison.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Starts the tool with these arguments, gives it the input as its whole standard input and waits
// up to 30 seconds for it to end. Both outputs are read as UTF-8, since some messages compared
// here are Vietnamese.
Run tool(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    p.write(input);
    // Ends the tool's standard input once the written bytes are through. A command that asks a
    // question and got no answer then reads end of file instead of waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own database, so none depends on what an earlier one
// left. The exit codes expected are 0 for success, 1 for a fault found or a command refused or
// declined, and 2 where the file could not be checked or the copy asked for is not in the list.
class TestAdminTools : public QObject {
    Q_OBJECT

private slots:
    // Each row but the first plants one fault in the small consistent database that the test
    // builds; the row gives the exit code and a part of the report that must appear.
    void checkReportsWhatIsWrong_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("whole") << QString() << 0 << QStringLiteral("whole; schema, columns and codes consistent");
        // The section names chapter 7 of subject 1, while the sample holds only chapter 1.
        QTest::newRow("orphan section") << QStringLiteral("INSERT INTO Muc VALUES (1, 7, 70, 'x', NULL, NULL)") << 1
                                        << QStringLiteral("sections of a missing chapter: 1");
        QTest::newRow("orphan chapter") << QStringLiteral("INSERT INTO Chuong_bai VALUES (9, 9, 'x', NULL, NULL)") << 1
                                        << QStringLiteral("chapters or lessons of a missing subject: 1");
        // The key is subject 1, chapter 5, section 0. With 0 as the section the report speaks of a
        // missing lesson, and the sample has no chapter row 5.
        QTest::newRow("orphan frame of a lesson")
            << QStringLiteral("INSERT INTO Noi_dung VALUES (1, 5, 0, 1, 'x', NULL, NULL, 0, 1)") << 1
            << QStringLiteral("frames of a missing lesson: 1");
        // The first four values are the key of the frame: 1, 1, 1, 9. Subject, chapter and section
        // exist, but the only frame there has code 1, so just the last step of the chain is
        // broken.
        QTest::newRow("orphan test")
            << QStringLiteral("INSERT INTO Chon_dung_135 VALUES (1, 1, 1, 9, 1, NULL, NULL, NULL, 1, 1, -1)") << 1
            << QStringLiteral("choose-correct tests of a missing frame: 1");
        QTest::newRow("orphan results") << QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (1, 4, NULL, '1_10_1')") << 1
                                        << QStringLiteral("results of a missing subject: 1");
        // Two rows now share code 1, and the report counts the code once: it gives the number of
        // codes repeated, not the number of rows.
        QTest::newRow("duplicate subject code") << QStringLiteral("INSERT INTO Mon VALUES (1, 'y', NULL, -1, NULL, NULL, NULL)")
                                                << 1 << QStringLiteral("subject codes used twice: 1");
        // An extra column counts as a fault even at the end of the table. The report lists the
        // columns found, in their order.
        QTest::newRow("column order") << QStringLiteral("ALTER TABLE TT_Nguoc ADD COLUMN Ghi_chu TEXT") << 1
                                      << QStringLiteral("table TT_Nguoc has the columns Ma_mon, Ma_hoc_sinh, Yeu_cau, Ghi_chu");
        QTest::newRow("missing table") << QStringLiteral("DROP TABLE Diem_TG") << 1
                                       << QStringLiteral("table Diem_TG is missing");
        // The expected text takes the version from the program, so it follows a schema change. The
        // planted 7 has to differ from that version for the row to mean anything.
        QTest::newRow("schema version") << QStringLiteral("PRAGMA user_version = 7") << 1
                                        << QStringLiteral("schema version 7, this program writes version %1").arg(Database::currentVersion());
    }

    // Builds one subject, chapter, section and frame, all with code 1 and each pointing at the one
    // above, then adds the planted fault and runs check on the file.
    void checkReportsWhatIsWrong()
    {
        QFETCH(QString, plant);
        QFETCH(int, code);
        QFETCH(QString, line);
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (1, 'Tin', NULL, -1, NULL, NULL, NULL)"));
        db.exec(QStringLiteral("INSERT INTO Chuong_bai VALUES (1, 1, 'C', NULL, NULL)"));
        db.exec(QStringLiteral("INSERT INTO Muc VALUES (1, 1, 1, 'M', NULL, NULL)"));
        db.exec(QStringLiteral("INSERT INTO Noi_dung VALUES (1, 1, 1, 1, 'L', NULL, NULL, 5, 1)"));
        if (!plant.isEmpty())
            db.exec(plant);
        // The tool is another process, so the connections of this one are closed first and cannot
        // stand in its way.
        Database::closeAll();
        const Run run = tool({QStringLiteral("check"), db.path()});
        QCOMPARE(run.code, code);
        QVERIFY2(run.out.contains(line), qPrintable(run.out));
    }

    void checkFindsDamageAndAMissingFile()
    {
        DatabaseFile db;
        // 400 rows of 300 characters make at least 120,000 bytes. The 16,384 bytes written from
        // the middle therefore land inside the file, far from its header, and do not lengthen it.
        for (int i = 0; i < 400; ++i)
            db.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (1, ?, ?)"), {i, QString(300, QLatin1Char('x'))});
        Database::closeAll();
        QFile f(db.path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(4 * 4096, '\x5a'));
        f.close();
        // The path goes in after --database here and as a plain argument further down, so both
        // ways of naming the file are covered.
        const Run damaged = tool({QStringLiteral("check"), QStringLiteral("--database"), db.path()});
        QCOMPARE(damaged.code, 1);
        QVERIFY2(damaged.out.contains(QLatin1String("damaged: ")), qPrintable(damaged.out));

        // A missing file ends with 2 and a message on the error output, where damage ends with 1
        // and a report on the standard output. A script can tell the two apart by the code.
        const Run missing = tool({QStringLiteral("check"), db.folder() + QStringLiteral("/none.mdb")});
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.contains(QLatin1String("no such file")));
    }

    // A file another program holds in a write is busy: not checked, not damaged.
    void checkSaysLockedNotDamaged()
    {
        DatabaseFile db;
        // Declared outside the block so that the result outlives the lock: the comparisons come
        // after the other connection has let go.
        Run run;
        {
            // An exclusive SQLite transaction keeps other connections even from reading, so the
            // tool cannot look at the content at all.
            OtherProgramLock other(db.path(), QStringLiteral("BEGIN EXCLUSIVE"));
            run = tool({QStringLiteral("check"), db.path()});
        }
        QCOMPARE(run.code, 2);
        // The whole output is compared, not a part of it, so no word about damage can stand beside
        // this line.
        QCOMPARE(run.out, db.path() + QStringLiteral(": locked by another program, try again\n"));
    }

    // A read-only file a crash left with its journal: a write cut short, not
    // damage; check says so, leaves both files as they are, and exits 2.
    void checkSaysAReadOnlyHotJournalIsAWriteCutShort()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        const QString journal = path + QStringLiteral("-journal");
        // Both files lose their write permission but the folder keeps its own. The journal can
        // then be seen and read, yet the database cannot be rolled back.
        for (const QString &name : {path, journal})
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const Run run = tool({QStringLiteral("check"), path});
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, path + QStringLiteral(": not checked: a write cut short by a crash is left in "
                                                "Database.mdb-journal; it is undone only where the file and its "
                                                "folder can be written (allow writing, or copy both files to such "
                                                "a folder), then check again\n"));
        // The journal holds the only means of undoing the half-finished write. Had check removed
        // it, the database would stay as the crash left it.
        QVERIFY(QFile::exists(journal));
        // Only the database becomes writable again. Deleting the journal depends on the
        // permissions of its folder, not on its own, so the rollback can be finished and the
        // journal removed.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const Run writable = tool({QStringLiteral("check"), path});
        QCOMPARE(writable.code, 0);
        QVERIFY(!QFile::exists(journal));
    }

    // While the program runs on a folder, the tools that write refuse to touch
    // its file: nothing is written.
    void writingToolsRespectTheProgramsLock_data()
    {
        // In the rows "@" stands for the path of the test's database and "#" for a file New.mdb in
        // the same folder. The real paths are known only once the test has made its folder.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("copy") << QStringList{"copy", "@", "@", "--subject", "Tin"};
        QTest::newRow("merge-results") << QStringList{"merge-results", "@", "@", "--subject", "Tin"};
        QTest::newRow("students import") << QStringList{"students", "--database", "@", "import", "lop.csv"};
        QTest::newRow("reset-password") << QStringList{"reset-password", "@"};
        // The target does not exist yet, so the lock has to guard the folder and not just the file
        // already in it.
        QTest::newRow("import-mdb") << QStringList{"import-mdb", "old.mdb", "#"};
        QTest::newRow("tests import") << QStringList{"tests", "import", "--subject", "Tin", "--frame", "Liều", "--database", "@",
                                                     "bank.txt"};
        // Here --database names the server and "@" the local file. The run must still end with the
        // message about the running program, not with one about the connection.
        QTest::newRow("server pull") << QStringList{"server", "pull", "@", "--database", "postgresql:///dayhoc-none",
                                                    "--replace"};
    }

    // Takes the lock as the running program would, runs the command and compares the database byte
    // for byte with its content before.
    void writingToolsRespectTheProgramsLock()
    {
        QFETCH(QStringList, args);
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (1, 'Tin', NULL, -1, NULL, NULL, NULL)"));
        Database::closeAll();
        // The loop changes the fetched copy of the arguments in place; the same list serves again
        // for the second run at the end.
        for (QString &a : args) {
            if (a == QLatin1String("@"))
                a = db.path();
            else if (a == QLatin1String("#"))
                a = db.folder() + QStringLiteral("/New.mdb");
        }
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QLockFile running(db.folder() + QStringLiteral("/dayhoc.lock"));
        QVERIFY(running.tryLock(0));
        // The answer is given in advance. Without it a command that stopped at its question could
        // end with 1 as well, and the test would not show that the lock was the reason.
        const Run run = tool(args, "yes\n");
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(db.folder())), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("đang chạy")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFileInfo::exists(db.folder() + QStringLiteral("/New.mdb")));
        // From the rows only reset-password is tried again below: it needs nothing but the
        // database and the answer, while others name input files or a server that this test does
        // not provide.
        running.unlock();
        // Once the program has ended, the same command goes through.
        if (args.first() == QLatin1String("reset-password"))
            QCOMPARE(tool(args, "yes\n").code, 0);
    }

    // The program hands its lock down to the tool it runs on its own folder
    // (the start-up conversion); no other process can: the lock must be held
    // by the tool's own parent, which must say so.
    void aToolWorksUnderTheLockOnlyOfItsOwnParent_data()
    {
        QTest::addColumn<QString>("holder"); // "test" (the tool's parent) or "other"
        QTest::addColumn<QString>("told");   // what the tool is told: "test", "other" or ""
        // True only where the parent both holds the lock and is named to the tool. The other rows
        // each leave out one of these: nothing said, a holder that is not the parent, or a parent
        // that holds nothing.
        QTest::addColumn<bool>("works");
        QTest::newRow("handed down by its parent") << "test" << "test" << true;
        QTest::newRow("its parent holds the lock and says nothing") << "test" << "" << false;
        QTest::newRow("names the other holder") << "other" << "other" << false;
        QTest::newRow("names its parent, which does not hold it") << "other" << "test" << false;
    }

    // Runs reset-password with a chosen lock holder and a chosen claim about it. Exit code,
    // message and stored password must all agree on whether the tool did its work.
    void aToolWorksUnderTheLockOnlyOfItsOwnParent()
    {
        QFETCH(QString, holder);
        QFETCH(QString, told);
        QFETCH(bool, works);
        DatabaseFile db;
        // A password is planted because the reset sets it to Null: whether the column is Null
        // afterwards shows if the tool wrote to the database.
        db.exec(QStringLiteral("UPDATE QLHeThong SET Mat_khau_he_thong = 'x'"));
        Database::closeAll();
        const QString lockPath = db.folder() + QStringLiteral("/dayhoc.lock");
        QProcess other;
        QLockFile running(lockPath);
        // With 0 the age of the lock file never makes it stale, so a slow run cannot turn a held
        // lock into a free one.
        running.setStaleLockTime(0);
        // The tool is started from this process, so a lock taken here is a lock of the tool's
        // parent.
        if (holder == QLatin1String("test")) {
            QVERIFY(running.tryLock(0));
        } else {
            // Another program of this computer holding the folder, as its lock file names it.
            other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
            // The process number is only known once the program has started, and it goes into the
            // lock file next.
            QVERIFY(other.waitForStarted());
            // The file follows the layout of QLockFile: process number, program name and host
            // name, one to a line. QLockFile checks that such a process lives, which is why a real
            // sleep is running.
            QFile forged(lockPath);
            QVERIFY(forged.open(QIODevice::WriteOnly));
            forged.write(QByteArray::number(other.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + '\n');
            forged.close();
            // Makes sure that QLockFile takes the written file for a held lock. If it did not, the
            // refusals expected below would prove nothing.
            QLockFile probe(lockPath);
            probe.setStaleLockTime(0);
            QVERIFY(!probe.tryLock(0));
        }
        // Started by hand rather than through tool(), which has no way to pass an environment.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With an empty "told" the variable is not added at all, which is the case of a parent
        // that says nothing.
        if (!told.isEmpty())
            env.insert(QStringLiteral("DAYHOC_LOCK_HOLDER"),
                       QString::number(told == QLatin1String("test") ? qint64(::getpid()) : other.processId()));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("reset-password"), db.path()});
        p.write("yes\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), works ? 0 : 1);
        QCOMPARE(err.contains(QStringLiteral("đang chạy")), !works);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Mat_khau_he_thong FROM QLHeThong")).isNull(), works);
        // The lock file belongs to its holder. A tool that removed it on ending, even after
        // working under it, would leave the folder open to others while the holder still runs.
        QVERIFY(QFileInfo::exists(lockPath));
        // No QLockFile of this test owns the written file, so it is removed by hand once the sleep
        // has been ended.
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
            QFile::remove(lockPath);
        }
    }

    // Makes three states to tell apart by the number of subjects: the copy of 18 December holds
    // one, that of 19 December two and the current file three.
    void restoreListsAndPutsBackAfterYes()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (1, 'Tin', NULL, -1, NULL, NULL, NULL)"));
        Database::closeAll();
        // The date is passed in, so two daily copies can be made within one test run.
        Backup::dailyCopy(db.path(), QDate(2026, 12, 18));
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (2, 'Toan', NULL, -1, NULL, NULL, NULL)"));
        Database::closeAll();
        Backup::dailyCopy(db.path(), QDate(2026, 12, 19));
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (3, 'Van', NULL, -1, NULL, NULL, NULL)"));
        Database::closeAll();

        // Without a number restore only lists the copies, the newest first. Number 2 is therefore
        // the older copy, the one with a single subject.
        const Run listing = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path()});
        QCOMPARE(listing.code, 0);
        QVERIFY(listing.out.startsWith(QLatin1String("1  2026-12-19")));
        QVERIFY(listing.out.contains(QLatin1String("\n2  2026-12-18")));

        const Run declined = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path(), QStringLiteral("2")}, "no\n");
        QCOMPARE(declined.code, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 3);
        // The count above opened the database again in this process, so it is closed once more
        // before the next runs.
        Database::closeAll();

        {
            // The block ends the lock with its object, so the restore after it finds the folder
            // free. The answer "yes" leaves the lock as the only reason to refuse.
            QLockFile running(db.folder() + QStringLiteral("/dayhoc.lock"));
            QVERIFY(running.tryLock(0));
            const Run refused = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path(), QStringLiteral("2")}, "yes\n");
            QCOMPARE(refused.code, 1);
            QVERIFY(refused.err.contains(QLatin1String("the program is running")));
        }

        const Run done = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path(), QStringLiteral("2")}, "yes\n");
        QCOMPARE(done.code, 0);
        // One subject is left, as on 18 December. The output must also say under what name the
        // replaced file is kept.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 1);
        QVERIFY(done.out.contains(QLatin1String("is kept as")));

        // Only two daily copies were made, so 9 names none. This ends with 2, unlike the 1 of a
        // declined or refused restore.
        const Run wrong = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path(), QStringLiteral("9")});
        QCOMPARE(wrong.code, 2);
    }

    // A file a crash left with its hot journal is whole once the journal is
    // rolled back: check says so, and restore works on it.
    void checkAndRestoreRollAHotJournalBack()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        // Opening the file for the check is what rolls the journal back, so the test expects both
        // a whole database and no journal beside it.
        const Run check = tool({QStringLiteral("check"), path});
        QCOMPARE(check.code, 0);
        QVERIFY2(check.out.contains(QLatin1String("whole;")), qPrintable(check.out + check.err));
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));

        QTemporaryDir other;
        // A second database is rolled back by check first, so that a whole file without a journal
        // can be put in as the daily copy.
        const QString copyFrom = CopyHotJournalDatabase(other.path());
        QCOMPARE(tool({QStringLiteral("check"), copyFrom}).code, 0);
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("backup"))));
        // The copy is recognised by its place and name: the folder "backup" beside the database,
        // with the date in the file name.
        QVERIFY(QFile::copy(copyFrom, folder.filePath(QStringLiteral("backup/Database-2026-12-19.mdb"))));
        // The check above used up the journal, so the pair is laid down again and restore starts
        // from a database with a hot journal.
        CopyHotJournalDatabase(folder.path());
        const Run done = tool({QStringLiteral("restore"), QStringLiteral("--database"), path, QStringLiteral("1")}, "yes\n");
        QCOMPARE(done.code, 0);
        QVERIFY2(done.out.contains(QLatin1String("is the copy of 2026-12-19 again")), qPrintable(done.out + done.err));
        // A journal left beside the restored file would belong to the old content, and SQLite
        // would play it into the new file at the next opening.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        const Run after = tool({QStringLiteral("check"), path});
        QCOMPARE(after.code, 0);
    }

    // SQLite opens a file of no bytes as a valid empty database with version 0. Restoring it would
    // replace the pupils' data with nothing, so the version decides that the copy is not usable.
    void restoreRefusesAnEmptyCopy()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon VALUES (1, 'Tin', NULL, -1, NULL, NULL, NULL)"));
        Database::closeAll();
        QVERIFY(QDir().mkpath(Backup::folderFor(db.path())));
        QFile empty(QDir(Backup::folderFor(db.path())).filePath(QStringLiteral("Database-2026-12-19.mdb")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const Run listing = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path()});
        // The unusable copy stays in the list, with the reason, and keeps its number; asking for
        // it by that number must still be refused.
        QVERIFY2(listing.out.contains(QLatin1String("Database-2026-12-19.mdb  (not usable: schema version 0")),
                 qPrintable(listing.out));
        const Run refused = tool({QStringLiteral("restore"), QStringLiteral("--database"), db.path(), QStringLiteral("1")}, "yes\n");
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("không dùng được")), qPrintable(refused.err));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAdminTools)
#include "tst_admintools.moc"
