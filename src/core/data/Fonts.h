#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The TCVN3 font names of the older program (.VnTime, .VnTimeH, .VnArial,
// .VnBahamasB …) are substituted by installed Unicode fonts with Vietnamese glyphs.
void InstallFontSubstitutions();

// Each TCVN3 family (capital fonts included) with the Unicode fonts that stand
// for it, in order of preference: the program's substitutions, and the web
// package's font faces.
QList<QPair<QString, QStringList>> FontSubstitutionTable();
