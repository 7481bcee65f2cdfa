/*
 * Turns the line box's focus and key events into its four signals, each sent before or after the
 * base handling so that listeners see the text and focus at the promised moment.
 */
#include "shared/ui/FocusTextBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

void FocusTextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void FocusTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Focus taken by another window, a pop-up or the menu bar counts as no leaving.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    // A window being closed takes the focus from its controls too.
    if (window()->isVisible())
        emit LostFocus();
}

void FocusTextBox::keyPressEvent(QKeyEvent *event)
{
    int character = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        character = kEnter;
    else if (event->key() == Qt::Key_Backspace)
        character = kBackspace;
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        character = event->text().at(0).unicode();
    // Keys without printable text, such as arrows, give 0 and no signal.
    if (character != 0)
        emit KeyPress(character);
    QLineEdit::keyPressEvent(event);
}

void FocusTextBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    emit KeyUp(event->key());
}
