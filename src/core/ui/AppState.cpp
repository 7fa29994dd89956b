/*
 * Defines the shared record and opens cursors on its named database.
 */
#include "AppState.h"

#include "RecordCursor.h"

AppStateRecord AppState;

void BindRecordSource(RecordCursor &cursor, const Query &source)
{
    cursor.bind(AppState.DatabaseName, source);
}
