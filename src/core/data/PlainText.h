#pragma once

#include <QString>

// The rule for every plain-text value a person types that is stored (names,
// passwords, purposes): stored texts are TCVN3, one byte a character.
// Typographic characters become their storable forms as they are typed; any
// other character without a byte is refused when the value is confirmed, so
// nothing is changed behind the user's back.
namespace PlainText {

// The text with typographic characters in their storable forms:
// – — → -, … → ..., ‘ ’ → ', “ ” → ", no-break space → space.
QString storableForm(const QString &text);

// The form of a value of a one-line field: storableForm, and each line break
// (CR LF, CR, LF, the line and paragraph separators) a blank.
QString oneLineForm(const QString &text);

// The form in which a one-line name is stored (a subject, chapter, section or
// frame name, a student's name, class or course, a code): oneLineForm without
// blanks before or after, and each run of blanks inside one blank. A Telex
// user ends a word with a blank; the name does not keep it.
QString nameForm(const QString &text);

// The first character of the text (after storableForm) that has no TCVN3 byte,
// or an empty text when every character is storable.
QString firstUnstorable(const QString &text);

bool isStorable(const QString &text);

// The one message that refuses a value, naming the character.
QString unstorableMessage(const QString &character);

} // namespace PlainText
