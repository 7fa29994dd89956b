#pragma once

// What the spelling check shows in an editor, for tests of the boxes that have it.

#include "SpellDictionary.h"
#include "Spelling.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>

namespace SpellingMarks {

inline bool dictionaryInstalled()
{
    return QFile::exists(QDir(SpellDictionary::systemFolder()).filePath(QStringLiteral("vi_VN.dic")));
}

// Lets the background answer and the box underline what it answered.
inline void settle(QTextEdit *editor)
{
    for (int i = 0; i < 2; ++i) {
        Spelling::refreshNow(editor);
        SpellChecker::instance().waitForChecks();
    }
    Spelling::refreshNow(editor);
}

// The words underlined as misspelt.
inline QStringList underlined(QTextEdit *editor)
{
    QStringList words;
    for (const QTextEdit::ExtraSelection &s : editor->extraSelections()) {
        if (s.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline && s.format.underlineColor() == Qt::red)
            words << s.cursor.selectedText();
    }
    return words;
}

} // namespace SpellingMarks
