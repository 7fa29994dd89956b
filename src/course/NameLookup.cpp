#include "NameLookup.h"

#include "TonePlacement.h"

NameLookup LookUpName(const QStringList &stored, const QString &wanted)
{
    // The same text stored twice is one name however it is asked for: the
    // first place, as the lists show it.
    if (const qsizetype exact = stored.indexOf(wanted); exact >= 0)
        return {NameLookup::Found, exact, -1};
    const QString key = NameKey(wanted);
    NameLookup found;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (NameKey(stored[i]) != key)
            continue;
        if (found.outcome == NameLookup::None)
            found = {NameLookup::Found, i, -1};
        else if (stored[i] != stored[found.index])
            return {NameLookup::Ambiguous, found.index, i};
    }
    return found;
}
