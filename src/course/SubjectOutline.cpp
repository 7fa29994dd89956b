/*
 * Reads one subject into flat vectors of nodes, frames and tests, then answers questions about
 * names, list positions and points by scanning them. A single cursor is bound to one table after
 * another, and the column list of each query fixes the field numbers used to read it. Nothing
 * links the entries but their codes: levels 1 to 3 are found among the nodes, level 4 among the
 * frames. When theory is false, the section level is left out of places, rows and names.
 */
#include "SubjectOutline.h"

#include "RecordCursor.h"
#include "Schema.h"

#include <QStringList>

namespace {

// The order of the positions decides the field numbers: in the subject query Ly_thuyet stands
// fourth and is therefore read as field 3.
template <size_t N>
QString columnList(const std::array<QLatin1StringView, N> &columns, std::initializer_list<int> positions)
{
    QStringList names;
    for (int p : positions)
        names << QString(columns[size_t(p)]);
    return names.join(QStringLiteral(", "));
}

// A rich-text column told present or not, without reading it.
QString present(const QString &column)
{
    // An empty text counts as absent, just like Null. Both markers are filled by the one argument.
    return QStringLiteral("(%1 IS NOT NULL AND length(%1) > 0)").arg(column);
}

// Keeps an unset number apart from a stored 0.
std::optional<double> optionalNumber(const RecordCursor &cursor, int position)
{
    if (cursor.isNull(position))
        return std::nullopt;
    return cursor.number(position);
}

// Relies on the query listing the subject, chapter, section and frame codes as its first four
// columns.
FrameOrder::Frame codesAt(const RecordCursor &cursor)
{
    return {qint16(cursor.integer(0)), qint16(cursor.integer(1)), qint16(cursor.integer(2)),
            qint16(cursor.integer(3))};
}

// Fields 0 to 5 are the same for each kind of test; what follows depends on the kind.
// Choose-correct has points, right answer, picture and question in 6 to 9. Match34 has three pair
// points in 6 to 8, three pictures in 9 to 11 and four phrase flags in 12 to 15; the remaining
// kind has four, four and five.
void readTests(RecordCursor &cursor, const QString &database, qint16 subject, TestKind kind, std::vector<OutlineTest> &tests)
{
    Query q = Query::wholeTable(TestTable(kind));
    q.condition = QStringLiteral("Ma_mon = ?");
    q.values = {subject};
    QStringList columns{QStringLiteral("Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung")};
    int pictureCount = 0, phraseCount = 0;
    if (kind == TestKind::Choose) {
        using namespace Schema::Chon_dung_135;
        columns << QString(columnName(Diem)) << QString(columnName(Cau_dung)) << QString(columnName(Hinh))
                << present(QString(columnName(Cau_hoi)));
    } else {
        pictureCount = kind == TestKind::Match34 ? 3 : 4;
        phraseCount = pictureCount + 1;
        // A pair without points counts as 0, so the sum below needs no Null test.
        for (int k = 1; k <= pictureCount; ++k)
            columns << QStringLiteral("COALESCE(Diem_cap_%1, 0)").arg(k);
        for (int k = 1; k <= pictureCount; ++k)
            columns << QStringLiteral("Hinh_%1").arg(k);
        for (int k = 1; k <= phraseCount; ++k)
            columns << present(QStringLiteral("Loi_%1").arg(k));
    }
    q.columns = columns.join(QStringLiteral(", "));
    cursor.bind(database, q);
    enum { Number = 4, InUse = 5, Rest = 6 };
    for (; !cursor.atEOF(); cursor.moveNext()) {
        OutlineTest t;
        t.kind = kind;
        t.frame = codesAt(cursor);
        t.number = qint16(cursor.integer(Number));
        t.inUse = cursor.yes(InUse);
        if (kind == TestKind::Choose) {
            t.points = cursor.integer(Rest);
            // With a Null the answer stays unset instead of turning into 0.
            if (!cursor.isNull(Rest + 1))
                t.rightAnswer = cursor.integer(Rest + 1);
            t.pictures << cursor.text(Rest + 2);
            t.hasQuestion = cursor.yes(Rest + 3);
        } else {
            // These loops must take the fields in the order in which the columns were added above,
            // since only the running position tells them apart.
            int at = Rest;
            for (int k = 0; k < pictureCount; ++k)
                t.points += cursor.integer(at++);
            for (int k = 0; k < pictureCount; ++k)
                t.pictures << cursor.text(at++);
            for (int k = 0; k < phraseCount; ++k)
                t.phrases << cursor.yes(at++);
        }
        tests.push_back(std::move(t));
    }
    cursor.close();
}

} // namespace

// Gives an empty text when nothing matches. For levels 1 to 3 the codes below the level are
// compared as 0, so a caller may pass the full codes of a frame: level 2 with chapter 3, section 2
// looks for chapter 3, section 0.
QString SubjectOutline::nameOf(int level, const FrameOrder::Frame &codes) const
{
    if (level == 4) {
        for (const OutlineFrame &f : frames) {
            if (f.codes == codes)
                return f.name;
        }
        return {};
    }
    for (const OutlineNode &n : nodes) {
        if (n.level == level && n.codes.Ma_chuong_bai == (level >= 2 ? codes.Ma_chuong_bai : 0)
            && n.codes.Ma_muc == (level >= 3 ? codes.Ma_muc : 0))
            return n.name;
    }
    return {};
}

