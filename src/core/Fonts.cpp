/*
 * Registers DejaVu and Liberation fonts as substitutes for the .Vn font names, serif and sans
 * separately.
 */
#include "Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutions()
{
    // Qt tries substitutes in list order, so Liberation is used only where DejaVu is missing.
    const QStringList serif{QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")};
    const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char *name : {".VnTime", ".VnTimeH", ".VnBahamasB", ".VnBahamasBH", ".VnCentury Schoolbook"})
        QFont::insertSubstitutions(QString::fromLatin1(name), serif);
    for (const char *name : {".VnArial", ".VnArialH", ".VnArial Narrow", ".VnArial NarrowH", ".VnHelvetIns"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
}
