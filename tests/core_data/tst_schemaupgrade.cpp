/*
 * Exercises numbered schema upgrades on real databases, in SQLite files or on a PostgreSQL server
 * depending on TestOnServer(). The usual pattern is to close the program's connections, let the
 * next access open the database again, and look at the version stamp, tables and rows it leaves.
 * Steps registered with Database::addUpgradeStep stay for the life of the process, so the slots
 * depend on their declared order and work out version numbers from Database::currentVersion(). Two
 * helpers use the SQLite C interface directly, so that stamping or reading a file does not itself
 * upgrade it.
 */
#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "Integrity.h"
#include "Server.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// A file of the schema stamped with another version, as an older or a newer
// program would have left it; never opened through the program's connection.
QString fileOfVersion(const QString &path, int version)
{
    Database::createFile(path);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = QByteArray("PRAGMA user_version = ") + QByteArray::number(version);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Reads the stamp over a read-only handle, which cannot start an upgrade. A file that was never
// stamped gives 0, SQLite's default; -1 means that no row came back.
int versionOf(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

} // namespace

// Numbered schema upgrades: the steps a file lacks run once, at open, in one
// transaction.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    // First, while only the program's own steps are there: the tests below add
    // steps of their own, one of which fails.
    void anOlderFileGetsTheIndexOfClasses()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (1, 'An', '10A1'), "
                               "(2, 'Binh', '10A2'), (3, 'Chi', NULL)"));
        // Finds the index by the column its definition ends with, so the comparison below also
        // checks its name. PostgreSQL folds unquoted names to lower case, hence the two spellings.
        const QString indexes = TestOnServer()
                                    ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'hoc_sinh' "
                                                     "AND indexdef LIKE '%(lop)' ORDER BY 1")
                                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                     "tbl_name = 'Hoc_sinh' AND sql LIKE '%(Lop)' ORDER BY 1");
        QCOMPARE(db.column(indexes), QStringList{TestOnServer() ? QStringLiteral("hoc_sinh_lop") : QStringLiteral("Hoc_sinh_Lop")});
        QVERIFY(db.schemaVersion() >= 2);

        // As the program before the index left it.
        db.exec(QStringLiteral("DROP INDEX Hoc_sinh_Lop"));
        // With the index dropped and the stamp put back to the base version, only the upgrade step
        // can bring the index back.
        db.setSchemaVersion(Database::SchemaVersion);
        // Steps run at open, so the connection has to be closed for the next query to set them
        // off.
        Database::closeAll();
        QCOMPARE(db.schemaVersion(), Database::currentVersion());
        QCOMPARE(db.column(indexes).size(), 1);
        // The rows were inserted before the upgrade; finding them again shows that the step added
        // the index without losing data.
        QCOMPARE(db.column(QStringLiteral("SELECT Ten_hoc_sinh FROM Hoc_sinh WHERE Lop = ? ORDER BY rowid"), {QStringLiteral("10A2")}),
                 QStringList{QStringLiteral("Binh")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh")).toInt(), 3);
    }

    // Another program's database has no version of ours: no step touches it,
    // and the caller refuses it by what it lacks.
    void anotherProgramsFileIsLeftAsItIs()
    {
        if (TestOnServer())
            QSKIP("a server without the program's tables is refused when opened");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("khac.mdb"));
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "CREATE TABLE Sach (Ma INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Opening through the program's connection is the moment when steps would run. The stamp
        // is then read over a separate handle and must still be 0.
        Database::connection(path);
        Database::closeAll();
        QCOMPARE(versionOf(path), 0);
    }

    // Registers one step that succeeds and one that throws, and opens the same database after
    // each. The Mon row inserted at the start is what the failing step deletes, so its survival
    // shows the rollback.
    void stepsRunOnceAndAFailedStepLeavesTheFileAsItWas()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon) VALUES (1)"));
        Database::closeAll();
        int runs = 0;
        // Both numbers are fixed before any step is added, because currentVersion() rises with
        // each one. If it is 2 now, next is 3 and later is 4.
        const int next = Database::currentVersion() + 1, later = next + 1; // after the program's own steps
        Database::addUpgradeStep(next, [&](QSqlDatabase &c) {
            ++runs;
            QSqlQuery(c).exec(QStringLiteral("CREATE TABLE Buoc_hai (x INTEGER)"));
        });
        QCOMPARE(Database::currentVersion(), next);
        if (TestOnServer())
            TestServer::shared().spoil(db.path()); // the steps add tables
        // Asking for the version opens the database, which runs the new step.
        QCOMPARE(db.schemaVersion(), next);
        QCOMPARE(runs, 1);
        Database::closeAll();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Buoc_hai")).toInt(), 0);
        // The step ignores the result of its CREATE TABLE, so a second run would fail silently
        // there; the counter is what reveals it.
        QCOMPARE(runs, 1);

        // The file is read byte by byte below, so no connection may still be holding it.
        Database::closeAll();
        QFile file(db.path());
        QByteArray before;
        if (!TestOnServer()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
            file.close();
        }
        // Both statements do their work before the throw, so the rollback has a new table and a
        // deleted row to undo.
        Database::addUpgradeStep(later, [](QSqlDatabase &c) {
            QSqlQuery(c).exec(QStringLiteral("CREATE TABLE Buoc_ba (x INTEGER)"));
            QSqlQuery(c).exec(QStringLiteral("DELETE FROM Mon"));
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("bước ba hỏng"));
        });
        QVERIFY_THROWS_EXCEPTION(AppError, Database::connection(db.path()));
        Database::closeAll();
        if (TestOnServer()) {
            // Read past the upgrade that cannot be made: the database as it was.
            QSqlDatabase raw = Server::open(db.path(), QStringLiteral("as it was"));
            {
                // The query lives in its own block because it must be gone before the connection
                // is closed and removed.
                QSqlQuery q(raw);
                // to_regclass gives NULL for a table that does not exist, so the third column is
                // true when the step's table was rolled back.
                QVERIFY(q.exec(QStringLiteral("SELECT version, (SELECT COUNT(*) FROM Mon), to_regclass('buoc_ba') IS NULL "
                                              "FROM dayhoc_schema")) && q.next());
                QCOMPARE(q.value(0).toInt(), next);
                QCOMPARE(q.value(1).toInt(), 1);
                QVERIFY(q.value(2).toBool());
            }
            raw.close();
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("as it was"));
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            // SQLite keeps a rollback journal beside the file during a transaction; one left
            // behind would mean the transaction was not finished.
            QVERIFY(!QFile::exists(db.path() + QStringLiteral("-journal")));
        }

        // Steps come in order only.
        QVERIFY_THROWS_EXCEPTION(AppError, Database::addUpgradeStep(later, [](QSqlDatabase &) {}));
    }

    // A daily copy made before an upgrade is put back and brought up to date
    // when opened; one a newer program made cannot be opened, and is refused.
    void copiesOfOlderVersionsAreGoodNewerOnesNot_data()
    {
        // The rows carry words instead of numbers because the current version depends on the steps
        // registered by the time the test body runs.
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("usable");
        QTest::newRow("no version: not our file") << QStringLiteral("none") << false;
        QTest::newRow("the first version") << QStringLiteral("first") << true;
        QTest::newRow("one version older") << QStringLiteral("older") << true;
        QTest::newRow("this version") << QStringLiteral("current") << true;
        QTest::newRow("one version newer") << QStringLiteral("newer") << false;
    }

    void copiesOfOlderVersionsAreGoodNewerOnesNot()
    {
        QFETCH(QString, version);
        QFETCH(bool, usable);
        // Leaves at least two versions above the base, so that "first" and "older" differ even
        // when this slot runs alone. With a base of 1 and a current version of 3, they are 1 and
        // 2. Later data rows find the steps in place and add none.
        while (Database::currentVersion() < Database::SchemaVersion + 2)
            Database::addUpgradeStep(Database::currentVersion() + 1, [](QSqlDatabase &) {});
        const int current = Database::currentVersion();
        const int stamped = version == QLatin1String("none")    ? 0
                            : version == QLatin1String("first") ? Database::SchemaVersion
                            : version == QLatin1String("older") ? current - 1
                            : version == QLatin1String("newer") ? current + 1
                                                                : current;
        QTemporaryDir folder;
        // The target carries the current version, so its stamp afterwards tells whether an older
        // copy has replaced it.
        const QString target = fileOfVersion(folder.filePath(QStringLiteral("Database.mdb")), current);
        const QString copy = fileOfVersion(folder.filePath(QStringLiteral("Database-2026-12-19.mdb")), stamped);

        QCOMPARE(Integrity::faultOfCopy(copy, true),
                 usable ? QString()
                        : QStringLiteral("schema version %1, this program writes version %2").arg(stamped).arg(current));
        if (usable) {
            QVERIFY(!Backup::restore(target, copy).isEmpty());
            // Restoring does not upgrade: the copy's own stamp is still there until the program
            // opens the file.
            QCOMPARE(versionOf(target), stamped);
        } else {
            QVERIFY_THROWS_EXCEPTION(AppError, Backup::restore(target, copy));
            QCOMPARE(versionOf(target), current);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing kept aside, nothing changed
        }
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
