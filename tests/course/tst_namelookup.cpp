// How a name given by a teacher finds a stored subject or class: exactly as
// stored first, else alike but for case, blanks and tone placement, and two
// alike refused rather than one picked.
#include "AppError.h"
#include "DataCopy.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "GradeTableQueries.h"
#include "NameLookup.h"
#include "RecordCursor.h"

#include <QtTest>

namespace {

// The subjects of a file, with codes 1, 2, … in stored order.
void storeSubjects(DatabaseFile &db, const QStringList &names)
{
    // Codes start at 1 while the list starts at 0, so the subject with code c is names[c - 1];
    // subjectsByName depends on this when it checks the name it got back.
    for (qsizetype i = 0; i < names.size(); ++i)
        db.insert(QStringLiteral("Mon"), {int(i + 1), names[i], QVariant(), true, QVariant(), QVariant(), QVariant()});
    // The look-ups under test get only the file's path, so the connections used for the inserts
    // are closed first.
    Database::closeAll();
}

} // namespace

// The rule is tried twice: on plain lists through LookUpName, then on a stored file through
// SubjectNamed, SubjectCodeByName and SubjectCode, which have to agree with each other.
class TestNameLookup : public QObject {
    Q_OBJECT

private slots:
    void theRule_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("other");
        // Kept as int to fit the int column "outcome". In the rows below, -1 stands for an index
        // that points at no name.
        const int found = NameLookup::Found, none = NameLookup::None, two = NameLookup::Ambiguous;
        const QStringList school{"Tin học", "Hoà nhạc", "Toán"};
        QTest::newRow("exact") << school << "Toán" << found << 2 << -1;
        QTest::newRow("case") << school << "tin HỌC" << found << 0 << -1;
        QTest::newRow("outer blanks") << school << " Tin học " << found << 0 << -1;
        QTest::newRow("inner blanks") << school << "Tin   học" << found << 0 << -1;
        // The blank is on the stored side here: blanks are evened out in both names, not just in
        // the one typed.
        QTest::newRow("a stored blank") << QStringList{"Tin học ", "Toán"} << "Tin học" << found << 0 << -1;
        QTest::newRow("tone placement") << school << "Hòa nhạc" << found << 1 << -1;
        QTest::newRow("tone placement, case and blanks") << school << "  HÒA  nhạc" << found << 1 << -1;
        // Only the place of a tone mark is free. "Hoa" has no mark at all, so it is not "Hoà".
        QTest::newRow("other marks are another name") << school << "Hoa nhạc" << none << -1 << -1;
        // The whole name has to agree; the first word of "Tin học" finds nothing.
        QTest::newRow("other letters") << school << "Tin" << none << -1 << -1;
        QTest::newRow("nothing stored") << QStringList{} << "Tin học" << none << -1 << -1;
        // Index 0 is alike too, but the exact name at index 1 wins and no ambiguity is reported.
        QTest::newRow("exact before one alike") << QStringList{"tin học", "Tin học"} << "Tin học" << found << 1 << -1;
        QTest::newRow("exact with its blank") << QStringList{"Tin học", "Tin học "} << "Tin học " << found << 1 << -1;
        QTest::newRow("two alike by case") << QStringList{"Tin học", "TIN HỌC"} << "tin học" << two << 0 << 1;
        // The typed name is exact to neither, and both indexes come back in stored order: 1, then
        // 2.
        QTest::newRow("two alike by blanks") << QStringList{"Toán", "Tin học", "Tin học "} << " Tin học  " << two << 1 << 2;
        QTest::newRow("two alike by tone placement") << QStringList{"Hoà nhạc", "Hòa nhạc"} << "hoà nhạc" << two << 0 << 1;
        // Two identical names are no ambiguity: the first index is given and other stays -1.
        QTest::newRow("one name stored twice") << QStringList{"Tin học", "Tin học"} << "tin học" << found << 0 << -1;
    }

    void theRule()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, wanted);
        QFETCH(int, outcome);
        QFETCH(int, index);
        QFETCH(int, other);
        const NameLookup found = LookUpName(stored, wanted);
        QCOMPARE(int(found.outcome), outcome);
        QCOMPARE(int(found.index), index);
        QCOMPARE(int(found.other), other);
    }

    // Every look-up of a subject by its name (the grade table, the tools, copy,
    // merge, the web export) goes through the one rule.
    void subjectsByName_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("refusal");
        const QStringList school{"Tin học", "Hoà nhạc"};
        QTest::newRow("exact") << school << "Tin học" << 1 << "";
        QTest::newRow("small letters and a blank") << school << "tin học " << 1 << "";
        QTest::newRow("tone placement") << school << "Hòa  Nhạc" << 2 << "";
        QTest::newRow("none") << school << "Toán" << 0 << "";
        // The exact name stands at index 1, hence code 2, although code 1 differs by just a blank.
        QTest::newRow("exact among two alike") << QStringList{"Tin học ", "Tin học"} << "Tin học" << 2 << "";
        QTest::newRow("two alike") << QStringList{"Tin học ", "TIN HỌC"} << "tin học"
                                   << 0 << "Tên \"tin học\" ứng với hai môn học: \"Tin học \" và \"TIN HỌC\" !";
    }

    void subjectsByName()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, wanted);
        QFETCH(int, code);
        QFETCH(QString, refusal);
        DatabaseFile db;
        storeSubjects(db, stored);
        RecordCursor cursor;
        if (!refusal.isEmpty()) {
            // Both look-ups have to throw. QFAIL leaves the test function, so one that returns
            // normally ends the test there.
            for (const auto &lookUp : std::initializer_list<std::function<void()>>{
                     [&] { SubjectNamed(cursor, db.path(), wanted); },
                     [&] { SubjectCodeByName(db.path(), wanted); }}) {
                try {
                    lookUp();
                    QFAIL("two subjects alike were not refused");
                } catch (const AppError &e) {
                    // The message quotes both names as stored, so the blank after "Tin học " has
                    // to be in it.
                    QCOMPARE(e.description(), refusal);
                }
            }
            return;
        }
        const std::optional<NamedSubject> subject = SubjectNamed(cursor, db.path(), wanted);
        QCOMPARE(subject ? int(subject->code) : 0, code);
        if (subject)
            QCOMPARE(subject->name, stored[code - 1]);
        // No subject is told in three ways: an empty optional from SubjectNamed, 0 from
        // SubjectCodeByName, an empty optional from SubjectCode. All are compared as 0.
        QCOMPARE(int(SubjectCodeByName(db.path(), wanted)), code);
        QCOMPARE(SubjectCode(cursor, db.path(), wanted).value_or(0), qint16(code));
    }
};

QTEST_GUILESS_MAIN(TestNameLookup)
#include "tst_namelookup.moc"
