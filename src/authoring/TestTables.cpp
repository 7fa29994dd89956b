#include "TestTables.h"

#include "AppState.h"

QString TestTable(TestKind kind)
{
    switch (kind) {
    case TestKind::Choose:
        return QStringLiteral("Chon_dung_135");
    case TestKind::Match34:
        return QStringLiteral("Ghep_doi_34");
    case TestKind::Match45:
        return QStringLiteral("Ghep_doi_45");
    }
    return QString();
}

FrameCodes FrameCodes::current()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

Query FrameTestsQuery(TestKind kind, const FrameCodes &codes)
{
    return Query::matching(TestTable(kind), {{QStringLiteral("Ma_mon"), codes.Ma_mon},
                                             {QStringLiteral("Ma_chuong_bai"), codes.Ma_chuong_bai},
                                             {QStringLiteral("Ma_muc"), codes.Ma_muc},
                                             {QStringLiteral("Ma_lieu"), codes.Ma_lieu}});
}

Query InUseTestsQuery(TestKind kind, const FrameCodes &codes)
{
    Query q = FrameTestsQuery(kind, codes);
    // Older files hold true as -1, others as 1: any value but 0 is in use.
    q.condition += QStringLiteral(" AND %1.Su_dung <> 0").arg(q.table);
    return q;
}
