// How the data layer keeps a year of results: durable commits (the folder is
// synced after the journal goes), the integrity check, read-only opening of a
// damaged file, and the daily backups with their rotation and restore.
#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "FileWriter.h"
#include "Integrity.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <functional>
#include <stop_token>

namespace {

// A VFS that passes everything to the real one and records each file deletion
// with whether SQLite asked for the folder to be synced after it.
struct DeleteLog {
    // The deletions SQLite made with a nonzero syncDir, by full path; the ones without it go to
    // the second list. Both are filled before the real deletion runs, so one that fails is
    // recorded too.
    QStringList synced;
    QStringList unsynced;
};
// Filled by the deletions of every test, since the shim stays registered for the whole run. A test
// that reads it must reset it first.
DeleteLog g_deletes;
sqlite3_vfs *g_real = nullptr;
// SQLite keeps the pointer given at registration and doesn't copy the struct, so this needs static
// lifetime.
sqlite3_vfs g_shim;

int shimDelete(sqlite3_vfs *, const char *path, int syncDir)
{
    (syncDir ? g_deletes.synced : g_deletes.unsynced) << QString::fromUtf8(path);
    // The real VFS is passed as its own first argument, so its method sees the object it was
    // written for and not the shim.
    return g_real->xDelete(g_real, path, syncDir);
}

// Called with each name whose existence SQLite asks about: a connection asks
// for its file's journal each time it takes the read lock, so a copy asks for
// its source's journal at each of its steps.
std::function<void(const QString &)> g_accessed;

int shimAccess(sqlite3_vfs *, const char *path, int flags, int *result)
{
    // Calling an empty std::function throws, and here the exception would have to cross SQLite's C
    // code, so the hook is tested first.
    if (g_accessed)
        g_accessed(QString::fromUtf8(path));
    return g_real->xAccess(g_real, path, flags, result);
}

// Adds the codes from `from` to `from + count - 1` in one transaction: (3, 5) writes 3, 4, 5, 6
// and 7. The 200 letters of padding give the rows bulk, so 400 of them take more than 80,000
// bytes, enough pages for damage() to work on.
void addSubjects(const QString &file, int from, int count)
{
    Transaction t(file);
    RecordCursor c;
    Query q = Query::wholeTable(Schema::Mon::table);
    // A condition no row meets: the cursor opens empty and serves only for adding.
    q.condition = QStringLiteral("1 = 0");
    c.bind(file, q);
    for (int code = from; code < from + count; ++code) {
        c.addNew();
        c.setField(Schema::Mon::Ma_mon, code);
        c.setField(Schema::Mon::Ten_mon, QStringLiteral("Môn %1 %2").arg(code).arg(QString(200, QLatin1Char('x'))));
        c.update();
    }
    t.commit();
}

// Overwrites the middle of the file: pages of the Mon table's tree.
void damage(const QString &path, qint64 leastSize = 8 * 4096)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // More than 32768 bytes puts the start of the overwrite at 16384 or later and its end, 12288
    // bytes on, still inside the file. The header and first pages stay intact, so the file is
    // still recognised as a database. A caller passing 0 gives up these bounds for a small file.
    QVERIFY(size > leastSize);
    f.seek(size / 2);
    f.write(QByteArray(3 * 4096, '\x5a'));
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Truncates first, so an empty array leaves a file of zero bytes and not the old content.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray contentOf(const QString &path)
{
    // A file that is missing or can't be opened gives the same empty array as an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One number of a query on a file, through its own connection.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int count(const QString &path, const QString &sql)
{
    // Stays -1 when the query fails or gives no row, a value no COUNT can return, so a comparison
    // with an expected count fails.
    int n = -1;
    {
        // The inner block ends the query before the connections are closed; a live statement would
        // still hold its connection.
        QSqlQuery q(Database::connection(path));
        if (q.exec(sql) && q.next())
            n = q.value(0).toInt();
    }
    // Callers go on to compare, replace or reopen files, so no connection opened for the count is
    // left behind.
    Database::closeAll();
    return n;
}


} // namespace

class TestSafekeeping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A null name asks for the default VFS, the one connections would have used without the
        // shim.
        g_real = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the methods that aren't replaced, and also the sizes and
        // private data they read from the VFS they are called with.
        g_shim = *g_real;
        g_shim.zName = "dayhoc-delete-log";
        g_shim.xDelete = shimDelete;
        g_shim.xAccess = shimAccess;
        // The 1 makes the shim the default, so the data layer goes through it without naming it.
        // This has to come before the first connection, because a connection keeps the VFS it was
        // opened with.
        QCOMPARE(sqlite3_vfs_register(&g_shim, 1), SQLITE_OK);
    }

    void cleanup()
    {
        // Runs after each test and each data row, failed ones included. A hook that captured a
        // test's locals by reference must not outlive them.
        g_accessed = {};
        Database::closeAll();
    }

    void commitSyncsTheFolderAfterTheJournalGoes()
    {
        DatabaseFile db;
        // Closing before the log is reset keeps deletions made while the database was set up out
        // of it.
        Database::closeAll();
        g_deletes = DeleteLog();
        addSubjects(db.path(), 1, 3);
        const QString journal = db.path() + QStringLiteral("-journal");
        // In rollback-journal mode the deletion of the journal is the commit. Until the folder is
        // synced, a power cut can bring the journal back, and the next opening would then undo a
        // transaction already reported as done. SQLite asks for this sync only at its EXTRA
        // synchronous level.
        QVERIFY2(g_deletes.synced.contains(journal), qPrintable(g_deletes.synced.join(QLatin1Char(','))));
        // The check above passes as soon as one deletion was synced; this one rules out another of
        // the same journal that wasn't.
        QVERIFY(!g_deletes.unsynced.contains(journal));
    }

    void checkFindsDamageAndNothingInAWholeFile()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 400);
        Database::closeAll();
        // Both checks pass on the same file first, so the finding after damage() can come only
        // from the overwritten pages.
        QCOMPARE(Integrity::quickCheck(db.path(), 0).state, Integrity::State::Whole);
        QCOMPARE(Integrity::fullCheck(db.path()).state, Integrity::State::Whole);
        damage(db.path());
        const Integrity::Report report = Integrity::quickCheck(db.path(), 0);
        QCOMPARE(report.state, Integrity::State::Damaged);
        QVERIFY(!report.problems.isEmpty());
    }

    void damagedFileOpensReadOnly()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 5);
        // Closed before the flag changes, so the reads and writes below don't reuse a connection
        // opened for writing.
        Database::closeAll();
        Database::setReadOnly(db.path(), true);
        // The flag was set by full path and is asked for by bare file name; both must lead to the
        // same database.
        QVERIFY(Database::isReadOnly(QStringLiteral("Database.mdb")));
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(Schema::Mon::table));
        QCOMPARE(c.recordCount() > 0, true);
        // The refusal may come from any step of addSubjects; only the error number matters. The
        // read above has already shown that reading still works.
        try {
            addSubjects(db.path(), 10, 1);
            QFAIL("a read-only file took a write");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::ReadOnlyDatabase);
        }
        Database::closeAll();
        Database::setReadOnly(db.path(), false);
        // Five and not six: the refused row with code 10 left no trace, and the file opens
        // normally once the flag is lifted.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 5);
    }

    void dailyCopiesRotateSevenGenerations()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        const QDate first(2026, 12, 1);
        // Ten days against seven generations: offsets 0 to 2 are rotated out and 3 to 9 stay,
        // which is 4 to 10 December. The list is newest first, so offset 9 leads it.
        for (int day = 0; day < 10; ++day) {
            const QString made = Backup::dailyCopy(db.path(), first.addDays(day));
            QCOMPARE(made.isEmpty(), false);
            QCOMPARE(Backup::dailyCopy(db.path(), first.addDays(day)), QString()); // once a day
        }
        const QList<Backup::Generation> kept = Backup::list(db.path());
        QCOMPARE(kept.size(), qsizetype(Backup::Generations));
        QCOMPARE(kept.first().day, first.addDays(9));
        QCOMPARE(kept.last().day, first.addDays(3));
        QCOMPARE(QFileInfo(kept.first().path).fileName(), QStringLiteral("Database-2026-12-10.mdb"));
        QCOMPARE(Integrity::fullCheck(kept.first().path).state, Integrity::State::Whole);
        QVERIFY(QDir(Backup::folderFor(db.path())).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty());
    }

    void restorePutsACopyBackAndKeepsTheCurrentFile()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        const QString copy = Backup::dailyCopy(db.path(), QDate(2026, 12, 20));
        // Codes 3 to 7 come after the copy, so the current file holds 7 subjects and the copy 2.
        // The two counts below tell which content ended up under which name.
        addSubjects(db.path(), 3, 5);
        // The restore replaces the file under its name; a connection left open could go on reading
        // the old one.
        Database::closeAll();
        // The path returned is that of the replaced file, kept beside the database.
        const QString aside = Backup::restore(db.path(), copy);
        QVERIFY(QFileInfo::exists(aside));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 2);
        Database::closeAll();
        {
            QSqlQuery q(Database::connection(aside));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Mon")) && q.next());
            QCOMPARE(q.value(0).toInt(), 7);
        }
        Database::closeAll();
        // A second restore in the same second never overwrites the first kept file.
        const QString again = Backup::restore(db.path(), copy);
        QVERIFY(again != aside && QFileInfo::exists(aside) && QFileInfo::exists(again));
    }

    void aHotJournalIsRolledBackBeforeTheCheck()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        // The precondition of the test: without the journal there would be nothing to roll back,
        // and the checks below would pass for no reason.
        QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
        // The check has to open the database in a way that lets SQLite replay the journal first.
        // Checked as it lies, the file would be judged in the middle of a write.
        QCOMPARE(Integrity::quickCheck(path, 0).state, Integrity::State::Whole);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QCOMPARE(Integrity::fullCheck(path).state, Integrity::State::Whole);
        QVERIFY(Integrity::consistencyProblems(path).isEmpty());
        QCOMPARE(count(path, QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")), 98);
    }

    // A file marked read-only (a copy from a CD, a read-only share) that a crash
    // left with its journal cannot be rolled back where it lies: not checked,
    // never damaged, and neither file is touched.
    void aReadOnlyHotJournalIsCutShortNotDamaged()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        const QString journal = path + QStringLiteral("-journal");
        // Taken before any check runs, so the comparisons at the end show that no byte of either
        // file changed.
        const QByteArray file = readBytes(path), left = readBytes(journal);
        for (const QString &name : {path, journal})
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(!Integrity::mayWrite(path));
        const QString sentence = QStringLiteral(
            "a write cut short by a crash is left in Database.mdb-journal; it is undone only where the file and its "
            "folder can be written (allow writing, or copy both files to such a folder), then check again");
        for (const Integrity::Report &report : {Integrity::quickCheck(path, 0), Integrity::fullCheck(path)}) {
            QCOMPARE(report.state, Integrity::State::CutShort);
            QCOMPARE(report.problems, QStringList{sentence});
        }
        // The test used for copies gives the same sentence, so a cut-short file isn't reported
        // there as damaged either.
        QCOMPARE(Integrity::faultOfCopy(path, true), sentence);
        QCOMPARE(readBytes(path), file);
        QCOMPARE(readBytes(journal), left);

        // Only the database gets its write permission back; the journal's own mode stays as set.
        // The check must now roll back, find the file whole and remove the journal.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(Integrity::quickCheck(path, 0).state, Integrity::State::Whole);
        QVERIFY(!QFile::exists(journal));
    }

    void dailyCopiesCountOnlyGoodOnes()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        Database::closeAll();
        // Days are offsets from here: offset n is December 1 + n, so the planted files of the 4th
        // and 5th are offsets 3 and 4.
        const QDate first(2026, 12, 1);
        for (int day = 0; day < 3; ++day)
            QVERIFY(!Backup::dailyCopy(db.path(), first.addDays(day)).isEmpty());
        // Copies an older program made of bad files sit among the good ones.
        const QDir folder(Backup::folderFor(db.path()));
        writeBytes(folder.filePath(QStringLiteral("Database-2026-12-04.mdb")), QByteArray());
        QVERIFY(QFile::copy(folder.filePath(QStringLiteral("Database-2026-12-03.mdb")),
                            folder.filePath(QStringLiteral("Database-2026-12-05.mdb"))));
        // The default minimum size is waived because a database of two rows may not reach it.
        damage(folder.filePath(QStringLiteral("Database-2026-12-05.mdb")), 0);
        // Read after the connections are closed; it later serves both to cut the file in half and
        // to bring it back.
        const QByteArray good = contentOf(db.path());
        // Seven starts on an empty file, then seven on a damaged one: no copy is
        // made of either, and the good copies stay.
        writeBytes(db.path(), QByteArray());
        // Seven failures are as many as the generations kept. If failed days counted in the
        // rotation, these alone would push out every good copy.
        for (int day = 5; day < 12; ++day)
            QVERIFY_THROWS_EXCEPTION(AppError, Backup::dailyCopy(db.path(), first.addDays(day)));
        // Half of a real database still begins with a valid header, so a test of the header alone
        // wouldn't refuse it.
        writeBytes(db.path(), good.left(good.size() / 2));
        for (int day = 12; day < 19; ++day)
            QVERIFY_THROWS_EXCEPTION(AppError, Backup::dailyCopy(db.path(), first.addDays(day)));
        QList<QDate> days;
        for (const Backup::Generation &g : Backup::list(db.path()))
            days << g.day;
        // The list includes the two bad files: it goes by what lies in the folder and doesn't
        // judge the content.
        QCOMPARE(days, (QList<QDate>{first.addDays(4), first.addDays(3), first.addDays(2), first.addDays(1), first}));
        // Good days again: seven good copies are kept, the bad ones age out behind them.
        writeBytes(db.path(), good);
        for (int day = 19; day < 24; ++day)
            QVERIFY(!Backup::dailyCopy(db.path(), first.addDays(day)).isEmpty());
        days.clear();
        for (const Backup::Generation &g : Backup::list(db.path()))
            days << g.day;
        // Offsets 19 to 23 with 2 and 1 make the seven good copies, so offset 0 goes. The bad
        // files 4 and 3 take no place among the seven and remain, being newer than the oldest good
        // copy kept: nine entries in all.
        QCOMPARE(days, (QList<QDate>{first.addDays(23), first.addDays(22), first.addDays(21), first.addDays(20),
                                     first.addDays(19), first.addDays(4), first.addDays(3), first.addDays(2),
                                     first.addDays(1)}));
        for (const Backup::Generation &g : Backup::list(db.path()))
            if (g.day != first.addDays(4) && g.day != first.addDays(3))
                QCOMPARE(Integrity::faultOfCopy(g.path, true), QString());
    }

    void aBadCopyOfTheDayIsReplacedByAGoodOne()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        Database::closeAll();
        const QDate day(2026, 12, 20);
        // No copy has been made yet, so the folder for the planted file must be created here.
        QDir().mkpath(Backup::folderFor(db.path()));
        const QString copy = QDir(Backup::folderFor(db.path())).filePath(QStringLiteral("Database-2026-12-20.mdb"));
        writeBytes(copy, QByteArray());
        // A path comes back, not the empty string that means the day is already done: a file of
        // the right name doesn't count as the day's copy unless it is good.
        QCOMPARE(Backup::dailyCopy(db.path(), day), copy);
        QCOMPARE(count(copy, QStringLiteral("SELECT COUNT(*) FROM Mon")), 2);
    }

    void restoreRefusesABadCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "empty";
        QTest::newRow("damaged") << "damaged";
        // This file is sound as SQLite, so an integrity check alone would accept it; the refusal
        // has to come from what it contains.
        QTest::newRow("another program's SQLite file") << "foreign";
    }

    void restoreRefusesABadCopy()
    {
        QFETCH(QString, kind);
        DatabaseFile db;
        // 400 rows make the copy large enough for damage() with its default minimum.
        addSubjects(db.path(), 1, 400);
        const QString copy = Backup::dailyCopy(db.path(), QDate(2026, 12, 20));
        Database::closeAll();
        if (kind == QLatin1String("empty")) {
            writeBytes(copy, QByteArray());
        } else if (kind == QLatin1String("damaged")) {
            damage(copy);
        } else {
            // Removed first, so that SQLite creates a new database under the name and doesn't add
            // a table to the real copy.
            QFile::remove(copy);
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(copy);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t (x)"));
            other.close();
            // Qt needs every handle to a connection gone before its name is removed, so the local
            // one is emptied first.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }
        const QByteArray before = contentOf(db.path());
        // Hidden names are included, so a leftover temporary file or a kept-aside copy would show
        // in the comparison below.
        const QStringList namesBefore = QDir(db.folder()).entryList(QDir::Files | QDir::Hidden);
        try {
            Backup::restore(db.path(), copy);
            QFAIL("a bad copy was put back");
        } catch (const AppError &e) {
            // The description must begin by naming the copy, so an AppError raised for some other
            // reason doesn't pass as the refusal.
            QVERIFY2(e.description().startsWith(QStringLiteral("Bản sao ")), qPrintable(e.description()));
        }
        QCOMPARE(contentOf(db.path()), before);
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files | QDir::Hidden), namesBefore);
    }

    void restoreReplacesTheFileByOneRename_data()
    {
        // The rename is the single moment of change. Stopped before it, the database still has its
        // 7 subjects; stopped after it, the 2 of the copy. No step may leave a mixture.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("subjects");
        QTest::newRow("stopped before the sync") << int(FileWriter::Step::Filled) << 7;
        QTest::newRow("stopped before the rename") << int(FileWriter::Step::Synced) << 7;
        QTest::newRow("stopped after the rename") << int(FileWriter::Step::Renamed) << 2;
    }

    void restoreReplacesTheFileByOneRename()
    {
        QFETCH(int, step);
        QFETCH(int, subjects);
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        const QString copy = Backup::dailyCopy(db.path(), QDate(2026, 12, 20));
        addSubjects(db.path(), 3, 5);
        Database::closeAll();
        // The failure falls in the writing of the database itself, after the
        // current file was kept aside.
        int writes = 0;
        // Each file written passes Filled once, so counting it numbers the writes: the first is
        // the kept-aside file, the second the database. The count is raised before the comparison,
        // so the row that stops at Filled is caught in the second write itself.
        FileWriter::setStepHook([&](FileWriter::Step at) {
            if (at == FileWriter::Step::Filled)
                ++writes;
            if (writes == 2 && int(at) == step)
                throw AppError(ErrorNumber::DeviceUnavailable, QStringLiteral("power cut"));
        });
        QVERIFY_THROWS_EXCEPTION(AppError, Backup::restore(db.path(), copy));
        // The hook refers to locals of this test and must be gone before anything else is written.
        FileWriter::setStepHook({});
        // Exactly two: the restore reached the database and started no further write after the
        // failure.
        QCOMPARE(writes, 2);
        QCOMPARE(Integrity::faultOfCopy(db.path(), true), QString());
        QCOMPARE(count(db.path(), QStringLiteral("SELECT COUNT(*) FROM Mon")), subjects);
        const QStringList kept = QDir(db.folder()).entryList({QStringLiteral("Database.mdb.truoc-khoi-phuc-*")}, QDir::Files);
        QCOMPARE(kept.size(), qsizetype(1));
        // The kept file has all 7 subjects even when the rename already happened, so nothing
        // current is lost at whichever step the restore stops.
        QCOMPARE(count(QDir(db.folder()).filePath(kept.first()), QStringLiteral("SELECT COUNT(*) FROM Mon")), 7);
        // The new file is written under a hidden name beside the database; a failure must remove
        // it.
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".Database.mdb.")),
                 QStringList());
    }

    void restoreOverAHotJournal()
    {
        QTemporaryDir folder;
        const QString path = CopyHotJournalDatabase(folder.path());
        const QDate day(2026, 12, 20);
        // The day's copy is of the whole file, the journal rolled back first.
        const QString copy = Backup::dailyCopy(path, day);
        QCOMPARE(count(copy, QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")), 98);
        // The copy above rolled the first journal back, so a fresh one is laid beside the
        // database. QFile::copy doesn't overwrite, so the name has to be free by now.
        QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/hot-journal/Database.mdb-journal"),
                    path + QStringLiteral("-journal"));
        const QString aside = Backup::restore(path, copy);
        // A journal surviving the restore would belong to the old content, and SQLite could play
        // its pages into the restored file at the next opening.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QCOMPARE(Integrity::faultOfCopy(path, true), QString());
        QCOMPARE(count(path, QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")), 98);
        // The file set aside must be usable by itself, not a half-written state whose journal has
        // been lost.
        QCOMPARE(Integrity::faultOfCopy(aside, true), QString());
    }

    // Closing the program stops the day's copy, before it begins or between two
    // of its steps: no copy of the day is left, nor the new file it was writing.
    void aStoppedCopyLeavesNothing_data()
    {
        QTest::addColumn<int>("stopAtStep"); // 0: asked before the copy
        QTest::newRow("stopped before the copy") << 0;
        // The value is 2 because the source's journal is asked about at the start of each step:
        // the second question comes when the first step is done.
        QTest::newRow("stopped after its first step") << 2;
    }

    void aStoppedCopyLeavesNothing()
    {
        QFETCH(int, stopAtStep);
        DatabaseFile db(DatabaseFile::Engine::File);
        // Some megabytes: a copy of several steps.
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                               "SELECT i + 1 FROM n WHERE i < 4000) SELECT i, printf('%.*c', 800, 'x') FROM n"));
        Database::closeAll();
        QVERIFY(QFileInfo(db.path()).size() > 3 * 1024 * 1024);
        const QDir folder(QDir(db.folder()).filePath(QStringLiteral("backup")));
        std::stop_source stop;
        int steps = 0;
        // Stays -1 if the hook never reached the chosen step, which the check after the copy would
        // then show.
        qint64 writtenWhenStopped = -1;
        const QString journal = db.path() + QStringLiteral("-journal");
        g_accessed = [&](const QString &path) {
            // The source's journal is also asked about when it is opened or checked before
            // copying. Only once the backup folder holds a file does a question count as a step of
            // the copy.
            if (path != journal || folder.entryList(QDir::Files | QDir::Hidden).isEmpty())
                return; // not the copy's source, or not yet the copy
            if (++steps == stopAtStep) {
                writtenWhenStopped = 0;
                for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden))
                    writtenWhenStopped += file.size();
                // Asked from inside SQLite's call on the copying side, so the stop falls at the
                // same step in each run and depends on no timing.
                stop.request_stop();
            }
        };
        if (stopAtStep == 0)
            stop.request_stop();
        try {
            Backup::dailyCopy(db.path(), QDate(2027, 1, 4), Backup::Generations, stop.get_token());
            QFAIL("a stopped copy was made");
        } catch (const AppError &e) {
            // The message tells a stop from any other failed copy, which would also throw an
            // AppError.
            QCOMPARE(e.description(), QStringLiteral("Việc chép đã dừng: chương trình đang đóng"));
        }
        // Cleared before the second copy, which would otherwise go on counting steps.
        g_accessed = {};
        if (stopAtStep > 0) {
            QCOMPARE(steps, stopAtStep); // the step asked for is the last one taken
            QVERIFY(writtenWhenStopped >= 0);
        } else {
            // With the stop asked for beforehand, the copy must not even begin to write its file.
            QCOMPARE(steps, 0);
        }
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QVERIFY(Backup::list(db.path()).isEmpty());
        // Nothing stopped: the copy is made whole, in steps as well.
        std::stop_source unstopped;
        // The token is live but never triggered, so this copy takes the same stoppable path as the
        // one above. The earlier stop must not keep the day from getting its copy.
        const QString copy = Backup::dailyCopy(db.path(), QDate(2027, 1, 4), Backup::Generations, unstopped.get_token());
        QCOMPARE(Integrity::fullCheck(copy).state, Integrity::State::Whole);
        QCOMPARE(count(copy, QStringLiteral("SELECT COUNT(*) FROM Mon")), 4000);
        // The finished copy is alone in the folder, with no hidden file left beside it.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(copy).fileName()});
    }

    // A check stopped (the program closes) says nothing about the file: not damaged.
    void aStoppedCheckFindsNothing_data()
    {
        // Both kinds of file are needed: a stopped check may neither call the whole one whole nor
        // blame the damaged one.
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a whole file") << false;
        QTest::newRow("a damaged file") << true;
    }

    void aStoppedCheckFindsNothing()
    {
        QFETCH(bool, damaged);
        DatabaseFile db(DatabaseFile::Engine::File);
        addSubjects(db.path(), 1, 400);
        Database::closeAll();
        if (damaged)
            damage(db.path());
        std::stop_source stop;
        // Asked before the check starts, so the outcome doesn't depend on how fast it runs.
        stop.request_stop();
        const Integrity::Report report = Integrity::quickCheck(db.path(), 0, stop.get_token());
        QCOMPARE(report.state, Integrity::State::Unfinished);
        QCOMPARE(report.problems, QStringList());
        // The same file checked without a stop gets its real verdict, so the unfinished result
        // left nothing behind.
        QCOMPARE(Integrity::quickCheck(db.path(), 0).state, damaged ? Integrity::State::Damaged : Integrity::State::Whole);
    }

    // The hidden new files that copies cut short left (a process killed mid-copy)
    // go when the next day's copy is made; no other file does.
    void copiesCutShortGoAtTheNextCopy_data()
    {
        // A prefix "folder:" or "link:" isn't part of the name; it tells the test what kind of
        // entry to create.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        // The form that is cleared: a dot, the database's base name, a real date, the extension
        // and exactly six lower-case hex digits. The rows marked false each miss it in one respect
        // or aren't plain files.
        QTest::newRow("another day's copy cut short") << ".Database-2027-01-02.mdb.a1b2c3" << true;
        QTest::newRow("this day's copy cut short") << ".Database-2027-01-04.mdb.0f9e8d" << true;
        QTest::newRow("a user's own hidden file") << ".something" << false;
        QTest::newRow("another day's copy") << "Database-2027-01-03.mdb" << false;
        QTest::newRow("five hex digits") << ".Database-2027-01-02.mdb.a1b2c" << false;
        QTest::newRow("capital hex digits") << ".Database-2027-01-02.mdb.A1B2C3" << false;
        // Right in shape, but 30 February doesn't exist, so the date has to be checked as a date
        // and not only as digits.
        QTest::newRow("no such day") << ".Database-2027-02-30.mdb.a1b2c3" << false;
        QTest::newRow("more after the digits") << ".Database-2027-01-02.mdb.a1b2c3.bak" << false;
        QTest::newRow("another database's copy") << ".Other-2027-01-02.mdb.a1b2c3" << false;
        QTest::newRow("a kept file's new file") << ".Database.mdb.truoc-khoi-phuc-20270102-101010.a1b2c3" << false;
        QTest::newRow("a folder of the name") << "folder:.Database-2027-01-01.mdb.abcdef" << false;
        QTest::newRow("a link of the name") << "link:.Database-2027-01-01.mdb.abcdef" << false;
    }

    void copiesCutShortGoAtTheNextCopy()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        DatabaseFile db(DatabaseFile::Engine::File);
        addSubjects(db.path(), 1, 2);
        Database::closeAll();
        // Creates the backup folder and a good copy that the next day's clearing must leave alone.
        QVERIFY(!Backup::dailyCopy(db.path(), QDate(2027, 1, 3)).isEmpty());
        const QDir folder(Backup::folderFor(db.path()));
        // The target for the link row lies outside the backup folder, so that clearing through the
        // link would show in its content.
        const QString other = db.folder() + QStringLiteral("/elsewhere");
        writeBytes(other, "a user's");
        QString entry = name;
        if (name.startsWith(QLatin1String("folder:"))) {
            entry = name.mid(7);
            QVERIFY(folder.mkdir(entry));
        } else if (name.startsWith(QLatin1String("link:"))) {
            entry = name.mid(5);
            QVERIFY(QFile::link(other, folder.filePath(entry)));
        } else if (!QFile::exists(folder.filePath(entry))) {
            // Skipped when the name is the copy of 3 January made above, which must stay a real
            // database.
            writeBytes(folder.filePath(entry), QByteArray(5000, 'z'));
        }
        QVERIFY(!Backup::dailyCopy(db.path(), QDate(2027, 1, 4)).isEmpty());
        // exists() follows a link and is false when its target is gone, so the link itself is
        // asked about as well.
        QCOMPARE(QFileInfo::exists(folder.filePath(entry)) || QFileInfo(folder.filePath(entry)).isSymLink(), !removed);
        QCOMPARE(contentOf(other), QByteArray("a user's"));
        QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList expected{QStringLiteral("Database-2027-01-03.mdb"), QStringLiteral("Database-2027-01-04.mdb")};
        // The row for 3 January names a file already expected; adding it again would make the
        // lists differ.
        if (!removed && !expected.contains(entry))
            expected << entry;
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        // Only a day's copy being made clears them: a day that has its copy leaves them be.
        if (removed) {
            // The leftover is put back once the day has its copy. The empty return shows that no
            // copy was made, and the file must still be there.
            writeBytes(folder.filePath(entry), QByteArray(5000, 'z'));
            QCOMPARE(Backup::dailyCopy(db.path(), QDate(2027, 1, 4)), QString());
            QVERIFY(QFileInfo::exists(folder.filePath(entry)));
        }
    }
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestSafekeeping)
#include "tst_safekeeping.moc"