// A frame reads as chapter, section and frame name in a theory subject, and as chapter and frame
// name otherwise. The subject's own name appears only at level 1.
QString SubjectOutline::placeOf(int level, const FrameOrder::Frame &codes) const
{
    QStringList names;
    auto add = [&](int l) {
        const QString name = nameOf(l, codes);
        // A blank name gets a placeholder, so that no step of the path disappears.
        names << (name.trimmed().isEmpty() ? QStringLiteral("(chưa có tên)") : name);
    };
    if (level == 1) {
        add(1);
        return names.first();
    }
    add(2);
    if (level >= 3 && theory)
        add(3);
    if (level == 4)
        add(4);
    return names.join(QStringLiteral(" \\ "));
}

QList<int> SubjectOutline::listRows(int level, const FrameOrder::Frame &codes) const
{
    QList<int> rows;
    auto rowAmong = [&](int nodeLevel) {
        int row = 0;
        for (const OutlineNode &n : nodes) {
            // Chapters are all siblings, but sections count only within their chapter. For
            // sections 1.1, 1.2, 2.1 and 2.2, a search for 2.2 skips the first two, counts 2.1 and
            // returns row 1.
            if (n.level != nodeLevel || (nodeLevel == 3 && n.codes.Ma_chuong_bai != codes.Ma_chuong_bai))
                continue;
            if (n.codes.Ma_chuong_bai == codes.Ma_chuong_bai && (nodeLevel == 2 || n.codes.Ma_muc == codes.Ma_muc))
                return row;
            ++row;
        }
        return -1;
    };
    if (level >= 2)
        rows << rowAmong(2);
    if (level >= 3 && theory)
        rows << rowAmong(3);
    if (level == 4) {
        int row = 0;
        for (const OutlineFrame &f : frames) {
            // Frames are numbered within their own chapter and section.
            if (f.codes.Ma_chuong_bai != codes.Ma_chuong_bai || f.codes.Ma_muc != codes.Ma_muc)
                continue;
            if (f.codes == codes)
                break;
            ++row;
        }
        rows << row;
    }
    return rows;
}

// Uses the same conditions as listRows, so that name and row stand at the same place in both
// lists; change them together.
QStringList SubjectOutline::listNames(int level, const FrameOrder::Frame &codes) const
{
    QStringList names;
    if (level >= 2)
        names << nameOf(2, codes);
    if (level >= 3 && theory)
        names << nameOf(3, codes);
    if (level == 4)
        names << nameOf(4, codes);
    return names;
}

int SubjectOutline::framePoints(const FrameOrder::Frame &frame) const
{
    int points = 0;
    for (const OutlineTest &t : tests) {
        // Tests not in use add nothing: with 2 and 5 points in use and 3 not, the frame has 7.
        if (t.inUse && t.frame == frame)
            points += t.points;
    }
    return points;
}

// Each block keeps its using directive to itself, because the tables share column names such as
// Ma_mon.
SubjectOutline ReadSubjectOutline(RecordCursor &cursor, const QString &database, qint16 subject)
{
    SubjectOutline outline;
    outline.subject = subject;
    {
        using namespace Schema::Mon;
        Query q = Query::matching(table, {{columnName(Ma_mon), subject}},
                                  columnList(columns, {Ma_mon, Ten_mon, So_do, Ly_thuyet, Bieu_tuong}));
        cursor.bind(database, q);
        // When the subject has no row, no level 1 node is added and theory keeps its default of
        // true, yet the other tables are still read.
        if (!cursor.atEOF()) {
            outline.theory = cursor.yes(3);
            outline.nodes.push_back({1, {subject, 0, 0, 0}, cursor.text(1), cursor.text(2), cursor.text(4)});
        }
        cursor.close();
    }
    {
        using namespace Schema::Chuong_bai;
        cursor.bind(database, Query::matching(table, {{columnName(Ma_mon), subject}},
                                                 columnList(columns, {Ma_mon, Ma_chuong_bai, Ten_chuong_bai, So_do})));
        for (; !cursor.atEOF(); cursor.moveNext())
            outline.nodes.push_back({2, {subject, qint16(cursor.integer(1)), 0, 0}, cursor.text(2), cursor.text(3), {}});
        cursor.close();
    }
    {
        using namespace Schema::Muc;
        cursor.bind(database, Query::matching(table, {{columnName(Ma_mon), subject}},
                                                 columnList(columns, {Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc, So_do})));
        for (; !cursor.atEOF(); cursor.moveNext())
            outline.nodes.push_back({3,
                                     {subject, qint16(cursor.integer(1)), qint16(cursor.integer(2)), 0},
                                     cursor.text(3),
                                     cursor.text(4),
                                     {}});
        cursor.close();
    }
    {
        using namespace Schema::Noi_dung;
        cursor.bind(database,
                         Query::matching(table, {{columnName(Ma_mon), subject}},
                                         columnList(columns, {Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu,
                                                              Hinh_anh, Diem_dat, He_so})));
        for (; !cursor.atEOF(); cursor.moveNext())
            outline.frames.push_back(
                {codesAt(cursor), cursor.text(4), cursor.text(5), optionalNumber(cursor, 6), optionalNumber(cursor, 7)});
        cursor.close();
    }
    // The order of AllTestKinds becomes the order of the tests in the outline.
    for (TestKind kind : AllTestKinds)
        readTests(cursor, database, subject, kind, outline.tests);
    return outline;
}
