#pragma once

// A word that an input method (Telex, VNI) is still composing is shown in the
// box underlined but is not yet part of its text: the input method commits it
// on a blank or a punctuation mark. A click anywhere in the program (another
// box, a button, the same box, a window's title) or the keyboard leaving the
// window has the input method hand it over first, once, into the box where it
// was typed; only then does the click act. The second copy that IBus and fcitx5
// send when Qt has committed a word itself is dropped.
namespace InputComposition {

// Starts following what the input methods compose, for every window of the
// program (once; the window rules call it).
void watch();

// Has the input method commit the word it is composing in the control with the
// keyboard, and waits for it a moment (some input methods answer over D-Bus);
// when none answers in time, the word is committed as it stands. For commands
// that act without a click, such as a toolbar's keys.
void commitPending();

} // namespace InputComposition
