#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button of the register's windows: named, captioned, and not pressed by
// Enter just for having the focus (Enter moves on, or searches, in these windows).
QPushButton *CommandButton(QWidget *parent, const char *name, const QString &caption);
