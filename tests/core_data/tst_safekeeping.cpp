// How the data layer keeps a year of results: durable commits (the folder is
// synced after the journal goes), the integrity check, read-only opening of a
// damaged file, and the daily backups with their rotation and restore.
#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "Integrity.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <sqlite3.h>

namespace {

// A VFS that passes everything to the real one and records each file deletion
// with whether SQLite asked for the folder to be synced after it.
struct DeleteLog {
    QStringList synced;
    QStringList unsynced;
};
DeleteLog g_deletes;
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_shim;

int shimDelete(sqlite3_vfs *, const char *path, int syncDir)
{
    (syncDir ? g_deletes.synced : g_deletes.unsynced) << QString::fromUtf8(path);
    return g_real->xDelete(g_real, path, syncDir);
}

void addSubjects(const QString &file, int from, int count)
{
    Transaction t(file);
    RecordCursor c;
    Query q = Query::wholeTable(Schema::Mon::table);
    q.condition = QStringLiteral("0");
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
void damage(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    QVERIFY(size > 8 * 4096);
    f.seek(size / 2);
    f.write(QByteArray(3 * 4096, '\x5a'));
}

} // namespace

class TestSafekeeping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_real = sqlite3_vfs_find(nullptr);
        g_shim = *g_real;
        g_shim.zName = "dayhoc-delete-log";
        g_shim.xDelete = shimDelete;
        QCOMPARE(sqlite3_vfs_register(&g_shim, 1), SQLITE_OK);
    }

    void cleanup()
    {
        Database::closeAll();
    }

    void commitSyncsTheFolderAfterTheJournalGoes()
    {
        DatabaseFile db;
        Database::closeAll();
        g_deletes = DeleteLog();
        addSubjects(db.path(), 1, 3);
        const QString journal = db.path() + QStringLiteral("-journal");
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
        Database::setReadOnly(db.path(), true);
        QVERIFY(Database::isReadOnly(QStringLiteral("Database.mdb")));
        RecordCursor c;
        c.bind(db.path(), Query::wholeTable(Schema::Mon::table));
        QCOMPARE(c.recordCount() > 0, true);
        try {
            addSubjects(db.path(), 10, 1);
            QFAIL("a read-only file took a write");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), ErrorNumber::ReadOnlyDatabase);
        }
        Database::closeAll();
        Database::setReadOnly(db.path(), false);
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
};

QTEST_GUILESS_MAIN(TestSafekeeping)
#include "tst_safekeeping.moc"
