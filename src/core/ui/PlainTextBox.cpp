/*
 * Rewrites text into its storable form while it is being edited, and checks at confirmation what
 * could not be rewritten. keepStorable hooks a box's change signal once; confirmStorable is called
 * by whoever saves, and its box versions add the focus to the check of the bare text.
 */
#include "PlainTextBox.h"

#include "Messages.h"
#include "PlainText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace PlainTextBox {

void keepStorable(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const QString storable = PlainText::oneLineForm(text);
        if (storable == text)
            return;
        // The cursor stays after what was typed or pasted: where a mark standing
        // for the rest of the text would land.
        const QString marked = PlainText::oneLineForm(text.left(box->cursorPosition()) + QChar(0xE000));
        // With "a…" and the cursor at its end, the marked text is "a...", then the mark: 5 long,
        // so the cursor goes to 4. The cap keeps it inside the stored text.
        const int cursor = int(std::min(marked.size() - 1, storable.size()));
        // setText does not emit textEdited, so this handler is not entered again.
        box->setText(storable);
        box->setCursorPosition(cursor);
    });
}

void keepStorable(QPlainTextEdit *box)
{
    // Shared with the handler, because the replacements below raise textChanged themselves.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, busy] {
        if (*busy)
            return;
        // Each index in this text is also a cursor position in the document.
        const QString text = box->toPlainText();
        if (PlainText::storableForm(text) == text)
            return;
        *busy = true;
        // From the end, so that the places of the earlier ones stay valid.
        QTextCursor cursor(box->document());
        cursor.beginEditBlock();
        for (qsizetype pos = text.size() - 1; pos >= 0; --pos) {
            const QString one(text.at(pos));
            const QString storable = PlainText::storableForm(one);
            if (storable == one)
                continue;
            cursor.setPosition(int(pos));
            cursor.setPosition(int(pos) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(storable);
        }
        // Ending the block reports the change, so busy may be cleared only afterwards. The block
        // also makes the replacements one undo step.
        cursor.endEditBlock();
        *busy = false;
    });
}

bool confirmStorable(const QString &text)
{
    const QString refused = PlainText::firstUnstorable(text);
    if (refused.isEmpty())
        return true;
    Messages::notice(PlainText::unstorableMessage(refused));
    return false;
}

bool confirmStorable(QLineEdit *box)
{
    if (confirmStorable(box->text()))
        return true;
    box->setFocus();
    return false;
}

bool confirmStorable(QPlainTextEdit *box)
{
    if (confirmStorable(box->toPlainText()))
        return true;
    box->setFocus();
    return false;
}

} // namespace PlainTextBox
