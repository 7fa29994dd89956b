/*
 * Turns typed text into a student code and looks such a code up in the student table; in both
 * steps 0 means there is no student.
 */
#include "StudentCode.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "Schema.h"

#include <cmath>

qint32 StudentCodeOf(const QString &text)
{
    const double value = std::nearbyint(Numbers::LeadingNumber(text));
    // Written as a negated range so that NaN, which fails both comparisons, also gives 0.
    if (!(value >= 1 && value <= HighestStudentCode))
        return 0;
    return qint32(value);
}

qint32 FindStudent(qint32 code)
{
    qint32 found = 0;
    // A lookup that fails counts as no student: the box says why.
    Trap([&] {
        RecordCursor cursor;
        namespace HS = Schema::Hoc_sinh;
        BindRecordSource(cursor, Query::matching(HS::table, {{columnName(HS::Ma_hoc_sinh), code}},
                                                 columnName(HS::Ma_hoc_sinh)));
        if (!cursor.atEOF())
            found = cursor.integer(0);
    });
    return found;
}
