/*
 * Carries one subject's results and requests from a source into a target database. The source is
 * read whole into a ResultsSource; the merge then works inside a single run of the target's Store.
 * There each source entry moves from its place in the source's frame order to the place the same
 * frame has in the target, and is merged with what the student already holds. The maps of target
 * rows are read once and updated after each write, so a later source row of the same student meets
 * the merged state, not the old one.
 */
#include "ResultsMerge.h"

#include "AppError.h"
#include "DataCopy.h"
#include "Database.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "Store.h"

#include <QHash>
#include <QSet>

namespace {

// Callers carry on without a check after calling this, since it leaves only by throwing.
[[noreturn]] void noSubject(const QString &file, const QString &name)
{
    throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp %1 không có môn %2.").arg(file, name));
}

// Updates address the row by this rowid, so where a student has several rows for the subject, only
// the one that was read is changed.
struct TargetRow {
    qint64 rowid = 0;
    QVariant value;
};

// Table and column names cannot be bound as SQL values, so they are put into the text and must
// come from constants in the code; the subject code is bound.
QHash<qint64, TargetRow> targetRows(Writes &w, const QString &table, const QString &column, qint16 subject)
{
    QHash<qint64, TargetRow> rows;
    for (StoreRows r = w.select(QStringLiteral("SELECT rowid, Ma_hoc_sinh, %1 FROM %2 WHERE Ma_mon = ? ORDER BY rowid")
                                    .arg(column, table),
                                {int(subject)});
         r.next();) {
        const qint64 student = r.value(1).toLongLong();
        if (!rows.contains(student)) // at most one row per student; the first one counts
            rows.insert(student, {r.value(0).toLongLong(), r.value(2)});
    }
    return rows;
}

// Unlike targetRows, this keeps repeated rows of a student; the merge takes them one after another
// in rowid order.
QList<ResultsSource::Row> sourceRows(QSqlDatabase db, const QString &table, const QString &column, qint16 subject)
{
    QList<ResultsSource::Row> rows;
    QSqlQuery q = BoundQuery(db, QStringLiteral("SELECT Ma_hoc_sinh, %1 FROM %2 WHERE Ma_mon = ? ORDER BY rowid")
                                     .arg(column, table),
                             {int(subject)}, table);
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1)});
    return rows;
}

// True for NULL, for an empty value and for one of white space only. Testing the bytes serves
// stored text and RTF alike.
bool blank(const QVariant &v)
{
    return v.isNull() || v.toByteArray().trimmed().isEmpty();
}

// A frame's identity across two files: its codes below the subject, whose own
// code may differ between them.
QList<int> targetPlaces(const QList<FrameOrder::Frame> &from, const QList<FrameOrder::Frame> &into)
{
    // Result k is the 0-based target place of source frame k, or -1. Source frames A, B, C against
    // target frames B, C, D give -1, 0, 1. If two target frames share all three codes, the later
    // place is used.
    QHash<QList<int>, int> places;
    for (int j = 0; j < into.size(); ++j)
        places.insert({into[j].Ma_chuong_bai, into[j].Ma_muc, into[j].Ma_lieu}, j);
    QList<int> mapped;
    for (const FrameOrder::Frame &f : from)
        mapped << places.value({f.Ma_chuong_bai, f.Ma_muc, f.Ma_lieu}, -1);
    return mapped;
}

struct Aligned {
    QStringList entries; // by target place; empty where the source has none
    QList<int> lacking;  // 1-based source places whose frame the target lacks
};

// Reorders one student's entries into target order. With places 1, -1, 0 the entries a, b, c
// become c, a, and lacking holds 2.
Aligned align(const QStringList &entries, const QList<int> &places)
{
    Aligned aligned;
    for (int k = 0; k < entries.size(); ++k) {
        // The default of -1 also covers a text with more entries than the source has frames: the
        // surplus entries are reported as lacking.
        const int j = places.value(k, -1);
        if (j < 0) {
            aligned.lacking << k + 1;
            continue;
        }
        // Growing the list fills it with empty strings, which mergeAligned reads as gaps until a
        // later entry lands there.
        if (aligned.entries.size() <= j)
            aligned.entries.resize(j + 1);
        aligned.entries[j] = entries[k];
    }
    return aligned;
}

