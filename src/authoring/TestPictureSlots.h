#pragma once

#include "TestQueries.h"

#include <QString>

// The eight pictures a teacher can choose in the test editor are numbered as
// slots: 1 the choose-correct picture; 2 to 4 pictures 1 to 3 of the 3-4 test;
// 5 to 8 pictures 1 to 4 of the 4-5 test.
int FirstPictureSlot(TestKind kind);

// The full path held for a slot until the test is stored ("" = none): the
// AppState field of that picture. A slot outside 1 to 8 throws.
QString &HeldPicturePath(int slot);
