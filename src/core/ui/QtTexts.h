#pragma once

// Qt's own windows and menus (the print preview, the file, font and colour
// dialogs, the text boxes' context menus, the standard buttons) speak
// Vietnamese: Qt ships no Vietnamese texts, so the program carries its own.
// Installing twice is harmless.
void InstallQtTexts();
