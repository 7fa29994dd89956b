#pragma once

#include <QString>

// What a window shows while a write of the program waits its turn on the
// database file for more than a second: a line at the foot of the active
// window, gone when the write goes on.
namespace WaitNotice {

// "Cơ sở dữ liệu bận, đang chờ lượt ghi…"
QString text();

// Lets the waits of the program's writes show the line (at start-up).
void install();

// Shows the line (waiting) or takes it away; painted at once, since the
// waiting write holds the window's thread.
void show(bool waiting);

} // namespace WaitNotice
