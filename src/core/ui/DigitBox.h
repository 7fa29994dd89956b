#pragma once

#include <QString>

class QLineEdit;

// Makes a box take only the characters the pattern allows (digits, perhaps a
// sign), each key judged as it is typed. Input methods (Telex, VNI) hold the
// digits back in their composition and hand the whole run over at once, which
// the pattern would refuse whole when a letter is among them; so these boxes
// take their keys without the input method, as password boxes do.
void MakeDigitBox(QLineEdit *box, const QString &pattern);
