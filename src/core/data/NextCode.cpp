/*
 * Works from the last row of the set, and checks the sum as a double before it is narrowed.
 */
#include "NextCode.h"

#include "AppError.h"
#include "RecordCursor.h"

qint16 NextCode(RecordCursor &cursor, int position)
{
    if (cursor.recordCount() == 0)
        return 1;
    cursor.moveLast();
    const double next = cursor.number(position) + 1;
    if (next > 32767)
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số: mã mới vượt quá 32767"));
    return qint16(next);
}
