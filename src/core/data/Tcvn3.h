#pragma once

#include <QByteArray>
#include <QString>

// TCVN3 (TCVN 5712:1993, VN3): the single-byte Vietnamese character set in which
// every stored text is kept. The program works in Unicode; this codec converts at
// the database boundary and inside RTF.
namespace Tcvn3 {

// Letter of one byte: a table letter, or the Latin-1 reading of the byte.
char16_t decodeByte(unsigned char byte);

// Byte of one character, or -1 when the character has none (the caller writes '?').
// A capital with a tone mark has no byte in VN3: smallForCapitals decides whether
// it takes the byte of its small letter (plain text) or none.
int encodeChar(char32_t ch, bool smallForCapitals = true);

// True for the Vietnamese capitals with tone marks (Ả, Ạ, À, …), which VN3 writes
// only in the capital fonts (.VnTimeH and the like).
bool isToneCapital(char32_t ch);

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

// SQLite holds each stored text as the Latin-1 reading of its TCVN3 bytes.
QString toStored(const QString &text);
QString fromStored(const QString &stored);

} // namespace Tcvn3
