/*
 * Turns typed text into a student code and looks a code up in the register, with 0 meaning none in
 * both.
 */
#include "StudentCode.h"

#include "Numbers.h"
#include "RecordCursor.h"
#include "Schema.h"

#include <cmath>

qint32 StudentCodeOf(const QString &text)
{
    const double value = std::nearbyint(Numbers::LeadingNumber(text));
    // Negating the range test also turns NaN, which fails every comparison, into 0.
    if (!(value >= 1 && value <= HighestStudentCode))
        return 0;
    return qint32(value);
}

qint32 FindStudent(const QString &database, qint32 code)
{
    RecordCursor cursor;
    namespace HS = Schema::Hoc_sinh;
    cursor.bind(database, Query::matching(HS::table, {{columnName(HS::Ma_hoc_sinh), code}}, columnName(HS::Ma_hoc_sinh)));
    return cursor.atEOF() ? 0 : cursor.integer(0);
}
