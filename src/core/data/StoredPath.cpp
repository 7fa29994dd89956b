#include "StoredPath.h"

#include <algorithm>

QString FileNameOf(const QString &path)
{
    // Paths chosen on this system use '/', those of older databases '\\'.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0)
        return QString();
    return path.mid(slash + 1);
}
