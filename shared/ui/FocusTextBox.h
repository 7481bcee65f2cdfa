#pragma once
// A text box that reports the moments the entry windows check their fields
// at: getting the focus, losing it to another control, a character typed and
// a key released.

#include <QLineEdit>

class FocusTextBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Character codes of KeyPress for the keys that have no text of their own.
    static constexpr int kEnter = 13;
    static constexpr int kBackspace = 8;

Q_SIGNALS:
    // After the box has taken the focus (and selected what it selects itself).
    void GotFocus();
    // The focus went to another control of the window, by the user or by
    // code. Switching to another window or a pop-up is no leaving: a message
    // box shown by a check must not start the checks again.
    void LostFocus();
    // A character key typed, before the text changes: its character code,
    // Enter as 13 and Backspace as 8. Keys without a character give nothing.
    void KeyPress(int character);
    // A key released (Qt's key code), after the text has changed.
    void KeyUp(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
