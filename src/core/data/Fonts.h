#pragma once

// The TCVN3 font names of the older program (.VnTime, .VnTimeH, .VnArial,
// .VnBahamasB …) are substituted by installed Unicode fonts with Vietnamese glyphs.
void InstallFontSubstitutions();
