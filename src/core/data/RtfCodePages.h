#pragma once

#include <QByteArray>
#include <QString>

// The Windows code pages of RTF documents, for the \'xx bytes of fonts that are
// not TCVN3 fonts.
namespace RtfCodePages {

// The code page of a font character set (\fcharsetN); 0 when the set names none
// and the document's code page applies.
int codePageOfCharset(int charset);

// The letters of the bytes 0x80-0xFF of a single-byte code page; nullptr for a
// double-byte code page. Unknown code pages read as 1252.
const char16_t *highBytes(int codePage);

// True for the double-byte code pages (932, 936, 949, 950, 1361).
bool isDoubleByte(int codePage);
// True when the byte starts a two-byte character in that double-byte code page.
bool isLeadByte(int codePage, unsigned char byte);
// The character of a byte that starts no pair in a double-byte code page
// (cp932's half-width katakana A1-DF, cp936's euro sign 80), or 0 for none.
char16_t loneByte(int codePage, unsigned char byte);
// The text of a byte string in a double-byte code page.
QString decodeDoubleByte(int codePage, const QByteArray &bytes);

// The byte of a character in a single-byte code page, or -1.
int encodeChar(int codePage, char16_t ch);

} // namespace RtfCodePages
