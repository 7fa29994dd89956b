#include "NodeWrites.h"

#include "AppError.h"
#include "NextCode.h"
#include "Password.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <QSet>

#include <QVariant>
#include <initializer_list>
#include <utility>

namespace {

using Fields = std::initializer_list<std::pair<int, QVariant>>;

// One add or edit, written whole or not at all: a failed write leaves the
// cursor ready for the next attempt.
void WriteRow(RecordCursor &cursor, bool adding, Fields fields)
{
    if (adding)
        cursor.addNew();
    else
        cursor.edit();
    try {
        for (const auto &[position, value] : fields)
            cursor.setField(position, value);
        cursor.update();
    } catch (...) {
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
    return Query::wholeTable(Schema::Mon::table);
}

Query NewChapterSource()
{
    return Query::wholeTable(Schema::Chuong_bai::table);
}

Query NewSectionSource()
{
    return Query::wholeTable(Schema::Muc::table);
}

Query NewFrameSource(qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc, bool theorySubject)
{
    // Only the frame codes: the section's frame texts are not needed to make a code.
    namespace N = Schema::Noi_dung;
    return Query::matching(N::table,
                           {{columnName(N::Ma_mon), Ma_mon},
                            {columnName(N::Ma_chuong_bai), Ma_chuong_bai},
                            {columnName(N::Ma_muc), theorySubject ? Ma_muc : 0}},
                           columnName(N::Ma_lieu));
}

void WriteNewSubject(RecordCursor &cursor, qint16 Ma_mon, const NodeValues &v)
{
    using namespace Schema::Mon;
    WriteRow(cursor, true,
             {{Schema::Mon::Ma_mon, Ma_mon}, {Ten_mon, Text(v.name)}, {So_do, Text(v.diagramPath)},
              {Ly_thuyet, v.theory}, {Mat_khau_mon, Text(PasswordStoredForm(v.password))},
              {Bieu_tuong, Text(v.iconPath)}, {Muc_dich, Text(v.purpose)}});
}

void WriteNewChapter(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, const NodeValues &v)
{
    using namespace Schema::Chuong_bai;
    WriteRow(cursor, true,
             {{Schema::Chuong_bai::Ma_mon, Ma_mon}, {Schema::Chuong_bai::Ma_chuong_bai, Ma_chuong_bai},
              {Ten_chuong_bai, Text(v.name)}, {So_do, Text(v.diagramPath)}, {Muc_dich, Text(v.purpose)}});
}

void WriteNewSection(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc, const NodeValues &v)
{
    using namespace Schema::Muc;
    WriteRow(cursor, true,
             {{Schema::Muc::Ma_mon, Ma_mon}, {Schema::Muc::Ma_chuong_bai, Ma_chuong_bai}, {Schema::Muc::Ma_muc, Ma_muc},
              {Ten_muc, Text(v.name)}, {So_do, Text(v.diagramPath)}, {Muc_dich, Text(v.purpose)}});
}

void WriteSubjectEdit(RecordCursor &cursor, const NodeValues &v)
{
    cursor.edit();
    try {
        using namespace Schema::Mon;
        cursor.setField(Ten_mon, Text(v.name));
        cursor.setField(So_do, Text(v.diagramPath));
        cursor.setField(Bieu_tuong, Text(v.iconPath));
        cursor.setField(Muc_dich, Text(v.purpose));
        if (!v.password.trimmed().isEmpty())
            cursor.setField(Mat_khau_mon, Text(PasswordStoredForm(v.password)));
        cursor.update();
    } catch (...) {
        cursor.cancelUpdate();
        throw;
    }
}

void WriteChapterEdit(RecordCursor &cursor, const NodeValues &v)
{
    using namespace Schema::Chuong_bai;
    WriteRow(cursor, false, {{Ten_chuong_bai, Text(v.name)}, {So_do, Text(v.diagramPath)}, {Muc_dich, Text(v.purpose)}});
}

void WriteSectionEdit(RecordCursor &cursor, const NodeValues &v)
{
    using namespace Schema::Muc;
    WriteRow(cursor, false, {{Ten_muc, Text(v.name)}, {So_do, Text(v.diagramPath)}, {Muc_dich, Text(v.purpose)}});
}

qint16 NextSubjectCode(Writes &w)
{
    RecordCursor &subjects = w.cursor(NewSubjectSource());
    qint16 code = NextCode(subjects, Schema::Mon::Ma_mon);
    QSet<int> carried;
    for (StoreRows r = w.select(QStringLiteral("SELECT Ma_mon FROM Diem_mon_hoc UNION SELECT Ma_mon FROM TT_Nguoc"));
         r.next();)
        carried.insert(r.integer(0));
    while (carried.contains(code)) {
        if (code == 32767)
            throw AppError(ErrorNumber::Overflow, QStringLiteral("Tràn số: mã mới vượt quá 32767"));
        ++code;
    }
    return code;
}

qint16 CreateSubject(Store &store, const NodeValues &values)
{
    qint16 code = 0;
    store.run(QStringLiteral("node.create"), [&](Writes &w) {
        code = NextSubjectCode(w);
        WriteNewSubject(w.cursor(NewSubjectSource()), code, values);
        w.node(1, {code, 0, 0, 0});
    });
    return code;
}

qint16 CreateChapter(Store &store, qint16 Ma_mon, const NodeValues &values)
{
    qint16 code = 0;
    store.run(QStringLiteral("node.create"), [&](Writes &w) {
        RecordCursor &chapters = w.cursor(NewChapterSource());
        code = NextCode(chapters, Schema::Chuong_bai::Ma_chuong_bai);
        WriteNewChapter(chapters, Ma_mon, code, values);
        w.node(2, {Ma_mon, code, 0, 0});
    });
    return code;
}

qint16 CreateSection(Store &store, qint16 Ma_mon, qint16 Ma_chuong_bai, const NodeValues &values)
{
    qint16 code = 0;
    store.run(QStringLiteral("node.create"), [&](Writes &w) {
        RecordCursor &sections = w.cursor(NewSectionSource());
        code = NextCode(sections, Schema::Muc::Ma_muc);
        WriteNewSection(sections, Ma_mon, Ma_chuong_bai, code, values);
        w.node(3, {Ma_mon, Ma_chuong_bai, code, 0});
    });
    return code;
}

void EditNode(Store &store, int level, const FrameOrder::Frame &codes, const std::function<void()> &write)
{
    store.run(QStringLiteral("node.edit"), [&](Writes &w) {
        write();
        w.node(level, codes);
    }, WriteLock::ofSubject(codes.Ma_mon));
}
