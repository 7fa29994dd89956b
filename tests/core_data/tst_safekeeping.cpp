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

namespace {

// A VFS that passes everything to the real one and records each file deletion
// with whether SQLite asked for the folder to be synced after it.
struct DeleteLog {
    // Paths in order of deletion, split by the syncDir flag SQLite passed.
    QStringList synced;
    QStringList unsynced;
};
// Shared by all connections in the process, so a test must empty it just before the step it
// watches.
DeleteLog g_deletes;
sqlite3_vfs *g_real = nullptr;
// Must outlive every connection: SQLite keeps the pointer given at registration and does not copy
// the struct.
sqlite3_vfs g_shim;

// Logs the request before it is carried out, so a deletion that fails is recorded too. The real
// VFS is passed as the first argument in place of the shim, and its result goes back to SQLite
// unchanged.
int shimDelete(sqlite3_vfs *, const char *path, int syncDir)
{
    (syncDir ? g_deletes.synced : g_deletes.unsynced) << QString::fromUtf8(path);
    return g_real->xDelete(g_real, path, syncDir);
}

// Adds count subjects with codes from upward, all in one transaction: (3, 5) adds 3 to 7. If a
// step throws, commit is not reached. The 200 filler letters make rows large, so 400 of them take
// over 80,000 bytes and pass the size limit in damage.
void addSubjects(const QString &file, int from, int count)
{
    Transaction t(file);
    RecordCursor c;
    Query q = Query::wholeTable(Schema::Mon::table);
    // Matches no row: the cursor starts empty and serves only for adding.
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
    // ReadWrite keeps the existing bytes, where WriteOnly alone would truncate the file.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    QVERIFY(size > leastSize);
    f.seek(size / 2);
    f.write(QByteArray(3 * 4096, '\x5a'));
}

// Replaces the whole content; an empty array leaves a file of zero bytes. The data is on disk when
// f closes at the end of the function.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One number of a query on a file, through its own connection.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns -1 when the query fails or has no row, which no COUNT can give. It closes all
// connections of the data layer, not just its own, so callers must hold no open query across it.
int count(const QString &path, const QString &sql)
{
    int n = -1;
    {
        // The braces end the query before closeAll, so no statement is still using the connection
        // when it is closed.
        QSqlQuery q(Database::connection(path));
        if (q.exec(sql) && q.next())
            n = q.value(0).toInt();
    }
    Database::closeAll();
    return n;
}


} // namespace

