/*
 * Picks the table for a kind of test and builds the queries for one frame's rows in it.
 * BuildTestQueries keeps one such query per kind in AppState.
 */
#include "TestQueries.h"

#include "AppState.h"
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
    return QString();
}

FrameCodes FrameCodes::current()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

Query FrameTestsQuery(TestKind kind, const FrameCodes &codes)
{
    return RowsOfFrame(TestTable(kind), codes);
}

Query InUseTestsQuery(TestKind kind, const FrameCodes &codes)
{
    // The text added below starts with AND, so it relies on this condition being filled already.
    Query q = FrameTestsQuery(kind, codes);
    // Older files hold true as -1, others as 1: any value but 0 is in use.
    q.condition += QStringLiteral(" AND %1.Su_dung <> 0").arg(q.table);
    return q;
}

// The codes are read once, so call this again after AppState names another frame.
void BuildTestQueries()
{
    const FrameCodes codes = FrameCodes::current();
    AppState.ChooseTestQuery = FrameTestsQuery(TestKind::Choose, codes);
    AppState.Match34TestQuery = FrameTestsQuery(TestKind::Match34, codes);
    AppState.Match45TestQuery = FrameTestsQuery(TestKind::Match45, codes);
}
