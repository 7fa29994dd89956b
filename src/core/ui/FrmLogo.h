#pragma once

#include <QWidget>

// The splash window shown while the main window loads; the main window unloads
// it when it first becomes active.
class FrmLogo : public QWidget {
    Q_OBJECT
public:
    explicit FrmLogo(QWidget *parent = nullptr);
};
