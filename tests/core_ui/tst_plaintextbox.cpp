/*
 * Checks that text boxes hold only characters the database can store. keepStorable is attached to
 * a box before text arrives and from then on replaces typographic forms with plain ones, whether
 * typed, pasted or inserted by the program. confirmStorable works on demand instead: it looks at
 * the finished text and refuses a character that has no plain form with a message. Typing is
 * imitated by key events and pasting by the real clipboard.
 */
#include "PlainTextBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Types each character as a key press would (keyClicks takes Latin-1 only).
void type(QWidget *box, const QString &text)
{
    // Each event carries one UTF-16 unit, which is enough for the letters used here. The key is
    // unknown because the text alone is what gets inserted.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

} // namespace

class TestPlainTextBox : public QObject {
    Q_OBJECT

private slots:
    void typedFormsAreStorableAtOnce()
    {
        QLineEdit box;
        PlainTextBox::keepStorable(&box);
        type(&box, QStringLiteral("Ấn Độ – Việt Nam…"));
        QCOMPARE(box.text(), QStringLiteral("Ấn Độ - Việt Nam..."));
        // One typed character can become three, as "…" does, and the cursor has to move along with
        // the longer text.
        QCOMPARE(box.cursorPosition(), int(box.text().size()));
        // Typing in the middle shows that the replacement does not throw the cursor to the end: it
        // goes from 3 to 4.
        box.setCursorPosition(3);
        type(&box, QStringLiteral("“"));
        QCOMPARE(box.text(), QStringLiteral("Ấn \"Độ - Việt Nam..."));
        QCOMPARE(box.cursorPosition(), 4);

        QPlainTextEdit text;
        PlainTextBox::keepStorable(&text);
        type(&text, QStringLiteral("Mục đích — ‘học’"));
        QCOMPARE(text.toPlainText(), QStringLiteral("Mục đích - 'học'"));
        // This insertion comes without a key press, so the replacement must also react to changes
        // made by the program.
        text.insertPlainText(QStringLiteral("…"));
        QCOMPARE(text.toPlainText(), QStringLiteral("Mục đích - 'học'..."));
    }

    // A one-line box takes pasted lines as one line, each line break a blank;
    // the cursor stays after the pasted text.
    void pastedLineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::newRow("LF") << "" << 0 << "10A1\n10A2" << "10A1 10A2" << 9;
        // CR LF is one break and gives one blank, not two. The result has 4 + 1 + 2 + 1 + 3 = 11
        // characters, where the cursor ends.
        QTest::newRow("CR LF and CR") << "" << 0 << "Toán\r\nLý\rHoá" << "Toán Lý Hoá" << 11;
        QTest::newRow("trailing break") << "" << 0 << "10A1\n" << "10A1 " << 5;
        QTest::newRow("with a typographic form") << "" << 0 << "Lớp 10 –\nA…" << "Lớp 10 - A..." << 13;
        // The pasted text becomes "x y " with its last break kept as a blank. Four characters
        // after position 1 put the cursor at 5, before the b.
        QTest::newRow("into the middle") << "ab" << 1 << "x\ny\n" << "ax y b" << 5;
        QTest::newRow("paragraph separator") << "" << 0 << QString::fromUtf16(u"Môn\u2029học") << "Môn học" << 7;
    }

    void pastedLineBreaksBecomeBlanks()
    {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QLineEdit box;
        PlainTextBox::keepStorable(&box);
        box.setText(before);
        // This must follow setText, which moves the cursor to the end.
        box.setCursorPosition(at);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(&box, QKeySequence::Paste);
        QCOMPARE(box.text(), after);
        QCOMPARE(box.cursorPosition(), cursor);
    }

    // The refused text stays as it was so that the user can correct it. Once it is storable the
    // box is accepted without another message, so the count stays at 1.
    void confirmRefusesNamingTheCharacter()
    {
        MessageScript messages;
        QLineEdit box;
        box.setText(QStringLiteral("Giá 5€"));
        QVERIFY(!PlainTextBox::confirmStorable(&box));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("Ký tự \"€\" (U+20AC) không lưu được trong cơ sở dữ liệu. Hãy sửa lại."));
        QCOMPARE(box.text(), QStringLiteral("Giá 5€"));
        box.setText(QStringLiteral("Giá 5 đồng"));
        QVERIFY(PlainTextBox::confirmStorable(&box));
        QCOMPARE(messages.count(), 1);
    }
};

QTEST_MAIN(TestPlainTextBox)
#include "tst_plaintextbox.moc"
