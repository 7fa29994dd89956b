#pragma once

#include <QString>

// Vietnamese writes the tone mark of a syllable such as "hoa" or "thuy" in one
// of two places, and teachers use both: the old style "hoà", "thuý" and the new
// style "hòa", "thúy". Stored text keeps what was typed; comparisons of names
// and the spelling check treat the two placements as the same word.
enum class ToneStyle { Old, New };

// The text with the tone mark of every syllable placed by the given style, in
// composed form (NFC). Words that are not Vietnamese syllables (no tone mark,
// two tone marks, vowels apart) stay as they are.
QString PlaceTones(const QString &text, ToneStyle style);

// True when the two texts are equal once their tone marks stand in the same
// places: "Hoà Bình" equals "Hòa Bình"; case and blanks still count.
bool SameTonePlacement(const QString &a, const QString &b);

// The form in which two names are one name: small letters, one blank between
// words and none around them, every tone mark in its new-style place. The
// letters and their marks still count: "trần thuý hoà " and "Trần Thúy Hòa" are
// one name, "Hoà" and "Hoa" are two.
QString NameKey(const QString &name);
