/*
 * Reads a subject's frames into a list and turns places in that list into 1-based ordinals.
 * SubjectFrames does the one database pass; OrdinalOf and OrdinalsUnder work on its result alone,
 * so the list must be read again after frames are added or deleted.
 */
#include "FrameOrder.h"

#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"

#include <QStringList>

namespace FrameOrder {

QList<Frame> SubjectFrames(RecordCursor &cursor, const QString &databaseName, qint16 subject)
{
    using namespace Schema::Noi_dung;
    // The four code columns lead the row, so the cursor reads them at their
    // own positions.
    const QString codes = QStringList{columnName(Ma_mon), columnName(Ma_chuong_bai), columnName(Ma_muc),
                                      columnName(Ma_lieu)}
                              .join(QStringLiteral(", "));
    cursor.bind(databaseName, Query::matching(table, {{columnName(Ma_mon), subject}}, codes));
    QList<Frame> frames;
    while (!cursor.atEOF()) {
        frames.append({qint16(cursor.integer(Ma_mon)), qint16(cursor.integer(Ma_chuong_bai)),
                       qint16(cursor.integer(Ma_muc)), qint16(cursor.integer(Ma_lieu))});
        cursor.moveNext();
    }
    cursor.close();
    return frames;
}

int OrdinalOf(const QList<Frame> &frames, const Frame &frame)
{
    // indexOf gives -1 for a frame not in the list, which becomes 0.
    return int(frames.indexOf(frame)) + 1;
}

QList<int> OrdinalsUnder(const QList<Frame> &frames, int level, const Frame &node)
{
    QList<int> ordinals;
    if (level < 1 || level > 4)
        return ordinals;
    for (int i = 0; i < frames.size(); ++i) {
        // Each level compares one code more. With frames (1,1,1,1), (1,1,2,1) and (1,2,3,1), level
        // 2 and a node in subject 1, chapter 1 give 1 and 2.
        const Frame &f = frames[i];
        const bool under = f.Ma_mon == node.Ma_mon && (level < 2 || f.Ma_chuong_bai == node.Ma_chuong_bai)
                           && (level < 3 || f.Ma_muc == node.Ma_muc) && (level < 4 || f.Ma_lieu == node.Ma_lieu);
        if (under)
            ordinals.append(i + 1);
    }
    return ordinals;
}

} // namespace FrameOrder
