#pragma once

#include "Query.h"

#include <QString>

class QWidget;
class RecordCursor;

// The part of a stored path after its last backslash or slash; "" when there is
// none or the path ends with one.
QString FileNameOf(const QString &path);

// The program's folder, where pictures and report files are read by name:
// AppState.AppPath, else the current directory (which start-up makes it), as a
// canonical path when it exists.
QString ProgramFolder();

// Places a window in the middle of the screen.
void CenterForm(QWidget *window);

// The next free code: one more than the code column of the last row of the set,
// or 1 when the set is empty. Codes are 16-bit; a code beyond 32767 throws, so
// that nothing is created with it.
qint16 NextCode(RecordCursor &cursor, const Query &source, int position, bool bindFirst);
