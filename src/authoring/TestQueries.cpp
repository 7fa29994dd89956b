#include "TestQueries.h"

#include "AppState.h"
#include "FrameRow.h"

namespace {

QString tableOf(TestKind kind)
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

} // namespace

FrameCodes FrameCodes::current()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

Query FrameTestsQuery(TestKind kind, const FrameCodes &codes)
{
    return RowsOfFrame(tableOf(kind), codes);
}

void BuildTestQueries()
{
    const FrameCodes codes = FrameCodes::current();
    AppState.ChooseTestQuery = FrameTestsQuery(TestKind::Choose, codes);
    AppState.Match34TestQuery = FrameTestsQuery(TestKind::Match34, codes);
    AppState.Match45TestQuery = FrameTestsQuery(TestKind::Match45, codes);
}
