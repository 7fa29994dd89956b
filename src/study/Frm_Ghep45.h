#pragma once

#include "MatchTestWindow.h"

// The matching test of four pictures and five phrases.
class Frm_Ghep45 : public MatchTestWindow {
    Q_OBJECT
public:
    explicit Frm_Ghep45(QWidget *parent = nullptr);
};
