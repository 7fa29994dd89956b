#pragma once

#include <QString>

// True when two files hold the same bytes: a picture already in place need not
// be copied again, and a different one is never written over.
bool SameFileContent(const QString &a, const QString &b);
