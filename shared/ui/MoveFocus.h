#pragma once
// Moving the keyboard focus from code, as the entry windows do when Enter
// takes the clerk to the next box or a refusal sends the clerk back.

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
