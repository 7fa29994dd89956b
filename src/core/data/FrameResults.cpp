/*
 * Works out the ordinals of the frames under a node while their rows still exist, then cuts those
 * entries from each results row of the subject. One cursor serves both passes, which works because
 * SubjectFrames closes it before it is bound again.
 */
#include "FrameResults.h"

#include "Query.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "Schema.h"

void RemoveFrameResults(RecordCursor &cursor, const QString &databaseName, int level, const FrameOrder::Frame &node)
{
    using namespace Schema::Diem_mon_hoc;
    const QList<int> ordinals =
        FrameOrder::OrdinalsUnder(FrameOrder::SubjectFrames(cursor, databaseName, node.Ma_mon), level, node);
    if (ordinals.isEmpty())
        return;
    cursor.bind(databaseName, Query::matching(table, {{columnName(Ma_mon), node.Ma_mon}}));
    while (!cursor.atEOF()) {
        const QString stored = cursor.text(Ket_qua);
        const QString kept = ResultsText::RemoveEntries(stored, ordinals);
        // A text without such entries is left alone, which saves a write.
        if (kept != stored) {
            cursor.edit();
            cursor.setField(Ket_qua, kept);
            cursor.update();
        }
        cursor.moveNext();
    }
    cursor.close();
}