// Each test works on its own temporary database. Connections are closed before a file is changed
// behind SQLite's back, since an open one could hold cached pages or locks.
class TestSafekeeping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_real = sqlite3_vfs_find(nullptr);
        // A copy of the real VFS works as it is, because the other functions and the file size
        // they rely on come along. Only the name and the delete function change.
        g_shim = *g_real;
        g_shim.zName = "dayhoc-delete-log";
        g_shim.xDelete = shimDelete;
        // The 1 makes the shim the default, so connections that name no VFS go through it. This
        // must come before the first database is opened, and it reaches only connections that use
        // this same SQLite library.
        QCOMPARE(sqlite3_vfs_register(&g_shim, 1), SQLITE_OK);
    }

    void cleanup()
    {
        // Qt Test calls this after each test, failed ones included, so no connection is carried
        // into the next.
        Database::closeAll();
    }

    void commitSyncsTheFolderAfterTheJournalGoes()
    {
        DatabaseFile db;
        Database::closeAll();
        // Emptied after the database was made and closed, so deletions from its creation do not
        // count.
        g_deletes = DeleteLog();
        addSubjects(db.path(), 1, 3);
        const QString journal = db.path() + QStringLiteral("-journal");
        // Deleting the journal is what commits. If the folder were not synced, a power cut could
        // bring the journal back, and the next opening would undo a transaction already reported
        // as done.
        QVERIFY2(g_deletes.synced.contains(journal), qPrintable(g_deletes.synced.join(QLatin1Char(','))));
        QVERIFY(!g_deletes.unsynced.contains(journal));
    }

    void checkFindsDamageAndNothingInAWholeFile()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 400);
        Database::closeAll();
        QCOMPARE(Integrity::quickCheck(db.path(), 0).state, Integrity::State::Whole);
        QCOMPARE(Integrity::fullCheck(db.path()).state, Integrity::State::Whole);
        // The same file passed both checks just before, so what is reported next comes from these
        // bytes alone.
        damage(db.path());
        const Integrity::Report report = Integrity::quickCheck(db.path(), 0);
        QCOMPARE(report.state, Integrity::State::Damaged);
        QVERIFY(!report.problems.isEmpty());
    }

    void damagedFileOpensReadOnly()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 5);
        Database::closeAll();
        // The file itself is whole; the test sets the mode by hand to see what it allows.
        Database::setReadOnly(db.path(), true);
        // Asked by bare file name although the mode was set by full path: both must lead to the
        // same entry.
        QVERIFY(Database::isReadOnly(QStringLiteral("Database.mdb")));
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(Schema::Mon::table));
        QCOMPARE(c.recordCount() > 0, true);
        try {
            addSubjects(db.path(), 10, 1);
            // QFAIL records the failure and returns from the test.
            QFAIL("a read-only file took a write");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::ReadOnlyDatabase);
        }
        Database::closeAll();
        Database::setReadOnly(db.path(), false);
        // Still 5 once writing is allowed again, so the refused subject 10 left no trace.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon")).toInt(), 5);
    }

    void dailyCopiesRotateSevenGenerations()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        const QDate first(2026, 12, 1);
        for (int day = 0; day < 10; ++day) {
            const QString made = Backup::dailyCopy(db.path(), first.addDays(day));
            QCOMPARE(made.isEmpty(), false);
            // An empty result means that nothing was made, because a good copy of that day exists.
            QCOMPARE(Backup::dailyCopy(db.path(), first.addDays(day)), QString()); // once a day
        }
        const QList<Backup::Generation> kept = Backup::list(db.path());
        QCOMPARE(kept.size(), qsizetype(Backup::Generations));
        // The list runs from newest to oldest. Of the copies for 1 to 10 December, the seven kept
        // are those of the 10th (first + 9) down to the 4th (first + 3).
        QCOMPARE(kept.first().day, first.addDays(9));
        QCOMPARE(kept.last().day, first.addDays(3));
        QCOMPARE(QFileInfo(kept.first().path).fileName(), QStringLiteral("Database-2026-12-10.mdb"));
        QCOMPARE(Integrity::fullCheck(kept.first().path).state, Integrity::State::Whole);
        // No half-written copy may stay behind under its working name.
        QVERIFY(QDir(Backup::folderFor(db.path())).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty());
    }

    void restorePutsACopyBackAndKeepsTheCurrentFile()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        const QString copy = Backup::dailyCopy(db.path(), QDate(2026, 12, 20));
        // The copy holds 2 subjects and the current file now 7, so the counts below tell which
        // file is which.
        addSubjects(db.path(), 3, 5);
        Database::closeAll();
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
        // Without its journal beside it the file would have nothing to roll back, and the test
        // would prove nothing.
        QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
        QCOMPARE(Integrity::quickCheck(path, 0).state, Integrity::State::Whole);
        // The check itself did the rollback: opening the file let SQLite undo the unfinished write
        // and delete the journal.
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
        const QByteArray file = readBytes(path), left = readBytes(journal);
        for (const QString &name : {path, journal})
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(!Integrity::mayWrite(path));
        // Compared word for word, so a change to the message must be made here too.
        const QString sentence = QStringLiteral(
            "a write cut short by a crash is left in Database.mdb-journal; it is undone only where the file and its "
            "folder can be written (allow writing, or copy both files to such a folder), then check again");
        // Both reports are made before the first comparison, so the second check also meets the
        // file as the first one left it.
        for (const Integrity::Report &report : {Integrity::quickCheck(path, 0), Integrity::fullCheck(path)}) {
            QCOMPARE(report.state, Integrity::State::CutShort);
            QCOMPARE(report.problems, QStringList{sentence});
        }
        QCOMPARE(Integrity::faultOfCopy(path, true), sentence);
        QCOMPARE(readBytes(path), file);
        QCOMPARE(readBytes(journal), left);

        // Only the database becomes writable again. The journal keeps its read-only mark and is
        // still rolled back and removed.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(Integrity::quickCheck(path, 0).state, Integrity::State::Whole);
        QVERIFY(!QFile::exists(journal));
    }

    void dailyCopiesCountOnlyGoodOnes()
    {
        DatabaseFile db;
        addSubjects(db.path(), 1, 2);
        Database::closeAll();
        const QDate first(2026, 12, 1);
        for (int day = 0; day < 3; ++day)
            QVERIFY(!Backup::dailyCopy(db.path(), first.addDays(day)).isEmpty());
        // Copies an older program made of bad files sit among the good ones.
        const QDir folder(Backup::folderFor(db.path()));
        // The two bad copies are the newest so far, first + 3 empty and first + 4 damaged. A
        // rotation that counted them would push out good ones.
        writeBytes(folder.filePath(QStringLiteral("Database-2026-12-04.mdb")), QByteArray());
        QVERIFY(QFile::copy(folder.filePath(QStringLiteral("Database-2026-12-03.mdb")),
                            folder.filePath(QStringLiteral("Database-2026-12-05.mdb"))));
        // With two subjects the file may be below the usual size limit, hence the 0.
        damage(folder.filePath(QStringLiteral("Database-2026-12-05.mdb")), 0);
        const QByteArray good = contentOf(db.path());
        // Seven starts on an empty file, then seven on a damaged one: no copy is
        // made of either, and the good copies stay.
        writeBytes(db.path(), QByteArray());
        for (int day = 5; day < 12; ++day)
            QVERIFY_THROWS_EXCEPTION(AppError, Backup::dailyCopy(db.path(), first.addDays(day)));
        // Half a file still begins with a valid SQLite header, so a look at the header alone would
        // not catch it.
        writeBytes(db.path(), good.left(good.size() / 2));
        for (int day = 12; day < 19; ++day)
            QVERIFY_THROWS_EXCEPTION(AppError, Backup::dailyCopy(db.path(), first.addDays(day)));
        QList<QDate> days;
        for (const Backup::Generation &g : Backup::list(db.path()))
            days << g.day;
        // list goes by what is in the folder and shows bad copies as well; the 14 failed days
        // added nothing.
        QCOMPARE(days, (QList<QDate>{first.addDays(4), first.addDays(3), first.addDays(2), first.addDays(1), first}));
        // Good days again: seven good copies are kept, the bad ones age out behind them.
        writeBytes(db.path(), good);
        for (int day = 19; day < 24; ++day)
            QVERIFY(!Backup::dailyCopy(db.path(), first.addDays(day)).isEmpty());
        days.clear();
        for (const Backup::Generation &g : Backup::list(db.path()))
            days << g.day;
        // Good copies are first + 23 to first + 19, then first + 2 and first + 1: seven. The day
        // first would be the eighth and is gone. The bad ones, first + 4 and first + 3, lie
        // between them and take no place, which gives nine entries.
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
        // No daily copy has been made yet, so the folder may not exist.
        QDir().mkpath(Backup::folderFor(db.path()));
        const QString copy = QDir(Backup::folderFor(db.path())).filePath(QStringLiteral("Database-2026-12-20.mdb"));
        writeBytes(copy, QByteArray());
        // The path comes back, not the empty result a good copy of the same day would give.
        QCOMPARE(Backup::dailyCopy(db.path(), day), copy);
        QCOMPARE(count(copy, QStringLiteral("SELECT COUNT(*) FROM Mon")), 2);
    }

    void restoreRefusesABadCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "empty";
        QTest::newRow("damaged") << "damaged";
        QTest::newRow("another program's SQLite file") << "foreign";
    }

    void restoreRefusesABadCopy()
    {
        QFETCH(QString, kind);
        DatabaseFile db;
        // 400 subjects, so that the copy is large enough for damage with its default limit.
        addSubjects(db.path(), 1, 400);
        const QString copy = Backup::dailyCopy(db.path(), QDate(2026, 12, 20));
        Database::closeAll();
        if (kind == QLatin1String("empty")) {
            writeBytes(copy, QByteArray());
        } else if (kind == QLatin1String("damaged")) {
            damage(copy);
        } else {
            // Removed first, or the new table would be added to the good copy and leave the
            // program's own tables in it. The result is a sound SQLite file, so damage alone
            // cannot be the reason to refuse it.
            QFile::remove(copy);
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(copy);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t (x)"));
            other.close();
            // Drops the last handle; removeDatabase warns and leaves it unusable while one is
            // still held.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }
        const QByteArray before = contentOf(db.path());
        // Hidden files are listed too, so a leftover with a leading dot would show up in the
        // comparison.
        const QStringList namesBefore = QDir(db.folder()).entryList(QDir::Files | QDir::Hidden);
        try {
            Backup::restore(db.path(), copy);
            QFAIL("a bad copy was put back");
        } catch (const AppError &e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("Bản sao ")), qPrintable(e.description()));
        }
        QCOMPARE(contentOf(db.path()), before);
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files | QDir::Hidden), namesBefore);
    }

    void restoreReplacesTheFileByOneRename_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("subjects");
        // The rename decides: a stop before it leaves the old file with 7 subjects, a stop after
        // it the restored one with 2.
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
        // Filled comes once per file written: first for the copy kept aside, then for the
        // database. The count is raised before the test, so in the row for Filled the second file
        // already throws on that same call.
        FileWriter::setStepHook([&](FileWriter::Step at) {
            if (at == FileWriter::Step::Filled)
                ++writes;
            if (writes == 2 && int(at) == step)
                throw AppError(ErrorNumber::DeviceUnavailable, QStringLiteral("power cut"));
        });
        QVERIFY_THROWS_EXCEPTION(AppError, Backup::restore(db.path(), copy));
        // The hook refers to local variables, so it must be gone before the function returns;
        // later tests would also run into it.
        FileWriter::setStepHook({});
        QCOMPARE(writes, 2);
        // Wherever the write stopped, the database must be a whole file, old or new, never a
        // mixture.
        QCOMPARE(Integrity::faultOfCopy(db.path(), true), QString());
        QCOMPARE(count(db.path(), QStringLiteral("SELECT COUNT(*) FROM Mon")), subjects);
        const QStringList kept = QDir(db.folder()).entryList({QStringLiteral("Database.mdb.truoc-khoi-phuc-*")}, QDir::Files);
        QCOMPARE(kept.size(), qsizetype(1));
        QCOMPARE(count(QDir(db.folder()).filePath(kept.first()), QStringLiteral("SELECT COUNT(*) FROM Mon")), 7);
        // Working files start with a dot and the database name, and none may remain even after the
        // failure.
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
        // Making the copy rolled the journal back and removed it, so it is laid beside the
        // database again to give restore a hot one.
        QFile::copy(QStringLiteral(DAYHOC_SOURCE_DIR "/tests/core_data/hot-journal/Database.mdb-journal"),
                    path + QStringLiteral("-journal"));
        const QString aside = Backup::restore(path, copy);
        // A journal left here would be taken for that of the restored file, and its old pages
        // would be written into it at the next opening.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QCOMPARE(Integrity::faultOfCopy(path, true), QString());
        QCOMPARE(count(path, QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")), 98);
        // The file kept aside must be usable alone, without the journal it once depended on.
        QCOMPARE(Integrity::faultOfCopy(aside, true), QString());
    }
};

// Nothing here draws or uses fonts, so a core application object is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestSafekeeping)
#include "tst_safekeeping.moc"
