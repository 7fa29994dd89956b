/*
 * Checks how the typed values of a test become a database row and come back, for the kinds Choose,
 * Match34 and Match45. Values go from TestValues through TestRow to a list of columns, and
 * LayoutOf gives the position of each part; refused input comes out as an AppError. Two tests go
 * on to a temporary database and try the queries, the writing and the reading on stored rows. The
 * last ones cover the reasons a test cannot be answered and the text listing the tests in use. A
 * function ending in _data fills the table that its namesake fetches by column name and type.
 */
#include "AppError.h"
#include "AppState.h"
#include "RecordCursor.h"
#include "TestRecordRules.h"
#include "TestSupport.h"

#include <QtTest>

// QFETCH and addColumn carry TestKind inside a QVariant, which needs this declaration, and it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(TestKind)

namespace {

// These four codes lead every row built here. The expected row start in emptyTest and the INSERT
// in inUseSelection repeat them as literals, so they must change together.
const FrameCodes frame{3, 4, 0, 2};

// Starts from the empty values of the kind, so boxes without an entry stay blank. The list may be
// shorter than the kind's number boxes but not longer, because v.numbers is indexed and does not
// grow.
TestValues valuesOf(TestKind kind, const QString &number, const QStringList &numbers)
{
    TestValues v = TestValues::empty(kind);
    v.number = number;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        v.numbers[i] = numbers[i];
    return v;
}

} // namespace

class TestRules : public QObject {
    Q_OBJECT

private slots:
    // Every box empty: number 0, Null texts and pictures, 0 points, not in use.
    void emptyTest_data()
    {
        // The widths include the four frame codes. For 3-4 the sum is 4 codes, 1 number, 3
        // pictures, 4 texts, 3 points and 1 use flag: 16.
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<int>("columns");
        QTest::newRow("choose-correct") << TestKind::Choose << 11;
        QTest::newRow("3-4") << TestKind::Match34 << 16;
        QTest::newRow("4-5") << TestKind::Match45 << 19;
    }

    void emptyTest()
    {
        QFETCH(TestKind, kind);
        QFETCH(int, columns);
        const QVariantList row = TestRow(kind, frame, TestValues::empty(kind));
        QCOMPARE(row.size(), columns);
        // The codes come first and in the order of FrameCodes, ahead of anything LayoutOf points
        // to.
        QCOMPARE(row.mid(0, 4), (QVariantList{3, 4, 0, 2}));
        const TestLayout &layout = LayoutOf(kind);
        QCOMPARE(row[layout.number].toInt(), 0);
        // Blank texts and pictures must be Null rather than empty strings, while blank numbers
        // below become 0.
        for (int p : layout.richTexts)
            QVERIFY(row[p].isNull());
        for (int p : layout.pictures)
            QVERIFY(row[p].isNull());
        for (int p : layout.numbers)
            QCOMPARE(row[p].toInt(), 0);
        QCOMPARE(row[layout.inUse].toBool(), false);
    }

