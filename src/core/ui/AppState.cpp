/*
 * Holds the shared record and derives cursor bindings and test queries from it, so DatabaseName
 * and the four codes must be set before these functions run.
 */
#include "AppState.h"

#include "RecordCursor.h"

AppStateRecord AppState;

void BindRecordSource(RecordCursor &cursor, const Query &source)
{
    cursor.bind(AppState.DatabaseName, source);
}

FrameCodes CurrentFrameCodes()
{
    return {AppState.Ma_mon, AppState.Ma_chuong_bai, AppState.Ma_muc, AppState.Ma_lieu};
}

void BuildTestQueries()
{
    // Read once so that the three queries name the same frame; a later change of a code needs
    // another call.
    const FrameCodes codes = CurrentFrameCodes();
    AppState.ChooseTestQuery = FrameTestsQuery(TestKind::Choose, codes);
    AppState.Match34TestQuery = FrameTestsQuery(TestKind::Match34, codes);
    AppState.Match45TestQuery = FrameTestsQuery(TestKind::Match45, codes);
}
