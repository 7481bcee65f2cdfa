#pragma once
// A window's first size holds what it shows, in the user's language.
//
// Windows are built at the sizes they were designed at for the Swedish
// texts; a text that grows in translation (English) or in this system's
// fonts would be cut until the user widens the window. So as a window first
// shows, it grows (never shrinks) to what its rows of controls need: the
// minimum of its own layout, the minimum width of each row of controls it
// places by hand (a panel with a layout of its own), and the width of each
// tool bar with all its buttons. It keeps its centre and stays on its
// screen. A fixed-size window stays fixed, at the new size. A window its own
// code sizes after asking (to the size its user stored) keeps that size, and
// so does one maximised or on the full screen.

class QWidget;

// Fits `window` as it first shows (at once when it shows already); once per
// window, however often it is called.
void FitFirstSizeToContents(QWidget *window);

// Leaves `window` at the size its code gives it, never fitted: a screen that
// places and scales its texts itself to whatever size it has.
void SizesItsOwnTexts(QWidget *window);
