#pragma once

#include <QString>

// Passwords are kept as salted one-way hashes (Argon2id). A stored value in the
// hash form always begins with "$argon2id$"; anything else is a plain-text
// password from an older database, accepted as it is until it is next set.
// What is hashed is the TCVN3 bytes of the typed text without its outer spaces.

// The value to store for a newly typed password: its hash form, or a null
// QString (store Null) when the typed text is empty after trimming. Typographic
// characters count in their storable forms (PlainText); a password with a
// character that has no TCVN3 byte is refused (AppError UnstorableCharacter,
// the message naming it) and never matches.
QString PasswordStoredForm(const QString &typed);

// Whether a typed password matches a stored value: a hash of the trimmed text,
// an equal legacy plain text, or an empty typed text for a Null or empty value.
bool PasswordMatches(const QString &typed, const QString &stored);

// Whether a stored value is in the hash form.
bool IsPasswordHash(const QString &stored);

// Overwrites the characters of a text that held a password.
void WipeText(QString &text);
