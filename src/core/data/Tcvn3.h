#pragma once

#include <QByteArray>
#include <QString>

// TCVN3 (TCVN 5712:1993): the single-byte Vietnamese character set in which
// every stored text is kept. The program works in Unicode; this codec converts at
// the database boundary and inside RTF.
//
// Plain-text columns use the standard's full table: the 74 letters of VN3 plus
// the 67 capitals with tone marks at the bytes VN3 leaves free (VN1), every other
// byte its Latin-1 reading. So the codec is one-to-one on all 256 bytes:
// encode(decode(b)) == b for every byte string, and a stored name is always
// found again by its own text.
//
// Inside RTF a .Vn font holds VN3 only (the capitals with tone marks are shown by
// the .Vn…H capital fonts): the Vn3 functions serve the RTF reader and writer.
namespace Tcvn3 {

// Letter of one byte in a plain-text column (never fails).
char16_t decodeByte(unsigned char byte);

// Byte of one character in a plain-text column, or -1 when no byte decodes to it.
// The character is taken as it is (callers normalise; encode() does).
int encodeChar(char32_t ch);

// Letter of one byte of a run in a .Vn font: VN3, every other byte its Latin-1 reading.
char16_t decodeVn3Byte(unsigned char byte);

// VN3 byte of one character in a .Vn font, or -1 when it has none. A capital with
// a tone mark has no byte in VN3: smallForCapitals decides whether it takes the
// byte of its small letter (for a capital font) or none.
int encodeVn3Char(char32_t ch, bool smallForCapitals);

// True for the 67 Vietnamese capitals with tone marks (Ả, Ạ, À, …), which VN3
// writes only in the capital fonts (.VnTimeH and the like).
bool isToneCapital(char32_t ch);

QString decode(const QByteArray &bytes);
// Normalises to composed form (NFC) once, then one byte per character; a
// character without a byte becomes '?'. Linear in the text's length.
QByteArray encode(const QString &text);

// The text in composed form (NFC), composing only where a letter is followed by
// combining marks, so that it is linear in the text's length.
QString composed(const QString &text);

// SQLite holds each stored text as the Latin-1 reading of its TCVN3 bytes.
QString toStored(const QString &text);
QString fromStored(const QString &stored);

} // namespace Tcvn3
