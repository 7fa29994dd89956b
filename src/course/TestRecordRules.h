#pragma once

#include "TestQueries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class RecordCursor;

// Where a kind of test keeps its values in its row, by column position. The
// first four columns of every test table are the frame's codes.
struct TestLayout {
    int number;           // Thu_tu_de
    QList<int> richTexts; // choose-correct: Cau_hoi, Dap_an; matching: the phrases Loi_1 ...
    QList<int> pictures;  // choose-correct: Hinh; matching: Hinh_1 ...
    QList<int> numbers;   // choose-correct: Cau_dung, Diem; matching: Diem_cap_1 ...
    int inUse;            // Su_dung
    int columnCount;
};
const TestLayout &LayoutOf(TestKind kind);

// What a test panel holds, in the order of its kind's layout: the number boxes
// as typed, the rich texts as RTF (empty when the box is empty), the picture
// paths held for it ("" when none) and the "Sử dụng" box.
struct TestValues {
    QString number;
    QList<QByteArray> richTexts;
    QStringList pictures;
    QStringList numbers;
    bool inUse = false;

    // A panel with every box empty.
    static TestValues empty(TestKind kind);
    bool operator==(const TestValues &) const = default;
};

// A number box's stored value: its number (a decimal comma reads as a point),
// rounded to a whole number (halves to the even neighbour); 0 when it is empty.
// Letters throw the error that names the box (`box`, its caption); so does a
// number that does not fit the 16-bit column.
qint16 NumberBoxValue(const QString &text, const QString &box);
// The caption of a kind's number box: -1 for the test's number ("Thứ tự đề"),
// else the box at that index of the layout's numbers ("Câu đúng", "Điểm",
// "Điểm cặp 1" ...).
QString NumberBoxCaption(TestKind kind, int index);
// A rich-text column: the box's RTF, Null when the box is empty.
QVariant RichTextValue(const QByteArray &rtf);
// A picture column: the held full path, Null when none is chosen.
QVariant PictureValue(const QString &path);

// Every column of a test's row, by position, as it is written. Throws the
// error naming the box (and so writes nothing) when a number box holds no number
// or one that does not fit.
QVariantList TestRow(TestKind kind, const FrameCodes &codes, const TestValues &values);

// Writes a row made by TestRow into the row the cursor is adding or editing.
void WriteTestRow(RecordCursor &cursor, TestKind kind, const QVariantList &row);

// The current row of a cursor over a kind's table, as the panel shows it: a
// Null or empty column gives an empty box.
TestValues ReadTestRow(const RecordCursor &cursor, TestKind kind);

// Why no student could ever answer the test rightly, one reason a line; empty
// when nothing stands in the way. A choose-correct test needs a question and a
// correct choice other than 0; a matching test needs all its pictures and
// phrases. With `pictureFound`, a picture named whose file cannot be found is a
// reason too (the student would see an empty place).
QStringList UnanswerableReasons(TestKind kind, const TestValues &values,
                                const std::function<bool(const QString &path)> &pictureFound = {});
// The question asked before such a test is stored (Yes keeps it as it is).
QString UnanswerableQuestion(const QStringList &reasons);

// The numbers of the usage list: each preceded by a blank (a minus sign in its
// place for a negative number), separated by commas.
QString TestNumberList(const QList<qint16> &numbers);
// The usage list's message: every test of the frame, then those in use.
QString UsageListText(const QList<qint16> &all, const QList<qint16> &inUse);
