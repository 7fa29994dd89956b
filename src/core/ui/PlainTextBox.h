#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The plain-text input rule on the boxes whose value is stored (see PlainText.h).
namespace PlainTextBox {

// From now on typographic characters typed or pasted into the box become their
// storable forms at once (– → -, … → ..., curly quotes → straight ones); in a
// one-line box pasted line breaks become blanks as well.
void keepStorable(QLineEdit *box);
void keepStorable(QPlainTextEdit *box);

// Called when the value is confirmed: true when every character can be stored;
// otherwise shows the message naming the first character that cannot, puts the
// focus on the box and returns false (the caller saves nothing and stays open).
bool confirmStorable(QLineEdit *box);
bool confirmStorable(QPlainTextEdit *box);
// The same check for a value that is not in one box.
bool confirmStorable(const QString &text);

} // namespace PlainTextBox
