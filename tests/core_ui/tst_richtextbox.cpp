/*
 * Drives a RichTextBox through its public interface and compares what it reports with known
 * values. One RTF sample with three differently formatted words feeds the tests of text, of
 * selection properties and of locking; the others cover geometry in twips, mouse signals and
 * dragging one box onto another. Drag tests either send Qt's drag events by hand or install a
 * driver in AutoDrag that drops at once, so no real drag has to run. That driver is shared by the
 * whole program, so a test that sets it must clear it again.
 */
#include "AppError.h"
#include "AutoDrag.h"
#include "Fonts.h"
#include "RichTextBox.h"
#include "Twips.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>
#include <functional>

namespace {

// Reads as "Dạy học màu": positions 0 to 3 are plain .VnTime, 4 to 7 bold .VnTime, 8 to 11 red
// Arial. The tests below rely on these positions. The escapes in the .VnTime runs follow that
// font's own encoding, so \'b9 must come out as ạ, whereas \'e0 in Arial is the ordinary à. \fs
// counts half points: 24 is 12 pt and 32 is 16 pt. The closing \par must not add a line to text().
const QString frameText = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 .VnTime;}{\\f1\\fnil\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24 D\\'b9y \\b h\\'e4c\\b0  "
    "\\cf1\\f1\\fs32 m\\'e0u\\cf0\\par\n}");

