/*
 * Pairs old font names with Unicode fonts and registers the pairs with Qt. The names are grouped
 * by style, and substitute gives each name of a group the same list of replacements.
 * FontSubstitutionTable builds the table anew on each call, and InstallFontSubstitutions hands it
 * to QFont.
 */
#include "Fonts.h"

#include <QFont>
#include <QStringList>

namespace {

// The TCVN3 families that schools' documents use, each with its capital font
// (the same name ending in H).
constexpr const char *kSerif[] = {".VnTime", ".VnBahamasB", ".VnCentury Schoolbook", ".VnBook-Antiqua",
                                  ".VnClarendon", ".VnBodoni", ".VnCooper", ".VnGoudy", ".VnSouthern",
                                  ".VnPresent", ".VnAristote", ".VnMonotype corsiva", ".VnShelley Allegro"};
constexpr const char *kSans[] = {".VnArial", ".VnHelvetIns", ".VnAvant", ".VnUniverse", ".VnLinus",
                                 ".VnGothic", ".VnRevue", ".VnStamp", ".VnMemorandum", ".VnFree", ".VnTifani Heavy"};
constexpr const char *kNarrow[] = {".VnArial Narrow", ".VnUniverse Condensed"};
constexpr const char *kMono[] = {".VnCourier", ".VnCourier New", ".VnTeknical"};

// N is deduced from the array, so a name added to a list above needs no count changed.
template <std::size_t N>
void substitute(QList<QPair<QString, QStringList>> &table, const char *const (&names)[N], const QStringList &by)
{
    for (const char *name : names) {
        const QString family = QString::fromLatin1(name);
        table.append({family, by});
        // ".VnTime" thus adds two rows, ".VnTime" and ".VnTimeH", with the same replacements.
        table.append({family + QLatin1Char('H'), by});
    }
}

} // namespace

QList<QPair<QString, QStringList>> FontSubstitutionTable()
{
    QList<QPair<QString, QStringList>> table;
    substitute(table, kSerif, {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")});
    substitute(table, kSans, {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    // The last choice is of normal width, for a computer with neither narrow font.
    substitute(table, kNarrow, {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
    substitute(table, kMono, {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    return table;
}

void InstallFontSubstitutions()
{
    // Qt adds only names a family does not have yet, so a second call changes nothing.
    for (const auto &[family, by] : FontSubstitutionTable())
        QFont::insertSubstitutions(family, by);
}
