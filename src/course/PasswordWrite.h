#pragma once

#include <QString>

class RecordCursor;
class Store;

// The password dialog's save: the stored value (an empty one as Null) written
// into the column of the row the cursor shows, in one operation.
void WritePassword(Store &store, RecordCursor &row, int column, const QString &value);

// Whether the database holds the system password's row (QLHeThong).
bool HasSystemPasswordRow(const QString &database);

// Clears the system password, in one operation: authoring then opens with an
// empty system password.
void ClearSystemPassword(Store &store);