// Selects the characters between two cursor positions, the end not included; equal positions leave
// a bare cursor without a selection. The cursor works on a copy, so it has to be handed back to
// the editor to take effect.
void select(RichTextBox &box, int from, int to)
{
    QTextCursor c(box.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.editor()->setTextCursor(c);
}

// The error a reading throws, or 0.
int errorOf(const std::function<void()> &read)
{
    try {
        // Just AppError becomes a number; an exception of another type passes through to the
        // caller.
        read();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestRichTextBox : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the font substitutions are in place before a box is
    // built.
    void initTestCase() { InstallFontSubstitutions(); }
    void textRtfRoundTrip();
    void textRtfIsAscii();
    void plainTextShownAsIs();
    void emptyingWithText();
    void lockedIsReadOnly();
    void selectionProperties_data();
    void selectionProperties();
    void mixedSelectionThrows_data();
    void mixedSelectionThrows();
    void settingSelectionProperties();
    void twipsGeometry();
    void clickAndMouseDown();
    void dropOfADraggedControl();
    void otherDropsIgnored();
    void automaticDragMode();
};

void TestRichTextBox::textRtfRoundTrip()
{
    RichTextBox box;
    box.setTextRTF(frameText);
    QCOMPARE(box.text(), QStringLiteral("Dạy học màu"));
    RichTextBox other;
    other.setTextRTF(box.textRTF());
    QCOMPARE(other.text(), box.text());
    // The second writing must equal the first character for character, so that loading and saving
    // repeatedly does not alter the stored text.
    QCOMPARE(other.textRTF(), box.textRTF());
}

void TestRichTextBox::textRtfIsAscii()
{
    RichTextBox box;
    // Holds Vietnamese letters, curly quotes and the euro sign, all outside ASCII, so the writer
    // has to escape them.
    box.editor()->insertPlainText(QStringLiteral("Ấn Độ và Việt Nam “€”"));
    const QString rtf = box.textRTF();
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf1")));
    for (QChar c : rtf)
        QVERIFY(c.unicode() < 0x80);
    RichTextBox other;
    other.setTextRTF(rtf);
    QCOMPARE(other.text(), QStringLiteral("Ấn Độ và Việt Nam “€”"));
}

void TestRichTextBox::plainTextShownAsIs()
{
    RichTextBox box;
    // The braces and \b look like RTF, but the string has no RTF header, so they must be shown as
    // typed.
    box.setTextRTF(QStringLiteral("Mục đích: {\\b không phải} RTF"));
    QCOMPARE(box.text(), QStringLiteral("Mục đích: {\\b không phải} RTF"));
}

void TestRichTextBox::emptyingWithText()
{
    RichTextBox box;
    box.setTextRTF(frameText);
    box.setText(QString());
    QCOMPARE(box.text(), QString());
    // An empty QTextDocument still counts one character, the end of its single paragraph; 1
    // therefore means that no blank line is left over.
    QCOMPARE(box.document()->characterCount(), 1);
}

void TestRichTextBox::lockedIsReadOnly()
{
    RichTextBox box;
    QVERIFY(!box.locked());
    box.setLocked(true);
    QVERIFY(box.locked());
    QVERIFY(box.editor()->isReadOnly());
    // Locking stops the user and not the program: the text can still be set from code, while the
    // typed keys below change nothing.
    box.setTextRTF(frameText);
    box.show();
    box.editor()->setFocus();
    QTest::keyClicks(box.editor(), QStringLiteral("xyz"));
    QCOMPARE(box.text(), QStringLiteral("Dạy học màu"));
}

void TestRichTextBox::selectionProperties_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");
    QTest::addColumn<QColor>("color");
    QTest::newRow("plain word") << 0 << 3 << ".VnTime" << false << 12.0 << QColor(Qt::black);
    QTest::newRow("bold word") << 4 << 7 << ".VnTime" << true << 12.0 << QColor(Qt::black);
    QTest::newRow("red word") << 8 << 11 << "Arial" << false << 16.0 << QColor(255, 0, 0);
    // With no selection the properties describe the cursor's own format; position 5 lies inside
    // the bold word.
    QTest::newRow("typing position") << 5 << 5 << ".VnTime" << true << 12.0 << QColor(Qt::black);
}

void TestRichTextBox::selectionProperties()
{
    QFETCH(int, from);
    QFETCH(int, to);
    RichTextBox box;
    box.setTextRTF(frameText);
    select(box, from, to);
    // QTEST compares with the named column of the current data row.
    QTEST(box.SelFontName(), "font");
    QTEST(box.SelBold(), "bold");
    QTEST(box.SelFontSize(), "size");
    QTEST(box.SelColor(), "color");
    QVERIFY(!box.SelItalic());
    QVERIFY(!box.SelUnderline());
    QVERIFY(!box.SelStrikethru());
}

void TestRichTextBox::mixedSelectionThrows_data()
{
    QTest::addColumn<QString>("property");
    QTest::newRow("SelFontName") << "SelFontName";
    QTest::newRow("SelBold") << "SelBold";
    QTest::newRow("SelFontSize") << "SelFontSize";
    QTest::newRow("SelColor") << "SelColor";
}

void TestRichTextBox::mixedSelectionThrows()
{
    QFETCH(QString, property);
    RichTextBox box;
    box.setTextRTF(frameText);
    // Covers the three words, which differ among themselves in font, weight, size and colour, so
    // none of the four properties has a single value.
    select(box, 0, 11);
    // Maps the property name of the data row to the read to try. The lambdas hold the box by
    // reference, and a name added to the data table needs an entry here, or at() throws.
    const std::map<QString, std::function<void()>> reads = {
        {"SelFontName", [&] { box.SelFontName(); }},
        {"SelBold", [&] { box.SelBold(); }},
        {"SelFontSize", [&] { box.SelFontSize(); }},
        {"SelColor", [&] { box.SelColor(); }},
    };
    QCOMPARE(errorOf(reads.at(property)), ErrorNumber::PropertyNotAvailable);
    // Properties that do not vary can still be read.
    QCOMPARE(errorOf([&] { box.SelItalic(); }), 0);
}

void TestRichTextBox::settingSelectionProperties()
{
    RichTextBox box;
    box.setTextRTF(frameText);
    select(box, 0, 11);
    box.setSelFontName(QStringLiteral(".VnArial"));
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelStrikethru(true);
    box.setSelFontSize(18);
    box.setSelColor(QColor(0, 0, 255));
    QCOMPARE(box.SelFontName(), QStringLiteral(".VnArial"));
    QVERIFY(box.SelBold() && box.SelItalic() && box.SelUnderline() && box.SelStrikethru());
    QCOMPARE(box.SelFontSize(), 18.0);
    QCOMPARE(box.SelColor(), QColor(0, 0, 255));
    // A size of 0 is refused with an error, and the 18 set before must remain, as the reloaded
    // copy shows below.
    QCOMPARE(errorOf([&] { box.setSelFontSize(0); }), ErrorNumber::Overflow);

    // The formats survive the trip through the stored RTF.
    RichTextBox other;
    other.setTextRTF(box.textRTF());
    select(other, 0, 11);
    QCOMPARE(other.SelFontName(), QStringLiteral(".VnArial"));
    QVERIFY(other.SelBold() && other.SelItalic() && other.SelUnderline() && other.SelStrikethru());
    QCOMPARE(other.SelFontSize(), 18.0);
    QCOMPARE(other.SelColor(), QColor(0, 0, 255));
}

void TestRichTextBox::twipsGeometry()
{
    QWidget parent;
    RichTextBox box(&parent);
    box.placeTwips(150, 3090, 2925, 915);
    // The expected values go through the same Twips conversion, so the test does not depend on the
    // screen's resolution.
    QCOMPARE(box.geometry(), Twips::rect(150, 3090, 2925, 915));
    box.setLeftTwips(3270);
    box.setTopTwips(1940);
    QCOMPARE(box.pos(), Twips::point(3270, 1940));
    box.setWidthTwips(5850);
    box.setHeightTwips(1830);
    QCOMPARE(box.size(), Twips::size(5850, 1830));
    // The position is kept in whole pixels, so what is read back is the twips value of the nearest
    // pixel position and not necessarily 3270 itself. The same holds for the width.
    QCOMPARE(box.leftTwips(), Twips::fromPixels(Twips::toPixels(3270)));
    QCOMPARE(box.widthTwips(), Twips::fromPixels(Twips::toPixels(5850)));
}

void TestRichTextBox::clickAndMouseDown()
{
    RichTextBox box;
    box.resize(200, 100);
    box.show();
    QSignalSpy clicks(&box, &RichTextBox::clicked);
    QSignalSpy downs(&box, &RichTextBox::mouseDown);
    // A QTextEdit receives its mouse events on the viewport, so the clicks are sent there and the
    // box has to pass them on.
    QWidget *viewport = box.editor()->viewport();
    const QPoint at(30, 15);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(downs.size(), 1);
    QCOMPARE(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(downs[0][1].value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    // The signal reports the position relative to the box and in twips, whereas the click was
    // given in viewport pixels; the two differ by the viewport's offset inside the box.
    const QPoint inBox = viewport->mapTo(&box, at);
    QCOMPARE(downs[0][2].toInt(), Twips::fromPixels(inBox.x()));
    QCOMPARE(downs[0][3].toInt(), Twips::fromPixels(inBox.y()));
    // The right button counts as a mouse press but not as a click: downs goes to 2 and clicks
    // stays at 1.
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(downs.size(), 2);
}

void TestRichTextBox::dropOfADraggedControl()
{
    RichTextBox source;
    RichTextBox target;
    target.resize(200, 100);
    QSignalSpy drops(&target, &RichTextBox::dragDropped);
    // The same data serves both events. The events do not own it, so it is deleted at the end.
    QMimeData *data = AutoDrag::dataFor(&source);
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers directly, so acceptance and signals can be checked as soon as it returns.
    QApplication::sendEvent(&target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QCOMPARE(drops.size(), 1);
    QCOMPARE(drops[0][0].value<QWidget *>(), &source);
    delete data;
}

void TestRichTextBox::otherDropsIgnored()
{
    RichTextBox target;
    QSignalSpy drops(&target, &RichTextBox::dragDropped);
    QMimeData text;
    text.setText(QStringLiteral("dropped text"));
    // Plain text does not name a dragged control, so it must neither raise the signal nor be
    // inserted into the box.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QCOMPARE(drops.size(), 0);
    QCOMPARE(target.text(), QString());
}

void TestRichTextBox::automaticDragMode()
{
    QWidget window;
    auto *phrase = new RichTextBox(&window);
    auto *other = new RichTextBox(&window);
    phrase->setGeometry(0, 0, 100, 50);
    other->setGeometry(0, 60, 100, 50);
    phrase->setDragAutomatic(true);
    window.show();
    QSignalSpy onOther(other, &RichTextBox::dragDropped);
    QSignalSpy onItself(phrase, &RichTextBox::dragDropped);
    QSignalSpy downs(phrase, &RichTextBox::mouseDown);

    QWidget *dragged = nullptr;
    // Takes the place of the drag that a mouse press starts in automatic mode: it notes the source
    // and drops on the other box before the press returns.
    AutoDrag::setDriver([&](QWidget *source) {
        dragged = source;
        AutoDrag::drop(other, QPoint(5, 5));
    });
    QTest::mousePress(phrase->editor()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(dragged, phrase);
    // Starting a drag must not swallow the mouseDown signal.
    QCOMPARE(downs.size(), 1);
    QCOMPARE(onOther.size(), 1);
    QCOMPARE(onOther[0][0].value<QWidget *>(), phrase);

    // Released where it was pressed: a drop on the box itself.
    AutoDrag::setDriver([&](QWidget *) { AutoDrag::drop(phrase, QPoint(10, 10)); });
    QTest::mousePress(phrase->editor()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(onItself.size(), 1);
    QCOMPARE(onItself[0][0].value<QWidget *>(), phrase);
    // Clears the driver while the locals its lambda refers to still exist; left installed, it
    // would be called with dangling references by a later drag.
    AutoDrag::setDriver({});

    // Once the drag has ended, nothing is being dragged any more.
    AutoDrag::drop(other, QPoint(5, 5));
    QCOMPARE(onOther.size(), 1);
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