// Merges entry by entry; a results text holds no gaps, so merging stops at the
// first place neither side has (the source's later entries are counted).
QString mergeAligned(const QStringList &s, const QStringList &t, int *leftOut)
{
    QStringList merged;
    const qsizetype n = std::max(s.size(), t.size());
    qsizetype k = 0;
    for (; k < n; ++k) {
        const QString from = k < s.size() ? s[k] : QString();
        const QString into = k < t.size() ? t[k] : QString();
        // Skipping the gap instead would move every later entry one place down, onto another
        // frame. With source a, (empty), c and target x, only place 1 is merged and c is left out.
        if (from.isEmpty() && into.isEmpty())
            break;
        // Whole entries are chosen by their attempts, and scores are not compared: a source entry
        // with 3 attempts replaces a target entry with 2 even if its score is lower.
        if (from.isEmpty())
            merged << into;
        else if (into.isEmpty())
            merged << from;
        else
            merged << (ResultsText::Attempts(into) > ResultsText::Attempts(from) ? into : from);
    }
    if (leftOut) {
        *leftOut = 0;
        // Goes on from the place where merging stopped, so it counts nothing when the loop above
        // reached the end.
        for (; k < s.size(); ++k)
            if (!s[k].isEmpty())
                ++*leftOut;
    }
    return merged.join(QLatin1Char(' '));
}

} // namespace

// Entries are paired by position alone, so both texts must follow the same frame order; texts from
// databases with different frames go through align first.
QString MergeResultsText(const QString &source, const QString &target)
{
    return mergeAligned(ResultsText::Entries(source), ResultsText::Entries(target), nullptr);
}

ResultsSource ReadResultsSource(const QString &sourceFile, const QString &subjectName)
{
    // The code is looked up by name in each file, as the two may number the same subject
    // differently; 0 means the name was not found.
    const qint16 from = SubjectCodeByName(sourceFile, subjectName);
    if (from == 0)
        noSubject(sourceFile, subjectName);
    QSqlDatabase db = Database::connection(sourceFile);
    ResultsSource source;
    RecordCursor frames;
    // Place k in this list belongs to entry k of the results texts below, which is what lets the
    // merge find an entry's frame.
    source.frames = FrameOrder::SubjectFrames(frames, sourceFile, from);
    source.results = sourceRows(db, QStringLiteral("Diem_mon_hoc"), QStringLiteral("Ket_qua"), from);
    source.requests = sourceRows(db, QStringLiteral("TT_Nguoc"), QStringLiteral("Yeu_cau"), from);
    return source;
}

