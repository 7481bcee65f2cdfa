#pragma once
// A box that stands selected when the clerk comes into it (a price, a
// customer number), so that the digits typed next replace what it holds
// instead of being added to it: "500" and a typed 450 must give 450, never
// 450500.
//
// The selection holds on every way into the box:
// - the focus arriving, by a key, by code or by a click. A plain text box
//   puts the cursor where a click lands after the focus has come, which
//   would drop the selection: the first click into a box just entered
//   selects as the focus did, whether that click brought the focus or the
//   focus was already there (moved in by Enter, by a refusal, by another
//   object shown). A drag from that click selects from where it began;
// - the box filled anew while it keeps the focus (another object shown in
//   it): Reenter.
// Once the clerk has typed or clicked in the box, a click places the cursor
// as in any box: a clerk who clicks again to correct one digit is not
// fought.

#include <functional>

class QLineEdit;
class QWidget;

namespace SelectOnEntry {

// What the box selects when it is entered: its whole text unless given.
using Selection = std::function<void(QLineEdit *)>;

// Gives `box` the rule (once; a second call changes the selection only).
void Install(QLineEdit *box, Selection select = {});

// The box shows new text while it keeps the focus, or the program put the
// clerk back into it: it is selected as on entry, and the next click into it
// selects too. Nothing happens to a box without the rule or without the
// focus of its window.
void Reenter(QWidget *box);

} // namespace SelectOnEntry
