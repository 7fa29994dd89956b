/*
 * Runs the program's small helpers against tables of inputs and expected results: file names,
 * record codes, number parsing and rounding, error boxes, the hover caption and window centring.
 * Qt Test fills the table from a slot ending in _data, then runs the slot of the same name once
 * per row, which fetches the columns by name. Tests that read records or settings make a
 * TempDatabase first, because the helpers are not handed it and have to find it through shared
 * state. A MessageScript must likewise stand before an error is trapped, so that the box can be
 * examined afterwards.
 */
#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "Helpers.h"
#include "HoverCaption.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "TestSupport.h"
#include "Twips.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QtTest>

class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    void fileNameOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full path") << "C:\\A\\b.bmp" << "b.bmp";
        QTest::newRow("root") << "\\b.bmp" << "b.bmp";
        // The name is what follows the last backslash, so a text without one gives an empty name
        // and not the text itself.
        QTest::newRow("no backslash") << "b.bmp" << "";
        QTest::newRow("ends with backslash") << "C:\\A\\" << "";
        QTest::newRow("empty") << "" << "";
        // The blank after the backslash belongs to the name: trimming it would name another file.
        QTest::newRow("spaces kept") << "D:\\Hình ảnh\\ bản đồ.bmp" << " bản đồ.bmp";
    }

    void fileNameOf()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(FileNameOf(path), name);
    }

    void nextCode_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("next");
        QTest::newRow("empty set") << QList<int>{} << 1;
        // The last row decides, not the largest code: 7 gives 8 although 9 is taken, where a rule
        // of largest plus one would give 10.
        QTest::newRow("one more than the last row") << QList<int>{3, 9, 7} << 8;
        QTest::newRow("up to the largest code") << QList<int>{32766} << 32767;
    }

    void nextCode()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, next);
        TempDatabase db;
        // The order of insertion matters here, as the expected code follows from the row that
        // comes last.
        for (int code : codes)
            db.insert(QStringLiteral("Mon"), {code, QStringLiteral("Môn")});
        RecordCursor c;
        BindRecordSource(c, Query::wholeTable(QStringLiteral("Mon")));
        QCOMPARE(int(NextCode(c, 0)), next);
    }

    void nextCodeBeyondTheLargestFails()
    {
        TempDatabase db;
        db.insert(QStringLiteral("Muc"), {1, 1, 32767, QStringLiteral("Mục")});
        RecordCursor c;
        BindRecordSource(c, Query::wholeTable(QStringLiteral("Muc")));
        try {
            // The second argument is the position of the code's column counted from 0: column 2 of
            // this row holds 32767, while the tests on Mon pass 0 for its first column. One more
            // than 32767 does not fit 16 signed bits, so the call has to throw and not wrap round
            // to -32768.
            NextCode(c, 2);
            QFAIL("a code beyond 32767 was made");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), int(ErrorNumber::Overflow));
        }
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("leading blanks and trailing letters") << "  7 điểm" << 7.0;
        // Blanks are skipped between digits as well as before them, so three separate digits read
        // as 123.
        QTest::newRow("blanks inside") << "1 2 3" << 123.0;
        QTest::newRow("negative decimal") << "-2.5x" << -2.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An exponent mark with no digits after it is dropped and the number before it stands.
        QTest::newRow("dangling exponent") << "4e" << 4.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("plus") << "+8" << 8.0;
        // A comma serves as the decimal point, but only one separator counts: in the next row the
        // point has been used, so reading stops at the comma with 1.5.
        QTest::newRow("decimal comma") << "2,5" << 2.5;
        QTest::newRow("comma after a point stops") << "1.5,2" << 1.5;
    }

    // A number box: the whole text is the number, or a message names the box;
    // a whole-number box names its limits when the number does not fit.
    void boxNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");  // BoxNumber
        QTest::addColumn<int>("whole");      // BoxInt16
        QTest::addColumn<QString>("message"); // empty when the box is read
        const QString letters = QStringLiteral("Ô \"Điểm\" cần một số");
        const QString overflow = QStringLiteral("Tràn số: ô \"Điểm\" chỉ nhận số từ -32768 đến 32767");
        // A fraction is good for BoxNumber, which gives 2.5, and refused by BoxInt16 alone. The
        // message quotes the text as typed, comma included, but without the blanks around it, as
        // the next row shows.
        QTest::newRow("decimal comma: a fraction is no whole number") << "2,5" << 2.5 << 0
                                                                   << "Ô \"Điểm\" cần một số nguyên, không nhận 2,5";
        QTest::newRow("decimal comma, blanks") << " 2,7 " << 2.7 << 0 << "Ô \"Điểm\" cần một số nguyên, không nhận 2,7";
        QTest::newRow("decimal point") << "-3.5" << -3.5 << 0 << "Ô \"Điểm\" cần một số nguyên, không nhận -3.5";
        QTest::newRow("a whole number written with a fraction") << "4,0" << 4.0 << 4 << "";
        QTest::newRow("empty is nought") << "  " << 0.0 << 0 << "";
        QTest::newRow("letters") << "abc" << 0.0 << 0 << letters;
        // Here the box readers differ from LeadingNumber, which takes 7 from such a text: a box
        // must be a number from end to end.
        QTest::newRow("trailing letters") << "7 điểm" << 0.0 << 0 << letters;
        QTest::newRow("two separators") << "1,2,3" << 0.0 << 0 << letters;
        QTest::newRow("lone sign") << "-" << 0.0 << 0 << letters;
        QTest::newRow("largest") << "32767" << 32767.0 << 32767 << "";
        // BoxNumber still reads 32768, as only the whole-number reader has limits. The 0 in the
        // whole column is never compared, because BoxInt16 throws first.
        QTest::newRow("overflow") << "32768" << 32768.0 << 0 << overflow;
        QTest::newRow("negative overflow") << "-40000" << -40000.0 << 0 << overflow;
    }

    // The message column alone tells which reader must throw: the letters message means both, a
    // fraction or an overflow means BoxInt16 only, and an empty one means neither. Each reader has
    // its own try block, so that a throw from the first does not skip the second.
    void boxNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, whole);
        QFETCH(QString, message);
        const QString box = QStringLiteral("Điểm");
        // The fraction message also contains the words of the letters message, so the word for
        // whole number has to be ruled out to tell them apart.
        const bool letters = message.contains(QStringLiteral("cần một số")) && !message.contains(QStringLiteral("nguyên"));
        const bool fraction = message.contains(QStringLiteral("nguyên"));
        try {
            QCOMPARE(Numbers::BoxNumber(text, box), number);
            // Reached only when nothing was thrown, so a bad text that is quietly accepted fails
            // here.
            QVERIFY(!letters);
        } catch (const AppError &e) {
            QVERIFY(letters);
            QCOMPARE(e.number(), int(ErrorNumber::TypeMismatch));
            QCOMPARE(e.description(), message);
        }
        try {
            QCOMPARE(int(Numbers::BoxInt16(text, box)), whole);
            QVERIFY(message.isEmpty());
        } catch (const AppError &e) {
            QCOMPARE(e.description(), message);
            QCOMPARE(e.number(), int(letters || fraction ? ErrorNumber::TypeMismatch : ErrorNumber::Overflow));
        }
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Numbers::LeadingNumber(text), value);
    }

    void roundToInt16_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2.
        // Rounding halves away from zero would fail this row.
        QTest::newRow("half down to even") << 2.5 << 2;
        QTest::newRow("half up to even") << 3.5 << 4;
        QTest::newRow("negative half") << -2.5 << -2;
        QTest::newRow("below half") << 2.49 << 2;
        QTest::newRow("above half") << 2.51 << 3;
        QTest::newRow("largest") << 32767.4 << 32767;
        QTest::newRow("smallest") << -32768.0 << -32768;
    }

    void roundToInt16()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(int(Numbers::RoundToInt16(value)), rounded);
    }

    void roundToInt16Overflows()
    {
        // The limit applies to the rounded value: 32767.4 in the table above still fits as 32767,
        // while 32767.5 goes to the even 32768 and overflows.
        for (double v : {32767.5, -32769.0, 1e9}) {
            try {
                Numbers::RoundToInt16(v);
                QFAIL("no overflow");
            } catch (const AppError &e) {
                QCOMPARE(e.number(), int(ErrorNumber::Overflow));
            }
        }
    }

    // A number that is not negative gets a blank where the minus would stand, and the nought
    // before a decimal point is dropped: 0.5 becomes a blank and .5, and -0.25 becomes -.25.
    void signedNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << 7.0 << " 7";
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("decimal") << 2.5 << " 2.5";
        QTest::newRow("fraction") << 0.5 << " .5";
        QTest::newRow("negative fraction") << -0.25 << "-.25";
    }

    void signedNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::SignedNumber(value), text);
    }

    // Trap runs the function it is given and turns what it throws into one box: the description, a
    // fixed line of advice and a contact line. The contact line comes from dayhoc.ini in the
    // database's folder, or is a built-in text when the file does not set it.
    void errorBoxHasThreeLines()
    {
        TempDatabase db;
        MessageScript script;
        Trap([] { throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy tệp")); });
        QCOMPARE(script.count(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(script.last().icon, Messages::Icon::Exclamation);
        QCOMPARE(script.last().buttons, Messages::Buttons::Ok);
        QCOMPARE(script.last().text, QStringLiteral("Không tìm thấy tệp\n"
                                                    "Khi gặp các thông báo lỗi mà người sử dụng không xử lý được\n"
                                                    "xin báo cho người phụ trách phòng máy."));
        QCOMPARE(script.last().text.split(QLatin1Char('\n')).size(), 3);

        // The QSettings is a temporary, so it writes its file when the statement ends, before the
        // next Trap has to read it.
        QSettings(QDir(db.folder()).filePath(QStringLiteral("dayhoc.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("ErrorBox/ContactLine"), QStringLiteral("Liên hệ thầy Nam"));
        // A standard exception is trapped like an AppError, with its what() text as the first
        // line.
        Trap([] { throw std::runtime_error("boom"); });
        QCOMPARE(script.last().text.split(QLatin1Char('\n')),
                 QStringList({"boom", "Khi gặp các thông báo lỗi mà người sử dụng không xử lý được", "Liên hệ thầy Nam"}));
    }

    void missingFileMessage()
    {
        TempDatabase db;
        MessageScript script;
        // TrapPicture also returns the error's number, so that a caller can tell failure from
        // success. Its second line names the picture and the current folder in place of the
        // general advice.
        const int number = TrapPicture(QStringLiteral("map.bmp"), [] {
            throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không tìm thấy tệp"));
        });
        QCOMPARE(number, int(ErrorNumber::FileNotFound));
        QCOMPARE(script.last().title, QStringLiteral("Thông báo lỗi"));
        QCOMPARE(script.last().text, QStringLiteral("Không tìm thấy tệp\nNên chép File map.bmp đến thư mục ")
                                         + QDir::toNativeSeparators(QDir::currentPath()));
        // A function that ends without an error gives 0 and shows no box, so the count stays at 1.
        QCOMPARE(TrapPicture(QStringLiteral("map.bmp"), [] {}), 0);
        QCOMPARE(script.count(), 1);
    }

    void hoverCaption_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("shown");
        QTest::newRow("well inside") << 200 << 200 << true;
        // The bounds themselves are outside: 50 and 325 hide the caption, and 51 is the first
        // position from the left that shows it.
        QTest::newRow("on the left bound") << 50 << 200 << false;
        QTest::newRow("just inside the left bound") << 51 << 200 << true;
        QTest::newRow("on the right bound") << 325 << 200 << false;
        QTest::newRow("near the bottom edge") << 200 << 330 << false;
        QTest::newRow("near the top edge") << 200 << 10 << false;
    }

    void hoverCaption()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, shown);
        QWidget window;
        auto *label = new QLabel(&window);
        label->setObjectName(QStringLiteral("Label7"));
        // Hidden explicitly, the label stays hidden when its window is shown, so only MouseMove2
        // can make it visible. The window must be shown all the same, since isVisible is false for
        // a child of a hidden window.
        label->hide();
        window.show();
        MouseMove2(&window, QStringLiteral(" Thoát hệ thống "), 1000, 400, x, y);
        QCOMPARE(label->isVisible(), shown);
        if (shown) {
            QCOMPARE(label->text(), QStringLiteral(" Thoát hệ thống "));
            // Position and height are given in twips, 1440 to the inch, and compared in pixels: at
            // 96 dots per inch a height of 255 is 17 pixels.
            QCOMPARE(label->pos(), Twips::point(1000, 400));
            QCOMPARE(label->height(), Twips::toPixels(255));
        }
    }

    void centerForm()
    {
        QWidget w;
        Twips::resize(&w, 6315, 3795);
        CenterForm(&w);
        const QSize screen = w.screen()->size();
        // Both x() and frameGeometry() include the window's frame, so they belong together; size()
        // would leave it out. One pixel of slack allows for halves rounded differently.
        QVERIFY(qAbs(w.x() - (screen.width() - w.frameGeometry().width()) / 2) <= 1);
        QVERIFY(qAbs(w.y() - (screen.height() - w.frameGeometry().height()) / 2) <= 1);
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
