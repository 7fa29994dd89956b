/*
 * Brings one subject's results and requests from a source database into a target database. The
 * subject is found by name on each side, since its code may differ, and rows are then paired by
 * student code. All reading comes before the first write, and the writes share one transaction on
 * the target. Existing target results are merged entry by entry, while an existing request is kept
 * unless it is blank. The returned report tells what was added, merged, left unchanged or refused.
 */
#include "ResultsMerge.h"

#include "AppError.h"
#include "DataCopy.h"
#include "Database.h"
#include "ResultsText.h"
#include "Transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Binds by zero-based position, so the values must come in the order of the statement's question
// marks. Binding them anew on each call lets one prepared statement serve many rows.
void write(QSqlQuery &q, const QVariantList &values, const QString &what)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        Database::raise(q.lastError(), what);
}

QSqlQuery prepared(QSqlDatabase db, const QString &sql, const QString &what)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        Database::raise(q.lastError(), what);
    return q;
}

// Code 0 means that the file has no subject of this name; it becomes an error here, so the merge
// never runs with 0 as a subject code.
qint16 subjectIn(const QString &file, const QString &name)
{
    const qint16 code = SubjectCodeByName(file, name);
    if (code == 0)
        throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp %1 không có môn %2.").arg(file, name));
    return code;
}

int frameCount(QSqlDatabase db, qint16 subject)
{
    QSqlQuery q = BoundQuery(db, QStringLiteral("SELECT COUNT(*) FROM Noi_dung WHERE Ma_mon = ?"), {int(subject)},
                         QStringLiteral("Noi_dung"));
    return q.next() ? q.value(0).toInt() : 0;
}

// The target row's rowid is kept because the updates address the row by it, not by student and
// subject.
struct TargetRow {
    qint64 rowid = 0;
    QVariant value;
};

// Maps each student code to that student's row in the target. Table and column names are put into
// the SQL text because a placeholder can stand only for a value; they must come from the code, not
// from input.
QHash<qint64, TargetRow> targetRows(QSqlDatabase db, const QString &table, const QString &column, qint16 subject)
{
    QHash<qint64, TargetRow> rows;
    QSqlQuery q = BoundQuery(db, QStringLiteral("SELECT rowid, Ma_hoc_sinh, %1 FROM %2 WHERE Ma_mon = ? ORDER BY rowid")
                                 .arg(column, table),
                         {int(subject)}, table);
    while (q.next()) {
        const qint64 student = q.value(1).toLongLong();
        if (!rows.contains(student)) // at most one row per student; the first one counts
            rows.insert(student, {q.value(0).toLongLong(), q.value(2)});
    }
    return rows;
}

// Null, empty and whitespace-only values all count as no request.
bool blank(const QVariant &v)
{
    return v.isNull() || v.toByteArray().trimmed().isEmpty();
}

} // namespace

// Pairs the entries by position and keeps the one with more attempts; on a tie the source wins.
// With attempts 2, 5 in the source and 3, 5, 1 in the target, the result is the target's first
// entry, the source's second and the target's third, which has no partner.
QString MergeResultsText(const QString &source, const QString &target)
{
    const QStringList s = ResultsText::Entries(source);
    const QStringList t = ResultsText::Entries(target);
    QStringList merged;
    for (qsizetype k = 0; k < std::max(s.size(), t.size()); ++k) {
        if (k >= s.size())
            merged << t[k];
        else if (k >= t.size())
            merged << s[k];
        else
            merged << (ResultsText::Attempts(t[k]) > ResultsText::Attempts(s[k]) ? t[k] : s[k]);
    }
    return merged.join(QLatin1Char(' '));
}

