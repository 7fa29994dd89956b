#pragma once

// A word that an input method (Telex, VNI) is still composing is shown in the
// box underlined but is not yet part of its text: the input method commits it
// on a blank, a punctuation mark or when the keyboard moves to another control.
// Commands whose buttons leave the keyboard where it is (the toolbars) make it
// commit first, so that what they store holds the whole word.
namespace InputComposition {

// Starts following what the input methods compose (once for the program).
void watch();

// Has the input method commit the word it is composing in the control with the
// keyboard, and waits for it a moment (some input methods answer over D-Bus);
// when none answers in time, the word is committed as it stands.
void commitPending();

} // namespace InputComposition
