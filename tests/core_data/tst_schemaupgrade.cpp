#include "AppError.h"
#include "Database.h"
#include "DatabaseFile.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// Numbered schema upgrades: the steps a file lacks run once, at open, in one
// transaction.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    void stepsRunOnceAndAFailedStepLeavesTheFileAsItWas()
    {
        DatabaseFile db;
        db.exec(QStringLiteral("INSERT INTO Mon (Ma_mon) VALUES (1)"));
        Database::closeAll();
        int runs = 0;
        Database::addUpgradeStep(2, [&](QSqlDatabase &c) {
            ++runs;
            QSqlQuery(c).exec(QStringLiteral("CREATE TABLE Buoc_hai (x INTEGER)"));
        });
        QCOMPARE(Database::currentVersion(), 2);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        QCOMPARE(runs, 1);
        Database::closeAll();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Buoc_hai")).toInt(), 0);
        QCOMPARE(runs, 1);

        Database::closeAll();
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        Database::addUpgradeStep(3, [](QSqlDatabase &c) {
            QSqlQuery(c).exec(QStringLiteral("CREATE TABLE Buoc_ba (x INTEGER)"));
            QSqlQuery(c).exec(QStringLiteral("DELETE FROM Mon"));
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("bước ba hỏng"));
        });
        QVERIFY_THROWS_EXCEPTION(AppError, Database::connection(db.path()));
        Database::closeAll();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(db.path() + QStringLiteral("-journal")));

        // Steps come in order only.
        QVERIFY_THROWS_EXCEPTION(AppError, Database::addUpgradeStep(3, [](QSqlDatabase &) {}));
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
