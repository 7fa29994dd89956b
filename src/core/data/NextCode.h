#pragma once

#include <QtGlobal>

class RecordCursor;

// The next free code: one more than the code column of the last row of the
// cursor's set, or 1 when the set is empty. Codes are 16-bit; a code beyond
// 32767 throws, so that nothing is created with it.
qint16 NextCode(RecordCursor &cursor, int position);
