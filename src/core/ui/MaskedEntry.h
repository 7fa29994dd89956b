#pragma once

class QLineEdit;

// Makes an entry box hide what is typed, showing each character as "X".
void MaskEntryWithX(QLineEdit *edit);
