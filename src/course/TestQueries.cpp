/*
 * Picks the table of a test kind and builds the queries for one frame's rows in it, the in-use
 * query being the frame query with one more condition.
 */
#include "TestQueries.h"

#include "FrameRow.h"
#include "Schema.h"

QString TestTable(TestKind kind)
{
    switch (kind) {
    case TestKind::Choose:
        return Schema::Chon_dung_135::table;
    case TestKind::Match34:
        return Schema::Ghep_doi_34::table;
    case TestKind::Match45:
        return Schema::Ghep_doi_45::table;
    }
    // Not reached for the three named kinds.
    return QString();
}

Query FrameTestsQuery(TestKind kind, const FrameCodes &codes)
{
    return RowsOfFrame(TestTable(kind), codes);
}

Query InUseTestsQuery(TestKind kind, const FrameCodes &codes)
{
    Query q = FrameTestsQuery(kind, codes);
    // Older files hold true as -1, others as 1: any value but 0 is in use.
    q.condition += QStringLiteral(" AND %1.Su_dung <> 0").arg(q.table);
    return q;
}
