#pragma once

#include <QIcon>

// The program's scalable icon (data/dayhoc.svg, also installed for the
// desktop's menu): every window shows it.
QIcon ProgramIcon();

// Makes it the icon of every window of the program.
void UseProgramIcon();