MergeReport MergeResultsInto(Store &target, const QString &subjectName, const ResultsSource &source)
{
    MergeReport report;
    target.run(QStringLiteral("results.merge"), [&](Writes &w) {
        // Everything the merge writes over is read under the write lock: a
        // result recorded meanwhile is merged, never overwritten.
        report = {};
        const qint16 into = SubjectCodeByName(w.file(), subjectName);
        if (into == 0)
            noSubject(w.file(), subjectName);
        RecordCursor frames;
        const QList<FrameOrder::Frame> targetFrames = FrameOrder::SubjectFrames(frames, w.file(), into);
        const QList<int> places = targetPlaces(source.frames, targetFrames);

        // Every student code in the target's register; source rows of other students are not
        // written.
        QSet<qint64> known;
        for (StoreRows r = w.select(QStringLiteral("SELECT Ma_hoc_sinh FROM Hoc_sinh")); r.next();)
            known.insert(r.value(0).toLongLong());
        QSet<qint64> refusedStudents;
        // Besides answering, this reports an unknown student the first time it is asked. Both
        // loops below share the set, so a student with results and a request is refused in one
        // line.
        auto isKnown = [&](qint64 student) {
            if (known.contains(student))
                return true;
            if (!refusedStudents.contains(student)) {
                refusedStudents.insert(student);
                report.refused << QStringLiteral("Học sinh %1: không có trong tệp đích, bỏ qua.").arg(student);
            }
            return false;
        };

        const QString results = QStringLiteral("Diem_mon_hoc");
        const QString requests = QStringLiteral("TT_Nguoc");
        QHash<qint64, TargetRow> targetResults = targetRows(w, results, QStringLiteral("Ket_qua"), into);
        QHash<qint64, TargetRow> targetRequests = targetRows(w, requests, QStringLiteral("Yeu_cau"), into);

        StoreStatement addResult = w.prepare(
            results, QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Du_phong, Ket_qua) VALUES (?, ?, NULL, ?)"));
        StoreStatement setResult = w.prepare(results, QStringLiteral("UPDATE Diem_mon_hoc SET Ket_qua = ? WHERE rowid = ?"));
        for (const ResultsSource::Row &row : source.results) {
            if (!isKnown(row.student))
                continue;
            // From here on the entries stand in target order and can be compared with the stored
            // text place by place.
            const Aligned aligned = align(ResultsText::Entries(row.value.toString()), places);
            const auto found = targetResults.find(row.student);
            const QString stored = found == targetResults.end() ? QString() : found->value.toString();
            int leftOut = 0;
            const QString merged = mergeAligned(aligned.entries, ResultsText::Entries(stored), &leftOut);
            // A partial refusal: the student's other entries are still merged below. The count
            // adds both kinds, while the brackets list only the lacking places; places 2 and 5
            // lacking and one entry left out give 3 and "2, 5".
            if (!aligned.lacking.isEmpty() || leftOut > 0) {
                QStringList lacking;
                for (int k : aligned.lacking)
                    lacking << QString::number(k);
                report.refused << QStringLiteral("Học sinh %1: %2 kết quả của liều không có trong tệp đích, bỏ qua%3.")
                                      .arg(row.student)
                                      .arg(aligned.lacking.size() + leftOut)
                                      .arg(lacking.isEmpty() ? QString()
                                                             : QStringLiteral(" (liều thứ %1 của tệp nguồn)")
                                                                   .arg(lacking.join(QStringLiteral(", "))));
            }
            if (found == targetResults.end()) {
                // No row is created for a student who would have nothing in it.
                if (merged.isEmpty())
                    continue;
                addResult.run({row.student, int(into), merged});
                // Without this, a second source row of the same student would insert a second
                // target row instead of updating this one.
                targetResults.insert(row.student, {addResult.lastInsertId(), merged});
                report.merged << QStringLiteral("Học sinh %1: thêm kết quả.").arg(row.student);
                w.student(qint32(row.student));
                continue;
            }
            // An identical text is not written again, so repeating a merge of the same source
            // leaves such rows alone.
            if (merged == stored) {
                ++report.unchanged;
                continue;
            }
            setResult.run({merged, found->rowid});
            found->value = merged;
            report.merged << QStringLiteral("Học sinh %1: gộp kết quả.").arg(row.student);
            w.student(qint32(row.student));
        }

        StoreStatement addRequest =
            w.prepare(requests, QStringLiteral("INSERT INTO TT_Nguoc (Ma_mon, Ma_hoc_sinh, Yeu_cau) VALUES (?, ?, ?)"));
        StoreStatement setRequest = w.prepare(requests, QStringLiteral("UPDATE TT_Nguoc SET Yeu_cau = ? WHERE rowid = ?"));
        for (const ResultsSource::Row &row : source.requests) {
            // The blank test comes first, so an unknown student with only an empty request is not
            // reported as refused.
            if (blank(row.value) || !isKnown(row.student))
                continue;
            const auto found = targetRequests.find(row.student);
            if (found == targetRequests.end()) {
                addRequest.run({int(into), row.student, row.value});
                targetRequests.insert(row.student, {addRequest.lastInsertId(), row.value});
            } else if (blank(found->value)) {
                // The row exists but holds nothing, so it is filled in place rather than joined by
                // a second row.
                setRequest.run({row.value, found->rowid});
                found->value = row.value;
            } else {
                continue;
            }
            // This line is separate from the one for results, so a student who gained both appears
            // twice in merged.
            report.merged << QStringLiteral("Học sinh %1: thêm yêu cầu.").arg(row.student);
            w.student(qint32(row.student));
        }
        // Called once at the end even if no row changed, whereas w.student is called only for
        // students written to.
        w.subject(into);
    });
    return report;
}

// The source is completely in memory before the target's run begins, so a source without the
// subject throws before anything is written.
MergeReport MergeResults(const QString &sourceFile, const QString &targetFile, const QString &subjectName)
{
    return MergeResultsInto(Store::of(targetFile), subjectName, ReadResultsSource(sourceFile, subjectName));
}
