#pragma once

#include <QString>

class RecordCursor;
class Store;

// The password dialog's save: the stored value (an empty one as Null) written
// into the column of the row the cursor shows, in one operation.
void WritePassword(Store &store, RecordCursor &row, int column, const QString &value);
