#include "TestTables.h"

#include "AppState.h"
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
    // The three test tables begin with the same four code columns.
    namespace Codes = Schema::Chon_dung_135;
    return Query::matching(TestTable(kind), {{columnName(Codes::Ma_mon), codes.Ma_mon},
                                             {columnName(Codes::Ma_chuong_bai), codes.Ma_chuong_bai},
                                             {columnName(Codes::Ma_muc), codes.Ma_muc},
                                             {columnName(Codes::Ma_lieu), codes.Ma_lieu}});
}

Query InUseTestsQuery(TestKind kind, const FrameCodes &codes)
{
    Query q = FrameTestsQuery(kind, codes);
    // Older files hold true as -1, others as 1: any value but 0 is in use.
    q.condition += QStringLiteral(" AND %1.Su_dung <> 0").arg(q.table);
    return q;
}
