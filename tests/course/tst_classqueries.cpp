// The reads of one class: its students' results for a subject, found from the
// class's students rather than from every result of the subject.
#include "Database.h"
#include "DatabaseFile.h"
#include "GradeTableQueries.h"
#include "RecordCursor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Three classes mixed in the register (the blank one stored as NULL, a blank
// and an empty text), results for two subjects, a student of 10A1 without
// results, and results of a code no student has.
void fillRegister(DatabaseFile &db)
{
    const QList<QVariantList> students{
        {5, QStringLiteral("Nam"), QStringLiteral("10A1")}, {2, QStringLiteral("Hai"), QStringLiteral("10A2")},
        {9, QStringLiteral("Chin"), QStringLiteral("10A1")}, {3, QStringLiteral("Ba"), QVariant()},
        {1, QStringLiteral("Mot"), QStringLiteral("10A1")},  {4, QStringLiteral("Bon"), QStringLiteral(" ")},
        {7, QStringLiteral("Bay"), QStringLiteral("10A1")}, {6, QStringLiteral("Sau"), QStringLiteral("")}};
    for (const QVariantList &s : students)
        db.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, ?, ?)"), s);
    // Stored in another order than the register's, as results come in.
    for (const int code : {1, 9, 6, 3, 4, 2, 5, 8})
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, ?)"), {code, QStringLiteral("1_%1_1").arg(code)});
    for (const int code : {5, 9})
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 2, NULL, '2_1_1')"), {code});
}

QStringList resultsOf(const QString &database, const QString &className)
{
    RecordCursor cursor;
    QStringList out;
    for (const StudentResults &s : ClassResults(cursor, database, 1, className))
        out << QStringLiteral("%1 %2 %3").arg(s.code).arg(s.name, s.resultsText);
    return out;
}

QStringList planOf(const QString &database, const Query &query)
{
    QSqlQuery q(Database::connection(database));
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + query.selectText()))
        return {q.lastError().text()};
    for (const QVariant &v : query.values)
        q.addBindValue(v);
    if (!q.exec())
        return {q.lastError().text()};
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps;
}

} // namespace

class TestClassQueries : public QObject {
    Q_OBJECT

private slots:
    // In the register's order; a blank class stands for the students without one.
    void theClassInRegisterOrder_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("with the index of classes") << false;
        QTest::newRow("an older file, opened read-only") << true;
    }

    void theClassInRegisterOrder()
    {
        QFETCH(bool, olderFile);
        DatabaseFile db;
        fillRegister(db);
        if (olderFile) {
            db.exec(QStringLiteral("DROP INDEX Hoc_sinh_Lop"));
            db.setSchemaVersion(Database::SchemaVersion);
            Database::closeAll();
            Database::setReadOnly(db.path(), true);
        }
        QCOMPARE(resultsOf(db.path(), QStringLiteral("10A1")),
                 (QStringList{QStringLiteral("5 Nam 1_5_1"), QStringLiteral("9 Chin 1_9_1"), QStringLiteral("1 Mot 1_1_1")}));
        QCOMPARE(resultsOf(db.path(), QStringLiteral(" ")),
                 (QStringList{QStringLiteral("3 Ba 1_3_1"), QStringLiteral("4 Bon 1_4_1"), QStringLiteral("6 Sau 1_6_1")}));
        QCOMPARE(resultsOf(db.path(), QStringLiteral("10A3")), QStringList{});
        if (olderFile) {
            QCOMPARE(db.schemaVersion(), Database::SchemaVersion); // read-only: never brought up to date
            Database::setReadOnly(db.path(), false);
        }
    }

    // The class's students are read first, by the index of classes, then each
    // one's result by subject and code: never every result of the subject.
    void startsFromTheClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("a class") << QStringLiteral("10A1");
        QTest::newRow("no class") << QStringLiteral(" ");
    }

    void startsFromTheClass()
    {
        QFETCH(QString, className);
        DatabaseFile db;
        if (TestOnServer())
            QSKIP("the server plans by its own statistics");
        fillRegister(db);
        const QStringList plan = planOf(db.path(), ClassResultsQuery(1, className));
        const auto at = [&](const QString &step) {
            for (qsizetype i = 0; i < plan.size(); ++i)
                if (plan[i].startsWith(step))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype students = at(QStringLiteral("SEARCH Hoc_sinh USING INDEX Hoc_sinh_Lop (Lop=?)"));
        const qsizetype results =
            at(QStringLiteral("SEARCH Diem_mon_hoc USING INDEX Diem_mon_hoc_codes (Ma_mon=? AND Ma_hoc_sinh=?)"));
        QVERIFY2(students >= 0 && results > students, qPrintable(plan.join(QLatin1String(" | "))));
    }
};

QTEST_GUILESS_MAIN(TestClassQueries)
#include "tst_classqueries.moc"
