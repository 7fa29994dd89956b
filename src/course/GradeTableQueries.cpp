#include "GradeTableQueries.h"

#include "RecordCursor.h"
#include "Schema.h"
#include "TonePlacement.h"

#include <QSet>

namespace {

// A selection of one column of one table, in stored order.
template <class Column>
Query oneColumn(QLatin1StringView table, Column column)
{
    Query q = Query::wholeTable(QString(table));
    q.columns = QString(columnName(column));
    return q;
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
    cursor.bind(database, oneColumn(Schema::Hoc_sinh::table, Schema::Hoc_sinh::Lop));
    QStringList classes;
    QSet<QString> seen;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        QString c = cursor.text(0);
        if (c.isEmpty())
            c = QStringLiteral(" ");
        if (!seen.contains(c)) {
            seen.insert(c);
            classes << c;
        }
    }
    cursor.close();
    return classes;
}

std::optional<QString> ClassNamed(RecordCursor &cursor, const QString &database, const QString &name)
{
    const QStringList classes = ClassNames(cursor, database);
    const QString wanted = name.trimmed().isEmpty() ? QStringLiteral(" ") : name;
    if (classes.contains(wanted))
        return wanted;
    const QString folded = wanted.toCaseFolded();
    for (const QString &c : classes) {
        if (SameTonePlacement(c.toCaseFolded(), folded))
            return c;
    }
    return std::nullopt;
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

std::optional<qint16> SubjectCode(RecordCursor &cursor, const QString &database, const QString &name)
{
    // Compared here rather than in SQL: the tone marks of a name may stand in
    // either place, and a school has few subjects.
    using namespace Schema::Mon;
    Query q = Query::wholeTable(QString(table));
    q.columns = QStringLiteral("%1, %2").arg(columnName(Ma_mon), columnName(Ten_mon));
    cursor.bind(database, q);
    std::optional<qint16> code;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        if (SameTonePlacement(cursor.text(1), name)) {
            code = qint16(cursor.integer(0));
            break;
        }
    }
    cursor.close();
    return code;
}

QString ClassCondition(const QString &className)
{
    // No class, an empty text (older files) and a blank all list as the blank class.
    return className.trimmed().isEmpty() ? QStringLiteral("(Hoc_sinh.Lop IS NULL OR Hoc_sinh.Lop = '' OR Hoc_sinh.Lop = ?)")
                                         : QStringLiteral("Hoc_sinh.Lop = ?");
}

Query ClassResultsQuery(qint16 subjectCode, const QString &className)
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
    q.condition = ClassCondition(className) + QStringLiteral(" AND Diem_mon_hoc.Ma_mon = ? AND Diem_mon_hoc.Ma_hoc_sinh = Hoc_sinh.Ma_hoc_sinh");
    q.values = {className, subjectCode};
    return q;
}

std::vector<StudentResults> ClassResults(RecordCursor &cursor, const QString &database, qint16 subjectCode, const QString &className)
{
    enum { Code, Name, Results };
    cursor.bind(database, ClassResultsQuery(subjectCode, className));
    std::vector<StudentResults> students;
    for (; !cursor.atEOF(); cursor.moveNext())
        students.push_back({cursor.integer(Code), cursor.text(Name), cursor.text(Results)});
    cursor.close();
    return students;
}
