#pragma once

class QAbstractItemView;

// Vietnamese capitals carry their tone marks above the font's ascent ("Ánh",
// "Ổn"): a row as tall as the font's line clips them. A list given this rule
// makes each row tall enough for the marks of its own font, the text centred.
// A view with a delegate of its own keeps it.
void GiveRoomToToneMarks(QAbstractItemView *view);
