#pragma once

#include <QByteArray>

// Qt's own windows and menus (the print preview, the file, font and colour
// dialogs, the text boxes' context menus, the standard buttons) speak
// Vietnamese: Qt ships no Vietnamese texts, so the program carries its own.
// Installing twice is harmless.
void InstallQtTexts();

// Dates in Qt's own windows (the file dialog's "Ngày sửa": 04/01/2027, not
// "4 Jan 2027") the Vietnamese way, whatever the computer's language. Qt takes
// the way from LC_TIME when the application object is made, so this is made
// just before it and settled just after; the C library keeps the computer's
// own locale. Nothing changes where LC_ALL names one.
class VietnameseDates {
public:
    VietnameseDates();
    VietnameseDates(const VietnameseDates &) = delete;
    VietnameseDates &operator=(const VietnameseDates &) = delete;
    // After the application object: gives LC_TIME back.
    void settle();

private:
    bool m_set = false;
    bool m_had = false;
    QByteArray m_before;
};
