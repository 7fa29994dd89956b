/*
 * Turns a test's box contents into a table row and back, and words the messages about it. LayoutOf
 * gives the column positions of a kind, and the conversions all index through it, so a moved
 * column is changed in that one place. TestRow builds the list that WriteTestRow puts into a
 * cursor, and ReadTestRow goes the other way. The remaining functions only build text and touch no
 * cursor.
 */
#include "TestRecordRules.h"

#include "Numbers.h"
#include "RecordCursor.h"

namespace {

// Consecutive column positions: positions(8, 4) gives 8, 9, 10, 11.
QList<int> positions(int first, int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << first + i;
    return list;
}

} // namespace

const TestLayout &LayoutOf(TestKind kind)
{
    static const TestLayout choose{4, {5, 6}, {7}, {8, 9}, 10, 11};
    // The columns follow one another without a gap: codes 0 to 3, test number 4, pictures 5 to 7,
    // phrases 8 to 11, answer numbers 12 to 14, in-use mark 15, hence 16 columns. A column put in
    // the middle shifts the positions after it and the count.
    static const TestLayout match34{4, positions(8, 4), positions(5, 3), positions(12, 3), 15, 16};
    static const TestLayout match45{4, positions(9, 5), positions(5, 4), positions(14, 4), 18, 19};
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

// Gives each list as many blank entries as the layout has positions, so that index i means the
// same box here as in TestRow.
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

qint16 NumberBoxValue(const QString &box)
{
    return Numbers::RoundToInt16(Numbers::LeadingNumber(box));
}

// An empty box becomes a null value, which WriteTestRow passes on unchanged.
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
    QVariantList row(layout.columnCount);
    row[0] = codes.Ma_mon;
    row[1] = codes.Ma_chuong_bai;
    row[2] = codes.Ma_muc;
    row[3] = codes.Ma_lieu;
    row[layout.number] = NumberBoxValue(values.number);
    // value(i) yields an empty entry when the list is shorter than the layout, so a missing box is
    // stored like an empty one instead of reading past the end.
    for (qsizetype i = 0; i < layout.richTexts.size(); ++i)
        row[layout.richTexts[i]] = RichTextValue(values.richTexts.value(i));
    for (qsizetype i = 0; i < layout.pictures.size(); ++i)
        row[layout.pictures[i]] = PictureValue(values.pictures.value(i));
    for (qsizetype i = 0; i < layout.numbers.size(); ++i)
        row[layout.numbers[i]] = NumberBoxValue(values.numbers.value(i));
    row[layout.inUse] = values.inUse;
    return row;
}

void WriteTestRow(RecordCursor &cursor, TestKind kind, const QVariantList &row)
{
    const TestLayout &layout = LayoutOf(kind);
    for (int position = 0; position < row.size(); ++position) {
        const QVariant &value = row[position];
        // Rich text travels as bytes but is set as a string. Latin-1 maps each byte to one
        // character, so toLatin1 in ReadTestRow restores the same bytes. A null must take the
        // other branch, or it would be written as an empty string.
        if (layout.richTexts.contains(position) && !value.isNull())
            cursor.setField(position, QString::fromLatin1(value.toByteArray()));
        else
            cursor.setField(position, value);
    }
}

TestValues ReadTestRow(const RecordCursor &cursor, TestKind kind)
{
    const TestLayout &layout = LayoutOf(kind);
    // A null column gives an empty box, not "0".
    auto number = [&](int position) {
        return cursor.isNull(position) ? QString() : QString::number(cursor.integer(position));
    };
    TestValues v;
    v.number = number(layout.number);
    for (int position : layout.richTexts)
        v.richTexts << cursor.text(position).toLatin1();
    for (int position : layout.pictures)
        v.pictures << cursor.text(position);
    for (int position : layout.numbers)
        v.numbers << number(position);
    v.inUse = cursor.yes(layout.inUse);
    return v;
}

QStringList UnanswerableReasons(TestKind kind, const TestValues &values)
{
    QStringList reasons;
    // For this kind only the first rich text and the first number are checked; the picture may be
    // absent.
    if (kind == TestKind::Choose) {
        if (values.richTexts.value(0).isEmpty())
            reasons << QStringLiteral("Đề chưa có câu hỏi.");
        if (Numbers::LeadingNumber(values.numbers.value(0)) == 0)
            reasons << QStringLiteral("Câu đúng là 0: không có câu trả lời nào đúng.");
        return reasons;
    }
    // A matching test needs each picture and each phrase. The messages count from 1, so an empty
    // pictures[0] is reported as "Hình 1".
    for (qsizetype i = 0; i < values.pictures.size(); ++i) {
        if (values.pictures[i].isEmpty())
            reasons << QStringLiteral("Đề chưa có Hình %1.").arg(i + 1);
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
    // Joined from three parts when no test is in use, from four otherwise.
    QStringList lines{QStringLiteral("Các đề hiện có:"), TestNumberList(all)};
    if (inUse.isEmpty()) {
        lines << QStringLiteral("Chưa có đề nào được sử dụng!");
    } else {
        lines << QStringLiteral("Các đề được sử dụng là các đề số:") << TestNumberList(inUse);
    }
    return lines.join(QLatin1Char('\n'));
}
