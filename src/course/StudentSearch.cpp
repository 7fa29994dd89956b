/*
 * Turns the typed text once into a key or a code, then walks the cursor and keeps the rows that
 * match, with stored names put through the same folding as the typed text.
 */
#include "StudentSearch.h"

#include "RecordCursor.h"
#include "StudentCode.h"
#include "TonePlacement.h"
#include "ToneFolding.h"

StudentSearch::StudentSearch(StudentSearchKind kind, const QString &typed) : m_kind(kind)
{
    switch (kind) {
    case StudentSearchKind::ByName:
        m_name = NameKey(typed);
        break;
    case StudentSearchKind::ByCode:
        m_code = StudentCodeOf(typed);
        break;
    case StudentSearchKind::Approximate:
        m_name = FoldTones(typed);
        break;
    }
}

bool StudentSearch::matches(qint32 code, const QString &name) const
{
    switch (m_kind) {
    case StudentSearchKind::ByName:
        // Without the empty test, a blank search would match students with blank names.
        return !m_name.isEmpty() && NameKey(name) == m_name;
    case StudentSearchKind::ByCode:
        return code == m_code;
    case StudentSearchKind::Approximate:
        // Every text contains an empty one, so an empty approximate search lists every student.
        return FoldTones(name).contains(m_name);
    }
    return false;
}

QList<StudentHit> FindStudents(RecordCursor &cursor, const StudentSearch &search)
{
    cursor.refresh();
    QList<StudentHit> hits;
    for (; !cursor.atEOF(); cursor.moveNext()) {
        const qint32 code = cursor.integer(0);
        const QString name = cursor.text(1);
        if (search.matches(code, name))
            hits.append({code, name});
    }
    return hits;
}
