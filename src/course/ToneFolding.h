#pragma once

#include <QString>

// The form of a text in which case and tone marks no longer count: small letters
// without any mark, "đ" read as "d", runs of blanks as one blank, no outer blanks.
// "Nguyễn  Văn Ánh" and "nguyen van anh" fold to the same text.
QString FoldTones(const QString &text);
