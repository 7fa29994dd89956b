/*
 * Translates a test between its row in the database and the values a panel holds. LayoutOf says at
 * which column positions a kind keeps its texts, pictures and numbers, and the reading, writing
 * and emptying of values all go through it, so that they agree on the order. Writing takes two
 * steps: TestRow checks the numbers and builds the full row, then WriteTestRow copies it to the
 * cursor. The rest builds the messages about tests that cannot be answered and about which tests
 * are in use.
 */
#include "TestRecordRules.h"

#include "Numbers.h"
#include "RecordCursor.h"
#include "Schema.h"

namespace {

// Both ends are included: 4 and 7 give 4, 5, 6, 7. It suits columns that stand side by side in the
// table; a column put between them would be taken in as well.
QList<int> positions(int first, int last)
{
    QList<int> list;
    for (int p = first; p <= last; ++p)
        list << p;
    return list;
}

} // namespace

const TestLayout &LayoutOf(TestKind kind)
{
    namespace C = Schema::Chon_dung_135;
    namespace G34 = Schema::Ghep_doi_34;
    namespace G45 = Schema::Ghep_doi_45;
    // Built once, at the first call, and kept for the whole run, so the references returned stay
    // valid.
    static const TestLayout choose{C::Thu_tu_de,     {C::Cau_hoi, C::Dap_an},      {C::Hinh},
                                   {C::Cau_dung, C::Diem}, C::Su_dung,            int(C::columns.size())};
    static const TestLayout match34{G34::Thu_tu_de,
                                    positions(G34::Loi_1, G34::Loi_4),
                                    positions(G34::Hinh_1, G34::Hinh_3),
                                    positions(G34::Diem_cap_1, G34::Diem_cap_3),
                                    G34::Su_dung,
                                    int(G34::columns.size())};
    static const TestLayout match45{G45::Thu_tu_de,
                                    positions(G45::Loi_1, G45::Loi_5),
                                    positions(G45::Hinh_1, G45::Hinh_4),
                                    positions(G45::Diem_cap_1, G45::Diem_cap_4),
                                    G45::Su_dung,
                                    int(G45::columns.size())};
    switch (kind) {
    case TestKind::Match34:
        return match34;
    case TestKind::Match45:
        return match45;
    case TestKind::Choose:
        break;
    }
    return choose;
}

// The lists get their full length here, with empty entries, because callers such as BankTestValues
// loop over that length. Match34 gets 4 texts, 3 pictures and 3 numbers; Match45 gets 5, 4 and 4.
TestValues TestValues::empty(TestKind kind)
{
    const TestLayout &layout = LayoutOf(kind);
    TestValues v;
    for (qsizetype i = 0; i < layout.richTexts.size(); ++i)
        v.richTexts << QByteArray();
    for (qsizetype i = 0; i < layout.pictures.size(); ++i)
        v.pictures << QString();
    for (qsizetype i = 0; i < layout.numbers.size(); ++i)
        v.numbers << QString();
    return v;
}

qint16 NumberBoxValue(const QString &text, const QString &box)
{
    return Numbers::BoxInt16(text, box);
}

QString NumberBoxCaption(TestKind kind, int index)
{
    if (index < 0)
        return QStringLiteral("Thứ tự đề");
    if (kind == TestKind::Choose)
        return index == 0 ? QStringLiteral("Câu đúng") : QStringLiteral("Điểm");
    // The index counts from 0 and the caption from 1, so index 2 names pair 3.
    return QStringLiteral("Điểm cặp %1").arg(index + 1);
}

QVariant RichTextValue(const QByteArray &rtf)
{
    return rtf.isEmpty() ? QVariant() : QVariant(rtf);
}

QVariant PictureValue(const QString &path)
{
    return path.isEmpty() ? QVariant() : QVariant(path);
}

QVariantList TestRow(TestKind kind, const FrameCodes &codes, const TestValues &values)
{
    const TestLayout &layout = LayoutOf(kind);
    // Every column starts as an invalid QVariant, so one that no line below sets stays Null. Lists
    // shorter than the layout do no harm: value(i) gives an empty entry, stored as Null for texts
    // and pictures and as 0 for numbers.
    QVariantList row(layout.columnCount);
    row[0] = codes.Ma_mon;
    row[1] = codes.Ma_chuong_bai;
    row[2] = codes.Ma_muc;
    row[3] = codes.Ma_lieu;
    // The test's own number is converted before the others, so when several boxes are wrong the
    // error names this one first.
    row[layout.number] = NumberBoxValue(values.number, NumberBoxCaption(kind, -1));
    for (qsizetype i = 0; i < layout.richTexts.size(); ++i)
        row[layout.richTexts[i]] = RichTextValue(values.richTexts.value(i));
    for (qsizetype i = 0; i < layout.pictures.size(); ++i)
        row[layout.pictures[i]] = PictureValue(values.pictures.value(i));
    for (qsizetype i = 0; i < layout.numbers.size(); ++i)
        row[layout.numbers[i]] = NumberBoxValue(values.numbers.value(i), NumberBoxCaption(kind, int(i)));
    row[layout.inUse] = values.inUse;
    return row;
}

