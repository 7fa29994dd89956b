#include "GradeTableQueries.h"

#include "AppError.h"
#include "NameLookup.h"
#include "PlainText.h"
#include "RecordCursor.h"
#include "Schema.h"

namespace {

// A selection of one column of one table, in stored order.
template <class Column>
Query oneColumn(QLatin1StringView table, Column column)
{
    Query q = Query::wholeTable(QString(table));
    q.columns = QString(columnName(column));
    return q;
}

// Each text the register holds as a class, once, in the order first stored (a
// student without a class as an empty text). One row per text is read, by the
// index of classes.
QStringList storedClasses(RecordCursor &cursor, const QString &database)
{
    Query q = oneColumn(Schema::Hoc_sinh::table, Schema::Hoc_sinh::Lop);
    q.condition = QStringLiteral("Hoc_sinh.rowid IN (SELECT MIN(rowid) FROM Hoc_sinh GROUP BY Lop)");
    cursor.bind(database, q);
    QStringList stored;
    for (; !cursor.atEOF(); cursor.moveNext())
        stored << cursor.text(0);
    cursor.close();
    return stored;
}

// A class as the list shows it: its name form, a single blank for none.
QString listedClass(const QString &stored)
{
    const QString c = PlainText::nameForm(stored);
    return c.isEmpty() ? QStringLiteral(" ") : c;
}

} // namespace

QStringList SubjectNames(RecordCursor &cursor, const QString &database)
{
    cursor.bind(database, oneColumn(Schema::Mon::table, Schema::Mon::Ten_mon));
    QStringList names;
    for (; !cursor.atEOF(); cursor.moveNext())
        names << cursor.text(0);
    cursor.close();
    return names;
}

QStringList ClassNames(RecordCursor &cursor, const QString &database)
{
    QStringList classes;
    for (const QString &stored : storedClasses(cursor, database)) {
        const QString c = listedClass(stored);
        if (!classes.contains(c))
            classes << c;
    }
    return classes;
}

std::optional<QString> ClassNamed(RecordCursor &cursor, const QString &database, const QString &name)
{
    const QStringList classes = ClassNames(cursor, database);
    const NameLookup found = LookUpName(classes, listedClass(name));
    if (found.outcome == NameLookup::Ambiguous)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tên \"%1\" ứng với hai lớp: \"%2\" và \"%3\" !")
                                                       .arg(name, classes[found.index], classes[found.other]));
    if (found.outcome == NameLookup::None)
        return std::nullopt;
    return classes[found.index];
}

QStringList ClassSpellings(RecordCursor &cursor, const QString &database, const QString &className)
{
    const QString listed = listedClass(className);
    QStringList spellings;
    for (const QString &stored : storedClasses(cursor, database))
        if (listedClass(stored) == listed && !spellings.contains(stored))
            spellings << stored;
    return spellings;
}

int SubjectFrameCount(RecordCursor &cursor, const QString &database, qint16 subjectCode)
{
    using namespace Schema::Noi_dung;
    Query q = oneColumn(table, Ma_lieu);
    q.addTerm(QString(columnName(Ma_mon)), subjectCode);
    cursor.bind(database, q);
    const int count = cursor.recordCount();
    cursor.close();
    return count;
}

std::optional<NamedSubject> SubjectNamed(RecordCursor &cursor, const QString &database, const QString &name)
{
    // Compared here rather than in SQL: the tone marks of a name may stand in
    // either place, and a school has few subjects.
    using namespace Schema::Mon;
    Query q = Query::wholeTable(QString(table));
    q.columns = QStringLiteral("%1, %2").arg(columnName(Ma_mon), columnName(Ten_mon));
    cursor.bind(database, q);
    QList<qint16> codes;
    QStringList names;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        codes << qint16(cursor.integer(0));
        names << cursor.text(1);
    }
    cursor.close();
    const NameLookup found = LookUpName(names, name);
    if (found.outcome == NameLookup::Ambiguous)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tên \"%1\" ứng với hai môn học: \"%2\" và \"%3\" !")
                                                       .arg(name, names[found.index], names[found.other]));
    if (found.outcome == NameLookup::None)
        return std::nullopt;
    return NamedSubject{codes[found.index], names[found.index]};
}

std::optional<qint16> SubjectCode(RecordCursor &cursor, const QString &database, const QString &name)
{
    if (const std::optional<NamedSubject> subject = SubjectNamed(cursor, database, name))
        return subject->code;
    return std::nullopt;
}

QString ClassCondition(const QStringList &spellings)
{
    // No class, an empty text (older files) and blanks all list as the blank
    // class; a bound empty text may travel as Null, so '' is written out.
    QStringList terms;
    qsizetype bound = 0;
    for (const QString &s : spellings) {
        if (s.isEmpty())
            terms = {QStringLiteral("Hoc_sinh.Lop IS NULL"), QStringLiteral("Hoc_sinh.Lop = ''")};
        else
            ++bound;
    }
    if (bound > 0) {
        QStringList marks(bound, QStringLiteral("?"));
        terms << QStringLiteral("Hoc_sinh.Lop IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    if (terms.isEmpty())
        return QStringLiteral("1 = 0");
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVariantList ClassValues(const QStringList &spellings)
{
    QVariantList values;
    for (const QString &s : spellings)
        if (!s.isEmpty())
            values << s;
    return values;
}

Query ClassResultsQuery(qint16 subjectCode, const QStringList &spellings)
{
    // Only the three columns the grade table shows: the results texts of a big
    // class are read once, and nothing else of the two tables.
    Query q = Query::wholeTable(QString(Schema::Hoc_sinh::table));
    q.columns = QStringLiteral("Hoc_sinh.Ma_hoc_sinh, Hoc_sinh.Ten_hoc_sinh, Diem_mon_hoc.Ket_qua");
    // The class's students first (the index on Lop), then each one's result by
    // (Ma_mon, Ma_hoc_sinh): the time follows the class, not the subject's
    // results. SQLite keeps the left table of a CROSS JOIN outside; without
    // statistics it would rather read every result of the subject first.
    q.joins = QStringLiteral("CROSS JOIN Diem_mon_hoc");
    q.condition = ClassCondition(spellings) + QStringLiteral(" AND Diem_mon_hoc.Ma_mon = ? AND Diem_mon_hoc.Ma_hoc_sinh = Hoc_sinh.Ma_hoc_sinh");
    q.values = ClassValues(spellings) << subjectCode;
    return q;
}

std::vector<StudentResults> ClassResults(RecordCursor &cursor, const QString &database, qint16 subjectCode, const QString &className)
{
    enum { Code, Name, Results };
    cursor.bind(database, ClassResultsQuery(subjectCode, ClassSpellings(cursor, database, className)));
    std::vector<StudentResults> students;
    for (; !cursor.atEOF(); cursor.moveNext())
        students.push_back({cursor.integer(Code), cursor.text(Name), cursor.text(Results)});
    cursor.close();
    return students;
}
