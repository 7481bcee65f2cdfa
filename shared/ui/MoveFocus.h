#pragma once
// Moving the keyboard focus from code, as the entry windows do when Enter
// takes the clerk to the next box or a refusal sends the clerk back.

#include <QPointer>
#include <QWidget>
#include <Qt>

class QLineEdit;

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
//
// `reason` is the one the control gets with its focus: a move that goes on
// for the clerk's Tab or click gives that one (a box tabbed into selects its
// text, one clicked into takes the cursor where the click puts it).
void MoveFocus(QWidget *target, Qt::FocusReason reason = Qt::OtherFocusReason);

// Sends the clerk back to `box` after a refusal: the focus moves as with
// MoveFocus, then the box's whole text is selected (after whatever the box
// itself does when the focus arrives). The keys typed next replace the
// refused text or the number proposed in its place, rather than being added
// to it: "7" and a 9 must give 9, never 79.
void SendFocusBack(QLineEdit *box);

// A move of the clerk's focus that a message box may interrupt. Qt names
// the control the focus goes to before the control left hears of it; when
// the control left shows a box then (a notice of its check, a refusal), the
// box takes the activation: the control gone to never gets the focus, and
// a control clicked gets its press but not its release, for the hand came
// up while the box was shown (a button stays pressed and does nothing, a
// slider stays held).
//
// Made by the control left as it hears of the move, before its check;
// goOn() after the check: unless the check sent the clerk back to another
// control, the focus reaches the control gone to and the click is done
// (a button clicked, a slider let go where it was pressed). After a refusal
// the click does nothing (a button clicked does not go down). Nothing
// happens when no box came between.
class InterruptedMove
{
public:
    explicit InterruptedMove(Qt::FocusReason reason);
    void goOn() const;

private:
    QPointer<QWidget> going_;
    Qt::FocusReason reason_;
    int boxesBefore_ = 0;
};