void WriteTestRow(RecordCursor &cursor, TestKind kind, const QVariantList &row)
{
    // Sets the fields only: the caller starts the row beforehand and calls update afterwards, as
    // ImportBankTests does.
    const TestLayout &layout = LayoutOf(kind);
    for (int position = 0; position < row.size(); ++position) {
        const QVariant &value = row[position];
        // Rich texts go in as bytes, the other columns as plain values. A Null rich text reaches
        // setBytes as an empty array, since that is what toByteArray gives for an invalid
        // QVariant.
        if (layout.richTexts.contains(position))
            cursor.setBytes(position, value.toByteArray());
        else
            cursor.setField(position, value);
    }
}

TestValues ReadTestRow(const RecordCursor &cursor, TestKind kind)
{
    // Reads by position, so the cursor's query must select all columns in stored order, as
    // FrameTestsQuery does; a query narrowed to some columns would give wrong values.
    const TestLayout &layout = LayoutOf(kind);
    auto number = [&](int position) {
        // Null is kept apart from 0 here, as an empty box. The difference is lost when the values
        // are written again, because TestRow turns an empty box into 0.
        return cursor.isNull(position) ? QString() : QString::number(cursor.integer(position));
    };
    TestValues v;
    v.number = number(layout.number);
    for (int position : layout.richTexts)
        v.richTexts << cursor.bytes(position);
    for (int position : layout.pictures)
        v.pictures << cursor.text(position);
    for (int position : layout.numbers)
        v.numbers << number(position);
    v.inUse = cursor.yes(layout.inUse);
    return v;
}

QStringList UnanswerableReasons(TestKind kind, const TestValues &values,
                                const std::function<bool(const QString &path)> &pictureFound)
{
    QStringList reasons;
    // Without a pictureFound function this is false for any path, so files are not looked for. An
    // empty path is not a missing file; for matching tests it gets its own reason below.
    const auto missingFile = [&](const QString &path) { return pictureFound && !path.isEmpty() && !pictureFound(path); };
    if (kind == TestKind::Choose) {
        if (values.richTexts.value(0).isEmpty())
            reasons << QStringLiteral("Đề chưa có câu hỏi.");
        if (Numbers::LeadingNumber(values.numbers.value(0)) == 0)
            reasons << QStringLiteral("Câu đúng là 0: không có câu trả lời nào đúng.");
        if (missingFile(values.pictures.value(0)))
            reasons << QStringLiteral("Không tìm thấy tệp hình %1.").arg(values.pictures.value(0));
        return reasons;
    }
    // Each picture gives at most one reason: not chosen, or chosen but not found. Numbers in the
    // messages count from 1.
    for (qsizetype i = 0; i < values.pictures.size(); ++i) {
        if (values.pictures[i].isEmpty())
            reasons << QStringLiteral("Đề chưa có Hình %1.").arg(i + 1);
        else if (missingFile(values.pictures[i]))
            reasons << QStringLiteral("Không tìm thấy tệp của Hình %1 (%2).").arg(i + 1).arg(values.pictures[i]);
    }
    for (qsizetype i = 0; i < values.richTexts.size(); ++i) {
        if (values.richTexts[i].isEmpty())
            reasons << QStringLiteral("Đề chưa có Lời %1.").arg(i + 1);
    }
    return reasons;
}

QString UnanswerableQuestion(const QStringList &reasons)
{
    return QStringLiteral("Học sinh không thể làm đúng đề này:\n") + reasons.join(QLatin1Char('\n'))
           + QStringLiteral("\nBạn vẫn cất đề như vậy không ?");
}

QString TestNumberList(const QList<qint16> &numbers)
{
    QStringList parts;
    for (qint16 n : numbers)
        parts << Numbers::SignedNumber(n);
    return parts.join(QLatin1Char(','));
}

QString UsageListText(const QList<qint16> &all, const QList<qint16> &inUse)
{
    // The first two lines are there even when the frame has no tests; the number line is then
    // empty.
    QStringList lines{QStringLiteral("Các đề hiện có:"), TestNumberList(all)};
    if (inUse.isEmpty()) {
        lines << QStringLiteral("Chưa có đề nào được sử dụng!");
    } else {
        lines << QStringLiteral("Các đề được sử dụng là các đề số:") << TestNumberList(inUse);
    }
    return lines.join(QLatin1Char('\n'));
}
