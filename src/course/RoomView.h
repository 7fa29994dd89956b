#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class RecordCursor;

// The computer room as the teacher watches it ("Phòng máy"): for a subject and
// a class, where each student is in the subject now, their last result and when
// it came, and who seems stuck.

// A student of the class and the results text of the subject (empty when none).
struct RoomStudent {
    qint32 code = 0;
    QString name;
    QString resultsText;
};

// Every student the register has in the class, in its stored order, with the
// results text of the subject. A class text of blanks stands for the students
// without a class, as the class list shows them.
std::vector<RoomStudent> RoomStudents(RecordCursor &cursor, const QString &database, qint16 subject,
                                      const QString &className);

// The names of the subject's frames in frame order (the order of the entries).
QStringList RoomFrameNames(RecordCursor &cursor, const QString &database, qint16 subject);

// One row of the view.
struct RoomRow {
    qint32 code = 0;
    QString name;
    int frame = 0;       // the frame the student is on (the next to take); 0 once every frame is taken
    int lastFrame = 0;   // the frame of the last result; 0 when there is none
    int lastScore = 0;
    int lastAttempts = 0;
    QDateTime lastWhen;  // when the last result was seen coming in; invalid when not seen
    bool retaking = false; // the last result's frame retaken three times or more
    bool idle = false;     // nothing recorded for ten minutes, the subject not finished
};

// A frame retaken this often marks the student; so does this long without a result.
constexpr int RoomRetakesMarked = 3;
constexpr qint64 RoomIdleSeconds = 10 * 60;

// The entry (1-based) a new results text changed against the one before: the
// last entry added or rewritten; 0 when they hold the same entries.
int ChangedEntry(const QString &before, const QString &after);

// The rows of the view, read after read. The results texts hold no time, so the
// watch notes when it sees a student's text change: that is the time of the
// last result, and ten minutes without a change since then (or since the watch
// began) marks the student idle.
class RoomWatch {
public:
    explicit RoomWatch(const QDateTime &started) : m_started(started) {}
    std::vector<RoomRow> rows(const std::vector<RoomStudent> &students, int frames, const QDateTime &now);

private:
    struct Seen {
        QString text;
        int lastFrame = 0;
        QDateTime when;
    };
    QDateTime m_started;
    QHash<qint32, Seen> m_seen;
};

// The view's column headings and one row's cells, the same in the window and
// in dayhoc-tool room.
QStringList RoomHeadings();
QStringList RoomCells(const RoomRow &row, const QStringList &frameNames);
