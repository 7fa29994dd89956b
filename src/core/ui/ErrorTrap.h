#pragma once

#include "AppError.h"

#include <QString>
#include <exception>
#include <utility>

// The error box for the error being handled: three lines, titled "Thông báo lỗi".
// Call it inside a catch block.
void ReportError();
void ReportError(const AppError &error);

// The text of the error box: the description, the fixed advice, the contact line.
QString ErrorBoxText(const QString &description);

// The missing-file message for a picture that could not be shown.
void ShowMissingFile(const QString &description, const QString &fileName);

// The one error trap: every event handler runs its body through it, so that an
// error shows the box and ends the handler, leaving the program running.
template <class F>
void Trap(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        ReportError();
    }
}

// The trap of a step that opens a picture: any failure shows the missing-file
// message for that file and the handler goes on. Returns the error number
// (0 when the step worked); callers skip the viewer on 53, file not found.
template <class F>
int TrapPicture(const QString &fileName, F &&step)
{
    try {
        std::forward<F>(step)();
        return 0;
    } catch (const AppError &e) {
        ShowMissingFile(e.description(), fileName);
        return e.number();
    } catch (const std::exception &e) {
        ShowMissingFile(QString::fromUtf8(e.what()), fileName);
        return -1;
    }
}
