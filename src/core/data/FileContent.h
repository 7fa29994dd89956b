#pragma once

#include <QString>

// True when two files hold the same bytes: a picture already in place need not
// be copied again, and a different one is never written over.
bool SameFileContent(const QString &a, const QString &b);

// The first name "<base>_<n>.<ext>" (n = 2, 3, ...) that no file in the folder
// has: where a different picture already holds a name, the copy takes this one.
QString FreePictureName(const QString &folder, const QString &fileName);
