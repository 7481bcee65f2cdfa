#pragma once
// Moving the keyboard focus from code, as the entry windows do when Enter
// takes the clerk to the next box or a refusal sends the clerk back.

class QLineEdit;
class QWidget;

// Gives `target` the focus so that the move counts as one whatever happened
// on the way: the control left sees its focus leave and `target` sees the
// focus arrive, and the window is asked to become the active one again.
//
// A message box shown before the move takes the activation from the window,
// and the window gets it back only later (without a window manager, never).
// A plain setFocus in that moment only marks `target` as the window's focus
// control and sends no focus events: the box left would keep its focus
// colour, `target` would get neither colour nor selection, and the next
// keys would land on the text that stood there.
void MoveFocus(QWidget *target);

// Sends the clerk back to `box` after a refusal: the focus moves as with
// MoveFocus, then the box's whole text is selected (after whatever the box
// itself does when the focus arrives). The keys typed next replace the
// refused text or the number proposed in its place, rather than being added
// to it: "7" and a 9 must give 9, never 79.
void SendFocusBack(QLineEdit *box);