    // Number boxes, one table per kind: signs, whole numbers written with a
    // decimal point or comma, and empty boxes.
    void numbers_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<int>>("stored"); // number, then the number boxes
        QTest::newRow("choose: plain") << TestKind::Choose << "7" << QStringList{"3", "10"} << QList<int>{7, 3, 10};
        QTest::newRow("choose: whole fractions") << TestKind::Choose << "2.0" << QStringList{"3.00", "0.0"}
                                                << QList<int>{2, 3, 0};
        // Blanks are dropped inside a number as well as around it: " 1 2" is stored as 12. A
        // leading plus is accepted.
        QTest::newRow("choose: signs and blanks") << TestKind::Choose << " -3" << QStringList{"+2", " 1 2"}
                                                 << QList<int>{-3, 2, 12};
        // The comma is a decimal sign and no thousands separator, so "9,00" gives 9 and not 900.
        QTest::newRow("choose: decimal commas") << TestKind::Choose << "2,0" << QStringList{"3,0", "9,00"}
                                               << QList<int>{2, 3, 9};
        QTest::newRow("3-4: signs") << TestKind::Match34 << "-0" << QStringList{"-4", "+0", "5"}
                                   << QList<int>{0, -4, 0, 5};
        QTest::newRow("4-5: plain") << TestKind::Match45 << "12" << QStringList{"1", "2", "3", "4"}
                                   << QList<int>{12, 1, 2, 3, 4};
        // Both ends of the signed 16-bit range are still accepted, the upper one also with a zero
        // fraction. An empty box and a box with only a blank both give 0.
        QTest::newRow("4-5: range ends") << TestKind::Match45 << "32767" << QStringList{"-32768", "32767,0", "", " "}
                                        << QList<int>{32767, -32768, 32767, 0, 0};
    }

    void numbers()
    {
        QFETCH(TestKind, kind);
        QFETCH(QString, number);
        QFETCH(QStringList, boxes);
        QFETCH(QList<int>, stored);
        const QVariantList row = TestRow(kind, frame, valuesOf(kind, number, boxes));
        const TestLayout &layout = LayoutOf(kind);
        // Builds the list in the order of the stored column: the test's own number first, then the
        // boxes as the layout lists them.
        QList<int> got{row[layout.number].toInt()};
        for (int p : layout.numbers)
            got << row[p].toInt();
        QCOMPARE(got, stored);
    }

    void tooLargeNumber_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("boxes");
        // 32768 and -32769 lie one step outside the 16-bit range. "1e6" is read as a number with
        // an exponent, 1000000, and so ends as an overflow and not as a type mismatch.
        QTest::newRow("choose: test number") << TestKind::Choose << "32768" << QStringList{"1", "1"};
        QTest::newRow("choose: points") << TestKind::Choose << "1" << QStringList{"1", "1e6"};
        QTest::newRow("3-4: pair points") << TestKind::Match34 << "1" << QStringList{"1", "-32769", "1"};
        QTest::newRow("4-5: one above the top") << TestKind::Match45 << "32768" << QStringList{"1", "1", "1", "1"};
    }

    void tooLargeNumber()
    {
        QFETCH(TestKind, kind);
        QFETCH(QString, number);
        QFETCH(QStringList, boxes);
        // If TestRow returns normally, QFAIL records the failure and leaves the function, so the
        // comparison in the catch block runs only after a real refusal.
        try {
            TestRow(kind, frame, valuesOf(kind, number, boxes));
            QFAIL("no overflow");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), int(ErrorNumber::Overflow));
        }
    }

    // A box holding something that is no number, or a fraction where a whole
    // number belongs, is named, and no row is made.
    void lettersNameTheBox_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("choose: test number") << TestKind::Choose << "abc" << QStringList{"1", "1"}
                                            << "Ô \"Thứ tự đề\" cần một số";
        // For this kind the first box is the right choice and the second the points. Digits at the
        // start are not enough: "4 câu" is refused as a whole.
        QTest::newRow("choose: right choice") << TestKind::Choose << "1" << QStringList{"4 câu", "1"}
                                             << "Ô \"Câu đúng\" cần một số";
        QTest::newRow("choose: points") << TestKind::Choose << "1" << QStringList{"1", "x1"} << "Ô \"Điểm\" cần một số";
        // Two boxes are wrong here, the second and the third, and the message names only the
        // earlier one.
        QTest::newRow("3-4: second pair") << TestKind::Match34 << "1" << QStringList{"1", "điểm", "5đ"}
                                         << "Ô \"Điểm cặp 2\" cần một số";
        // A fraction gets a longer message that asks for a whole number and quotes the text as
        // typed, so the comma stays a comma.
        QTest::newRow("choose: points, a fraction with a decimal comma")
            << TestKind::Choose << "1" << QStringList{"2", "2,5"} << "Ô \"Điểm\" cần một số nguyên, không nhận 2,5";
        QTest::newRow("choose: test number, a fraction")
            << TestKind::Choose << "1.5" << QStringList{"2", "2"} << "Ô \"Thứ tự đề\" cần một số nguyên, không nhận 1.5";
        // A fraction is refused rather than rounded: 2.4999 does not become 2.
        QTest::newRow("3-4: a pair's points, a fraction")
            << TestKind::Match34 << "1" << QStringList{"1", "2.4999", "1"}
            << "Ô \"Điểm cặp 2\" cần một số nguyên, không nhận 2.4999";
    }

    void lettersNameTheBox()
    {
        QFETCH(TestKind, kind);
        QFETCH(QString, number);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        try {
            TestRow(kind, frame, valuesOf(kind, number, boxes));
            QFAIL("no number was refused");
        } catch (const AppError &e) {
            // Letters and fractions share one error number; only the description tells them apart
            // and names the box.
            QCOMPARE(e.number(), int(ErrorNumber::TypeMismatch));
            QCOMPARE(e.description(), message);
        }
    }

    // Uses literal positions instead of LayoutOf, so a change in the layout itself is noticed. For
    // 3-4, pictures stand at 5 to 7, rich texts at 8 to 11 and the use flag at 15.
    void textsPicturesAndUse()
    {
        TestValues v = TestValues::empty(TestKind::Match34);
        // The null text and the empty picture path in the second places must both reach the row as
        // Null, without shifting the entries after them.
        v.richTexts = {"{\\rtf1 A}", QByteArray(), "{\\rtf1 C}", "{\\rtf1 D}"};
        v.pictures = {"C:\\H\\a.bmp", "", "/home/gv/c.bmp"};
        v.inUse = true;
        const QVariantList row = TestRow(TestKind::Match34, frame, v);
        QCOMPARE(row[5].toString(), QStringLiteral("C:\\H\\a.bmp"));
        QVERIFY(row[6].isNull());
        QCOMPARE(row[7].toString(), QStringLiteral("/home/gv/c.bmp"));
        QCOMPARE(row[8].toByteArray(), QByteArray("{\\rtf1 A}"));
        QVERIFY(row[9].isNull());
        QCOMPARE(row[11].toByteArray(), QByteArray("{\\rtf1 D}"));
        QCOMPARE(row[15].toBool(), true);
    }

    // What is written reads back as the panel showed it, for every kind.
    void writeThenRead_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::newRow("choose-correct") << TestKind::Choose;
        QTest::newRow("3-4") << TestKind::Match34;
        QTest::newRow("4-5") << TestKind::Match45;
    }

    void writeThenRead()
    {
        QFETCH(TestKind, kind);
        // Declared before the cursor, so the cursor is destroyed first and the database outlives
        // it.
        TempDatabase db;
        TestValues v = TestValues::empty(kind);
        v.number = QStringLiteral("4");
        // The index is part of each text, picture path and number, so two swapped columns would
        // show in the comparison. One text and one picture are left out to try Null on the way
        // through.
        for (qsizetype i = 0; i < v.richTexts.size(); ++i)
            v.richTexts[i] = i == 1 ? QByteArray() : QByteArray("{\\rtf1\\ansi Loi ") + QByteArray::number(i) + '}';
        for (qsizetype i = 0; i < v.pictures.size(); ++i)
            v.pictures[i] = i == 0 ? QString() : QStringLiteral("C:\\DAYHOC\\h%1.bmp").arg(i);
        for (qsizetype i = 0; i < v.numbers.size(); ++i)
            v.numbers[i] = QString::number(i + 1);
        v.inUse = true;

        RecordCursor c;
        BindRecordSource(c, FrameTestsQuery(kind, frame));
        // The new record is opened before its columns are written and saved by update. The refresh
        // comes before the reading, so that the query supplies the row again.
        c.addNew();
        WriteTestRow(c, kind, TestRow(kind, frame, v));
        c.update();
        c.refresh();
        QCOMPARE(c.recordCount() != 0, true);
        QCOMPARE(ReadTestRow(c, kind), v);
        // Qt treats a null string as equal to an empty one, so the comparison above cannot show
        // whether Null was stored; the cursor is asked directly.
        QVERIFY(c.isNull(LayoutOf(kind).richTexts[1]));
        QVERIFY(c.isNull(LayoutOf(kind).pictures[0]));
    }

    // True is any value but 0, as older files hold -1.
    void inUseSelection()
    {
        TempDatabase db;
        const QVariantList codes{3, 4, 0, 2};
        // Tests 1, 2, 3 and 5 belong to the frame with use flags -1, 0, 1 and NULL. Test 4 is in
        // use but has section code 1, so neither query may return it.
        db.exec(QStringLiteral("INSERT INTO Chon_dung_135 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung) "
                               "VALUES (3, 4, 0, 2, 1, -1), (3, 4, 0, 2, 2, 0), (3, 4, 0, 2, 3, 1), "
                               "(3, 4, 1, 2, 4, -1), (3, 4, 0, 2, 5, NULL)"));
        RecordCursor c;
        BindRecordSource(c, InUseTestsQuery(TestKind::Choose, frame));
        QList<int> numbers;
        // Column 4 is the test's number, right after the four codes. NULL counts as not in use,
        // which leaves 1 and 3.
        for (; !c.atEOF(); c.moveNext())
            numbers << c.integer(4);
        QCOMPARE(numbers, (QList<int>{1, 3}));
        // The same cursor is bound again to the wider query, so the list has to be cleared before
        // it is refilled.
        BindRecordSource(c, FrameTestsQuery(TestKind::Choose, frame));
        numbers.clear();
        for (; !c.atEOF(); c.moveNext())
            numbers << c.integer(4);
        QCOMPARE(numbers, (QList<int>{1, 2, 3, 5}));
    }

    void unanswerable_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<bool>("texts");    // every rich text filled
        QTest::addColumn<bool>("pictures"); // every picture chosen
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QStringList>("reasons");
        // This kind can be answered without a picture, whereas 3-4 needs each of its pictures.
        QTest::newRow("choose: answerable") << TestKind::Choose << true << false << "2" << QStringList{};
        QTest::newRow("choose: no question, correct 0")
            << TestKind::Choose << false << true << "0"
            << QStringList{"Đề chưa có câu hỏi.", "Câu đúng là 0: không có câu trả lời nào đúng."};
        // An empty right choice is treated like 0 and gives the same reason.
        QTest::newRow("choose: correct empty") << TestKind::Choose << true << true << ""
                                              << QStringList{"Câu đúng là 0: không có câu trả lời nào đúng."};
        QTest::newRow("3-4: complete") << TestKind::Match34 << true << true << "" << QStringList{};
        QTest::newRow("3-4: no pictures")
            << TestKind::Match34 << true << false << ""
            << QStringList{"Đề chưa có Hình 1.", "Đề chưa có Hình 2.", "Đề chưa có Hình 3."};
        QTest::newRow("4-5: no phrases")
            << TestKind::Match45 << false << true << ""
            << QStringList{"Đề chưa có Lời 1.", "Đề chưa có Lời 2.", "Đề chưa có Lời 3.", "Đề chưa có Lời 4.",
                           "Đề chưa có Lời 5."};
    }

    void unanswerable()
    {
        QFETCH(TestKind, kind);
        QFETCH(bool, texts);
        QFETCH(bool, pictures);
        QFETCH(QString, correct);
        QFETCH(QStringList, reasons);
        TestValues v = TestValues::empty(kind);
        if (texts) {
            for (QByteArray &t : v.richTexts)
                t = "{\\rtf1 x}";
        }
        if (pictures) {
            for (QString &p : v.pictures)
                p = QStringLiteral("a.bmp");
        }
        // This box is the right choice for Choose but the first pair's points for the matching
        // kinds, where a blank gives no reason. Boxes after it stay blank in each row.
        v.numbers[0] = correct;
        QCOMPARE(UnanswerableReasons(kind, v), reasons);
    }

    // A picture named but not found on disk leaves an empty place for the student.
    void missingPictureFile_data()
    {
        QTest::addColumn<TestKind>("kind");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("choose") << TestKind::Choose << QStringList{"Không tìm thấy tệp hình C:\\H\\mat.bmp."};
        QTest::newRow("3-4") << TestKind::Match34 << QStringList{"Không tìm thấy tệp của Hình 2 (C:\\H\\mat.bmp)."};
    }

    void missingPictureFile()
    {
        QFETCH(TestKind, kind);
        QFETCH(QStringList, reasons);
        TestValues v = TestValues::empty(kind);
        for (QByteArray &t : v.richTexts)
            t = "{\\rtf1 x}";
        for (QString &p : v.pictures)
            p = QStringLiteral("co.bmp");
        // Places are numbered from 1 in the message, so index 1 is reported as Hình 2. The Choose
        // message gives the path without a number.
        v.pictures[kind == TestKind::Choose ? 0 : 1] = QStringLiteral("C:\\H\\mat.bmp");
        v.numbers[0] = QStringLiteral("1");
        // Stands in for the disk: only co.bmp counts as present, so the result does not depend on
        // the machine.
        const auto found = [](const QString &path) { return path == QLatin1String("co.bmp"); };
        QCOMPARE(UnanswerableReasons(kind, v, found), reasons);
        // Without a lookup the same values give no reasons: a path that is filled in is then
        // enough.
        QCOMPARE(UnanswerableReasons(kind, v), QStringList{});
    }

    void usageList_data()
    {
        QTest::addColumn<QList<qint16>>("all");
        QTest::addColumn<QList<qint16>>("inUse");
        QTest::addColumn<QString>("text");
        // With no tests the line for the numbers stays in the text but is blank.
        QTest::newRow("no tests") << QList<qint16>{} << QList<qint16>{}
                                  << "Các đề hiện có:\n\nChưa có đề nào được sử dụng!";
        QTest::newRow("none in use") << QList<qint16>{1, 2, 3} << QList<qint16>{}
                                     << "Các đề hiện có:\n 1, 2, 3\nChưa có đề nào được sử dụng!";
        // Numbers keep the given order and their duplicates. A number that is not negative has a
        // blank where the sign would stand, hence " 0,-2".
        QTest::newRow("some in use") << QList<qint16>{1, 0, -2, 1} << QList<qint16>{0, 1}
                                     << "Các đề hiện có:\n 1, 0,-2, 1\nCác đề được sử dụng là các đề số:\n 0, 1";
    }

    void usageList()
    {
        QFETCH(QList<qint16>, all);
        QFETCH(QList<qint16>, inUse);
        QFETCH(QString, text);
        QCOMPARE(UsageListText(all, inUse), text);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file, and it
// must follow the class.
QTEST_MAIN(TestRules)
#include "tst_testrules.moc"
