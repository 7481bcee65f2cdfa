#include "shared/ui/MoveFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

void MoveFocus(QWidget *target)
{
    QWidget *window = target->window();
    // An active window gets its focus events from Qt, and one not shown
    // gets them when it shows.
    if (window->isActiveWindow() || !window->isVisible()) {
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPointer<QWidget> left = window->focusWidget();
    QPointer<QWidget> reached = target;
    target->setFocus(Qt::OtherFocusReason);
    // The window is not active, so Qt delivers no focus events until it is:
    // deliver the move now (unless `target` takes no focus). The activation
    // later only gives `target` the focus-in again, as any return to the
    // window does.
    if (window->focusWidget() == reached) {
        if (left && left != reached) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(left, &out);
        }
        // The control left may have sent the focus on elsewhere itself.
        if (reached && window->focusWidget() == reached) {
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(reached, &in);
        }
    }
    // Asked last: a box that the control left shows takes the activation
    // again.
    if (!window->isActiveWindow())
        window->activateWindow();
}

void SendFocusBack(QLineEdit *box)
{
    MoveFocus(box);
    box->selectAll();
}
