/*
 * Gives the queries that cover the subject, chapter, section and frame tables, and stores the
 * values of a node through a record cursor. Fields are addressed by position, not by name, so the
 * numbers here must match the column order of the cursor's record. A new row takes its codes from
 * the caller; an edit changes the cursor's current row and leaves its codes alone.
 */
#include "NodeWrites.h"

#include "Password.h"
#include "RecordCursor.h"

#include <QVariant>
#include <initializer_list>
#include <utility>

namespace {

using Fields = std::initializer_list<std::pair<int, QVariant>>;

// One add or edit, written whole or not at all: a failed write leaves the
// cursor ready for the next attempt.
void WriteRow(RecordCursor &cursor, bool adding, Fields fields)
{
    // Starting the add or edit stays outside the try block, so cancelUpdate runs only for one that
    // has begun.
    if (adding)
        cursor.addNew();
    else
        cursor.edit();
    try {
        for (const auto &[position, value] : fields)
            cursor.setField(position, value);
        cursor.update();
    } catch (...) {
        // The half-filled row is dropped first, then the same error goes on to the caller.
        cursor.cancelUpdate();
        throw;
    }
}

QVariant Text(const QString &text)
{
    return QVariant(text);
}

} // namespace

Query NewSubjectSource()
{
    return Query::wholeTable(QStringLiteral("Mon"));
}

Query NewChapterSource()
{
    return Query::wholeTable(QStringLiteral("Chuong_bai"));
}

Query NewSectionSource()
{
    return Query::wholeTable(QStringLiteral("Muc"));
}

// In a practice subject the frames sit directly under the lesson with section code 0, so the
// passed Ma_muc is ignored: given 3, a theory subject matches 3 and a practice subject matches 0.
Query NewFrameSource(qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc, bool theorySubject)
{
    // Only the frame codes: the section's frame texts are not needed to make a code.
    return Query::matching(QStringLiteral("Noi_dung"),
                           {{QStringLiteral("Ma_mon"), Ma_mon},
                            {QStringLiteral("Ma_chuong_bai"), Ma_chuong_bai},
                            {QStringLiteral("Ma_muc"), theorySubject ? Ma_muc : 0}},
                           QStringLiteral("Ma_lieu"));
}

void WriteNewSubject(RecordCursor &cursor, qint16 Ma_mon, const NodeValues &v)
{
    WriteRow(cursor, true,
             {{0, Ma_mon}, {1, Text(v.name)}, {2, Text(v.diagramPath)}, {3, v.theory},
              {4, Text(PasswordStoredForm(v.password))}, {5, Text(v.iconPath)}, {6, Text(v.purpose)}});
}

void WriteNewChapter(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, const NodeValues &v)
{
    WriteRow(cursor, true,
             {{0, Ma_mon}, {1, Ma_chuong_bai}, {2, Text(v.name)}, {3, Text(v.diagramPath)}, {4, Text(v.purpose)}});
}

void WriteNewSection(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc, const NodeValues &v)
{
    WriteRow(cursor, true,
             {{0, Ma_mon}, {1, Ma_chuong_bai}, {2, Ma_muc}, {3, Text(v.name)}, {4, Text(v.diagramPath)},
              {5, Text(v.purpose)}});
}

// The password is written only when something was typed, which WriteRow's fixed field list cannot
// express. A blank password therefore keeps the stored one and cannot clear it. The theory flag at
// position 3 is not written either.
void WriteSubjectEdit(RecordCursor &cursor, const NodeValues &v)
{
    cursor.edit();
    try {
        cursor.setField(1, Text(v.name));
        cursor.setField(2, Text(v.diagramPath));
        cursor.setField(5, Text(v.iconPath));
        cursor.setField(6, Text(v.purpose));
        if (!v.password.trimmed().isEmpty())
            cursor.setField(4, Text(PasswordStoredForm(v.password)));
        cursor.update();
    } catch (...) {
        cursor.cancelUpdate();
        throw;
    }
}

// The name is at position 2 here but at 3 for a section, whose row carries one more code in front.
void WriteChapterEdit(RecordCursor &cursor, const NodeValues &v)
{
    WriteRow(cursor, false, {{2, Text(v.name)}, {3, Text(v.diagramPath)}, {4, Text(v.purpose)}});
}

void WriteSectionEdit(RecordCursor &cursor, const NodeValues &v)
{
    WriteRow(cursor, false, {{3, Text(v.name)}, {4, Text(v.diagramPath)}, {5, Text(v.purpose)}});
}
