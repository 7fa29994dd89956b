// The reads of one class: its students' results for a subject, found from the
// class's students rather than from every result of the subject.
#include "AppError.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "GradeTableQueries.h"
#include "RecordCursor.h"
#include "RoomView.h"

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

// A register written by older programs: 10A1 stored with blanks before or
// after, in other letters (10a1, a class of its own), a class with a doubled
// blank, the blank class in three ways, and two classes alike but for case.
void fillSpellings(DatabaseFile &db)
{
    const QList<QVariantList> students{
        {1, QStringLiteral("An"), QStringLiteral("10A1")},      {2, QStringLiteral("Binh"), QStringLiteral("10A1 ")},
        {3, QStringLiteral("Cuong"), QStringLiteral("10a1")},   {4, QStringLiteral("Dung"), QStringLiteral(" 10A1")},
        {5, QStringLiteral("Em"), QStringLiteral("10  A2")},    {6, QStringLiteral("Giang"), QStringLiteral("10 A2")},
        {7, QStringLiteral("Ha"), QVariant()},                  {8, QStringLiteral("Khanh"), QStringLiteral(" ")},
        {9, QStringLiteral("Lan"), QStringLiteral("")},         {10, QStringLiteral("Minh"), QStringLiteral("10A1")},
        {11, QStringLiteral("Nga"), QStringLiteral("Chuyen Tin")}, {12, QStringLiteral("Oanh"), QStringLiteral("chuyen tin")}};
    for (const QVariantList &s : students) {
        db.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, ?, ?)"), s);
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, '1_1_1')"), {s[0]});
    }
    Database::closeAll();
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
    // A class is its name form: shown once, where it first stands.
    void theClassListFoldsBlanksOnly()
    {
        DatabaseFile db;
        fillSpellings(db);
        RecordCursor cursor;
        QCOMPARE(ClassNames(cursor, db.path()),
                 (QStringList{QStringLiteral("10A1"), QStringLiteral("10a1"), QStringLiteral("10 A2"), QStringLiteral(" "),
                              QStringLiteral("Chuyen Tin"), QStringLiteral("chuyen tin")}));
        QCOMPARE(db.column(QStringLiteral("SELECT COUNT(*) FROM Hoc_sinh WHERE Lop = '10A1 ' OR Lop = ' 10A1'")),
                 QStringList{QStringLiteral("2")}); // nothing stored is rewritten
    }

    void aClassByItsName_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as listed") << "10A1" << "10A1" << "";
        QTest::newRow("the class in other letters") << "10a1" << "10a1" << "";
        QTest::newRow("outer blanks") << " 10A1  " << "10A1" << "";
        QTest::newRow("inner blanks and case") << "10   a2" << "10 A2" << "";
        QTest::newRow("no class") << "" << " " << "";
        QTest::newRow("not in the register") << "10A9" << "" << "";
        QTest::newRow("two alike") << "CHUYEN TIN" << ""
                                   << "Tên \"CHUYEN TIN\" ứng với hai lớp: \"Chuyen Tin\" và \"chuyen tin\" !";
    }

    void aClassByItsName()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QFETCH(QString, refusal);
        DatabaseFile db;
        fillSpellings(db);
        RecordCursor cursor;
        try {
            const std::optional<QString> named = ClassNamed(cursor, db.path(), asked);
            QVERIFY(refusal.isEmpty());
            QCOMPARE(named.value_or(QString()), found);
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
    }

    // The class's queries find every stored spelling of it, the grade table's
    // and the room's alike.
    void everySpellingOfTheClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QList<int>>("students");
        QTest::newRow("with blanks around") << "10A1" << QList<int>{1, 2, 4, 10};
        QTest::newRow("in other letters") << "10a1" << QList<int>{3};
        QTest::newRow("with a doubled blank") << "10 A2" << QList<int>{5, 6};
        QTest::newRow("no class") << " " << QList<int>{7, 8, 9};
        QTest::newRow("not in the register") << "10A9" << QList<int>{};
    }

    void everySpellingOfTheClass()
    {
        QFETCH(QString, className);
        QFETCH(QList<int>, students);
        DatabaseFile db;
        fillSpellings(db);
        RecordCursor cursor;
        QList<int> results;
        for (const StudentResults &s : ClassResults(cursor, db.path(), 1, className))
            results << s.code;
        QCOMPARE(results, students);
        QList<int> room;
        for (const RoomStudent &s : RoomStudents(cursor, db.path(), 1, className))
            room << s.code;
        QCOMPARE(room, students);
    }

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
        if (olderFile && TestOnServer())
            QSKIP("an older program's file is a file, never a server's database");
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
        QTest::addColumn<bool>("twoSpellings");
        QTest::newRow("a class") << QStringLiteral("10A1") << false;
        QTest::newRow("no class") << QStringLiteral(" ") << false;
        QTest::newRow("a class stored two ways") << QStringLiteral("10A1") << true;
    }

    void startsFromTheClass()
    {
        QFETCH(QString, className);
        QFETCH(bool, twoSpellings);
        DatabaseFile db;
        if (TestOnServer())
            QSKIP("the server plans by its own statistics");
        fillRegister(db);
        if (twoSpellings)
            db.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (8, 'Tam', '10A1 ')"));
        RecordCursor cursor;
        const QStringList spellings = ClassSpellings(cursor, db.path(), className);
        QCOMPARE(spellings.size(), className == QLatin1String(" ") ? 2 : twoSpellings ? 2 : 1);
        const QStringList plan = planOf(db.path(), ClassResultsQuery(1, spellings));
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
