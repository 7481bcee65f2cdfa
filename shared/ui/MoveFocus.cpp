#include "shared/ui/MoveFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void MoveFocus(QWidget *target, Qt::FocusReason reason)
{
    QWidget *window = target->window();
    // An active window gets its focus events from Qt, and one not shown
    // gets them when it shows.
    if (window->isActiveWindow() || !window->isVisible()) {
        target->setFocus(reason);
        return;
    }
    QPointer<QWidget> left = window->focusWidget();
    QPointer<QWidget> reached = target;
    target->setFocus(reason);
    // The window is not active, so Qt delivers no focus events until it is:
    // deliver the move now (unless `target` takes no focus). The activation
    // later only gives `target` the focus-in again, as any return to the
    // window does.
    if (window->focusWidget() == reached) {
        if (left && left != reached) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(left, &out);
        }
        // The control left may have sent the focus on elsewhere itself.
        if (reached && window->focusWidget() == reached) {
            QFocusEvent in(QEvent::FocusIn, reason);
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

void GoOnAfterInterruption(QWidget *going, Qt::FocusReason reason)
{
    // Without a box on the way Qt goes on by itself.
    if (!going || QApplication::focusWidget() == going)
        return;
    QWidget *window = going->window();
    const bool goOn = window->focusWidget() == going;
    if (goOn)
        MoveFocus(going, reason);
    // A click's press reaches the button after this, so its end is seen to
    // once the press is delivered; a hand still down gives the release
    // itself.
    auto *button = qobject_cast<QAbstractButton *>(going);
    if (!button || reason != Qt::MouseFocusReason)
        return;
    QTimer::singleShot(0, button, [button, goOn] {
        if (!button->isDown() || (QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        if (!goOn) {
            button->setDown(false);
            return;
        }
        const QPointF centre = QRectF(button->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    });
}
