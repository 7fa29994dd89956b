#pragma once

#include "MatchTestWindow.h"

// The matching test of three pictures and four phrases.
class Frm_Ghep34 : public MatchTestWindow {
    Q_OBJECT
public:
    explicit Frm_Ghep34(QWidget *parent = nullptr);
};
