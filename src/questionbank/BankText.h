#pragma once

#include "QuestionBank.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace QuestionBank {

// A bank file's text: UTF-8 or UTF-16 (either byte order), with or without a
// byte-order mark. False, with the text empty, when the bytes are neither.
bool DecodeText(const QByteArray &content, QString &text);

// How a text of a bank is written.
enum class TextFormat { Html, Auto, Plain, Markdown };

// Moodle's names of the formats ("html", "moodle_auto_format", "plain_text",
// "markdown"); GIFT's tags ("[html]", "[moodle]", ...) use the short names.
TextFormat TextFormatNamed(const QString &name, TextFormat otherwise);

// An HTML text with every '<' that opens no known tag (nor a comment or an end
// tag of one) written as "&lt;": "3 < 5", "<>", "x<=3" and "<notatag>" are
// text, as the LMS's HTML cleaner keeps them, while "<b>" stays bold.
QString StrayAnglesAsText(const QString &html);

// The files a text refers to as @@PLUGINFILE@@/path/name, by path and name.
using Files = QHash<QString, QByteArray>;

// A text's first words, for lists: at most a few dozen characters of its plain text.
QString FirstWords(const QString &plain);

// The reasons a question is left out, one per kind that has no test here.
QString KindReason(const QString &bankKind);

// A question left out: its kind, its name and why.
Question LeftOut(const QString &bankKind, const QString &name, const QString &reason);

// A question with the line it starts on in the file; one left out says that line
// first in its reason ("Dòng 12: ...").
Question AtLine(Question q, int line);
// A question left out at a line of the file.
Question LeftOutAt(const QString &bankKind, const QString &name, int line, const QString &reason);

} // namespace QuestionBank
