#pragma once

class QWidget;

// The rules every window of the program follows, whoever builds it: disabled
// captions and values stay readable (ReadableText.h) and every control a person
// can reach has a name (AccessibleNames.h), and list rows hold the tone marks of
// Vietnamese capitals (ToneMarkRows.h), and a word an input method is composing
// is handed over once, where it was typed, before a click or a change of focus
// acts (InputComposition.h). The window registry and the modal call keep them
// on every window they show.

// Applies both rules to the window and its controls now.
void ApplyWindowRules(QWidget *window);

// Applies them each time the window is shown, so that controls its load step
// makes, and colours set after its constructor, are covered too.
void KeepWindowRules(QWidget *window);
