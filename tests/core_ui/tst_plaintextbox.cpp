#include "PlainTextBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Types each character as a key press would (keyClicks takes Latin-1 only).
void type(QWidget *box, const QString &text)
{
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
        QCOMPARE(box.cursorPosition(), int(box.text().size()));
        box.setCursorPosition(3);
        type(&box, QStringLiteral("“"));
        QCOMPARE(box.text(), QStringLiteral("Ấn \"Độ - Việt Nam..."));
        QCOMPARE(box.cursorPosition(), 4);

        QPlainTextEdit text;
        PlainTextBox::keepStorable(&text);
        type(&text, QStringLiteral("Mục đích — ‘học’"));
        QCOMPARE(text.toPlainText(), QStringLiteral("Mục đích - 'học'"));
        text.insertPlainText(QStringLiteral("…"));
        QCOMPARE(text.toPlainText(), QStringLiteral("Mục đích - 'học'..."));
    }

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