MergeReport MergeResults(const QString &sourceFile, const QString &targetFile, const QString &subjectName)
{
    QSqlDatabase source = Database::connection(sourceFile);
    QSqlDatabase target = Database::connection(targetFile);
    const qint16 from = subjectIn(sourceFile, subjectName);
    const qint16 into = subjectIn(targetFile, subjectName);
    MergeReport report;
    const int sourceFrames = frameCount(source, from);
    const int targetFrames = frameCount(target, into);
    // Differing frame counts refuse the whole subject before anything is written: 40 against 42
    // returns a report with just this one line.
    if (sourceFrames != targetFrames) {
        report.refused << QStringLiteral("Môn %1: số liều khác nhau (%2 và %3), không chép kết quả.")
                              .arg(subjectName)
                              .arg(sourceFrames)
                              .arg(targetFrames);
        return report;
    }

    QSet<qint64> known;
    for (QSqlQuery q = BoundQuery(target, QStringLiteral("SELECT Ma_hoc_sinh FROM Hoc_sinh"), {}, QStringLiteral("Hoc_sinh"));
         q.next();)
        known.insert(q.value(0).toLongLong());
    QSet<qint64> refusedStudents;
    // Both loops below share this check, so an unknown student is reported once even when several
    // results and requests are skipped.
    auto isKnown = [&](qint64 student) {
        if (known.contains(student))
            return true;
        if (!refusedStudents.contains(student)) {
            refusedStudents.insert(student);
            report.refused << QStringLiteral("Học sinh %1: không có trong tệp đích, bỏ qua.").arg(student);
        }
        return false;
    };

    // Read everything first: the two may be one file.
    struct SourceRow {
        qint64 student;
        QVariant value;
    };
    // Unlike targetRows, this keeps a student's repeated rows; the loops below handle them one
    // after another in rowid order.
    auto sourceRows = [&](const QString &table, const QString &column) {
        QList<SourceRow> rows;
        QSqlQuery q = BoundQuery(source, QStringLiteral("SELECT Ma_hoc_sinh, %1 FROM %2 WHERE Ma_mon = ? ORDER BY rowid")
                                         .arg(column, table),
                             {int(from)}, table);
        while (q.next())
            rows.append({q.value(0).toLongLong(), q.value(1)});
        return rows;
    };
    const QString results = QStringLiteral("Diem_mon_hoc");
    const QString requests = QStringLiteral("TT_Nguoc");
    const QList<SourceRow> sourceResults = sourceRows(results, QStringLiteral("Ket_qua"));
    const QList<SourceRow> sourceRequests = sourceRows(requests, QStringLiteral("Yeu_cau"));
    QHash<qint64, TargetRow> targetResults = targetRows(target, results, QStringLiteral("Ket_qua"), into);
    QHash<qint64, TargetRow> targetRequests = targetRows(target, requests, QStringLiteral("Yeu_cau"), into);

    Transaction transaction(targetFile);
    QSqlQuery addResult = prepared(
        target, QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Du_phong, Ket_qua) VALUES (?, ?, NULL, ?)"),
        results);
    QSqlQuery setResult = prepared(target, QStringLiteral("UPDATE Diem_mon_hoc SET Ket_qua = ? WHERE rowid = ?"), results);
    for (const SourceRow &row : sourceResults) {
        if (!isKnown(row.student))
            continue;
        const auto found = targetResults.find(row.student);
        if (found == targetResults.end()) {
            write(addResult, {row.student, int(into), row.value}, results);
            // Recording the new row makes a second source row of the same student merge into it
            // instead of adding another.
            targetResults.insert(row.student, {addResult.lastInsertId().toLongLong(), row.value});
            report.merged << QStringLiteral("Học sinh %1: thêm kết quả.").arg(row.student);
            continue;
        }
        const QString merged = MergeResultsText(row.value.toString(), found->value.toString());
        // Equal text needs no write, so running the same merge again counts such rows as
        // unchanged.
        if (merged == found->value.toString()) {
            ++report.unchanged;
            continue;
        }
        write(setResult, {merged, found->rowid}, results);
        // Keeps the map in step with the table, so a later row of this student merges with the new
        // text and not with the old one.
        found->value = merged;
        report.merged << QStringLiteral("Học sinh %1: gộp kết quả.").arg(row.student);
    }

    QSqlQuery addRequest = prepared(
        target, QStringLiteral("INSERT INTO TT_Nguoc (Ma_mon, Ma_hoc_sinh, Yeu_cau) VALUES (?, ?, ?)"), requests);
    QSqlQuery setRequest = prepared(target, QStringLiteral("UPDATE TT_Nguoc SET Yeu_cau = ? WHERE rowid = ?"), requests);
    for (const SourceRow &row : sourceRequests) {
        // Blankness is tested first, so an unknown student whose request is blank does not appear
        // among the refused.
        if (blank(row.value) || !isKnown(row.student))
            continue;
        const auto found = targetRequests.find(row.student);
        if (found == targetRequests.end()) {
            write(addRequest, {int(into), row.student, row.value}, requests);
            targetRequests.insert(row.student, {addRequest.lastInsertId().toLongLong(), row.value});
        } else if (blank(found->value)) {
            write(setRequest, {row.value, found->rowid}, requests);
            found->value = row.value;
        } else {
            // The target already has a request of its own: it stays as it is and nothing is
            // reported.
            continue;
        }
        report.merged << QStringLiteral("Học sinh %1: thêm yêu cầu.").arg(row.student);
    }
    // Reached only when every write succeeded; an error thrown in either loop leaves the function
    // before the commit.
    transaction.commit();
    return report;
}
