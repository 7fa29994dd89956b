/*
 * Feeds the teacher's room view: the database is read through a cursor the caller lends,
 * RoomWatch::rows turns the students into rows, and RoomCells turns a row into text. The results
 * texts carry no time, so the watch keeps each student's last text in m_seen and compares it on
 * the next call. One RoomWatch must therefore serve successive reads of the same subject. Frame
 * numbers count from 1, and 0 means none.
 */
#include "RoomView.h"

#include "GradeTableQueries.h"
#include "Query.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "Schema.h"

#include <QSet>

namespace {

struct Entry {
    int score = 0;
    int attempts = 0;
};

// An entry's score and attempts (coefficient_score_attempts); zeros when it is
// not of that form.
Entry entryOf(const QString &entry)
{
    // With fewer than three parts there may be no parts[1] to read. The entry 1_8_3 gives score 8;
    // a score that is not a number becomes 0.
    const QStringList parts = entry.split(QLatin1Char('_'));
    if (parts.size() < 3)
        return {};
    return {parts[1].toInt(), ResultsText::Attempts(entry)};
}

} // namespace

std::vector<RoomStudent> RoomStudents(RecordCursor &cursor, const QString &database, qint16 subject,
                                      const QString &className)
{
    // These index the selected columns, so their order must match q.columns.
    enum { Code, Name, Results };
    Query q = Query::wholeTable(QString(Schema::Hoc_sinh::table));
    q.columns = QStringLiteral("Hoc_sinh.Ma_hoc_sinh, Hoc_sinh.Ten_hoc_sinh, Diem_mon_hoc.Ket_qua");
    // The subject is tested in the join, not in the condition: there it would drop the students
    // who have no result yet.
    q.joins = QStringLiteral("LEFT JOIN Diem_mon_hoc ON Hoc_sinh.Ma_hoc_sinh = Diem_mon_hoc.Ma_hoc_sinh "
                             "AND Diem_mon_hoc.Ma_mon = ?");
    const QStringList spellings = ClassSpellings(cursor, database, className);
    q.condition = ClassCondition(spellings);
    // Values are bound by position: the join's placeholder comes before those of the class
    // condition, so the subject must stay first.
    q.values = QVariantList{subject} + ClassValues(spellings);
    cursor.bind(database, q);
    std::vector<RoomStudent> students;
    QSet<qint32> listed;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        const qint32 code = cursor.integer(Code);
        // A student listed twice in the register, or with two rows of results,
        // is one student of the room: the first row counts, as the study reads it.
        if (listed.contains(code))
            continue;
        listed.insert(code);
        students.push_back({code, cursor.text(Name), cursor.text(Results)});
    }
    cursor.close();
    return students;
}

QStringList RoomFrameNames(RecordCursor &cursor, const QString &database, qint16 subject)
{
    using namespace Schema::Noi_dung;
    cursor.bind(database, Query::matching(QString(table), {{QString(columnName(Ma_mon)), subject}},
                                          QString(columnName(Ten_lieu))));
    QStringList names;
    for (; !cursor.atEOF(); cursor.moveNext())
        names << cursor.text(0);
    cursor.close();
    return names;
}

// Searches from the end, so the highest changed place wins: a, b, c followed by a, x, c, d gives
// 4, and followed by a, x, c gives 2. Entries merely removed from the end give 0.
int ChangedEntry(const QString &before, const QString &after)
{
    const QStringList old = ResultsText::Entries(before);
    const QStringList now = ResultsText::Entries(after);
    for (qsizetype i = now.size(); i > 0; --i)
        if (i > old.size() || old[i - 1] != now[i - 1])
            return int(i);
    return 0;
}

std::vector<RoomRow> RoomWatch::rows(const std::vector<RoomStudent> &students, int frames, const QDateTime &now)
{
    std::vector<RoomRow> rows;
    rows.reserve(students.size());
    for (const RoomStudent &student : students) {
        const QStringList entries = ResultsText::Entries(student.resultsText);
        auto seen = m_seen.find(student.code);
        if (seen == m_seen.end()) {
            // First sight: the last entry stands for the last result, its time unknown.
            seen = m_seen.insert(student.code, {student.resultsText, int(entries.size()), {}});
        } else if (seen->text != student.resultsText) {
            // Must be worked out before the stored text is replaced. When it is 0, as after a
            // removal, the last remaining entry stands for the last result.
            const int changed = ChangedEntry(seen->text, student.resultsText);
            seen->text = student.resultsText;
            seen->lastFrame = changed > 0 ? changed : int(entries.size());
            seen->when = now;
        }
        RoomRow row;
        row.code = student.code;
        row.name = student.name;
        // Entries fill the frames in order, so 4 entries of 10 frames put the student on frame 5,
        // and 10 of 10 give 0.
        row.frame = int(entries.size()) < frames ? int(entries.size()) + 1 : 0;
        // Keeps the index into entries within range.
        row.lastFrame = std::min(seen->lastFrame, int(entries.size()));
        if (row.lastFrame > 0) {
            const Entry last = entryOf(entries[row.lastFrame - 1]);
            row.lastScore = last.score;
            row.lastAttempts = last.attempts;
        }
        row.lastWhen = seen->when;
        // The first attempt is not a retake: 4 attempts are 3 retakes, which is enough for the
        // mark.
        row.retaking = row.lastAttempts - 1 >= RoomRetakesMarked;
        // A student whose text has not changed under this watch is timed from its start, even if
        // first seen later. With a start at 10:00:00, the idle mark appears from 10:10:00, and not
        // for a student who has finished.
        const QDateTime since = seen->when.isValid() ? seen->when : m_started;
        row.idle = row.frame != 0 && since.secsTo(now) >= RoomIdleSeconds;
        rows.push_back(row);
    }
    return rows;
}

// The order must match the cells RoomCells returns.
QStringList RoomHeadings()
{
    return {QStringLiteral("Mã"), QStringLiteral("Học sinh"), QStringLiteral("Liều đang học"),
            QStringLiteral("Kết quả cuối"), QStringLiteral("Lúc"), QStringLiteral("Cần chú ý")};
}

QStringList RoomCells(const RoomRow &row, const QStringList &frameNames)
{
    const auto frameText = [&](int ordinal) {
        // A number beyond the list yields an empty name, and the frame is then shown by its number
        // alone.
        const QString name = frameNames.value(ordinal - 1).trimmed();
        return name.isEmpty() ? QStringLiteral("%1").arg(ordinal) : QStringLiteral("%1. %2").arg(ordinal).arg(name);
    };
    const QString current = row.frame > 0 ? frameText(row.frame) : QStringLiteral("đã học hết các liều");
    const QString last = row.lastFrame > 0 ? QStringLiteral("%1: %2 điểm, lần %3")
                                                 .arg(frameText(row.lastFrame))
                                                 .arg(row.lastScore)
                                                 .arg(row.lastAttempts)
                                           : QString();
    QStringList marks;
    if (row.retaking)
        marks << QStringLiteral("làm lại liều %1 đã %2 lần").arg(row.lastFrame).arg(row.lastAttempts - 1);
    // States the threshold of 10 minutes, not the time actually passed.
    if (row.idle)
        marks << QStringLiteral("%1 phút chưa có kết quả mới").arg(RoomIdleSeconds / 60);
    return {QString::number(row.code),
            row.name,
            current,
            last,
            row.lastWhen.isValid() ? row.lastWhen.toString(QStringLiteral("HH:mm:ss")) : QString(),
            marks.join(QStringLiteral("; "))};
}
