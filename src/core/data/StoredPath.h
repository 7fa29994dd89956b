#pragma once

#include <QString>

// The part of a stored path after its last backslash or slash; "" when there is
// none or the path ends with one.
QString FileNameOf(const QString &path);
