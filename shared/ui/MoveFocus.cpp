#include "shared/ui/MoveFocus.h"

#include "platform/ui/MessageBox.h"
#include "shared/ui/SelectOnEntry.h"

#include <QAbstractButton>
#include <QAbstractSlider>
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
    // Sent back is a way in: a box that selects on entry keeps its text
    // selected through the clerk's first click too.
    SelectOnEntry::Reenter(box);
    box->selectAll();
}

namespace {

// Ends a click whose release was lost to a message box. It waits for the
// press, which reaches the control clicked after the box; lets the control
// take it whole (a slider starts stepping, a button goes down, and whatever
// that starts runs); then gives the release the hand gave while the box was
// shown, so that the click is done. After a refusal the press is not
// delivered at all: the clerk was sent back, and the click does nothing.
class LostRelease : public QObject
{
public:
    LostRelease(QWidget *clicked, bool click) : QObject(clicked), clicked_(clicked), click_(click)
    {
        clicked->installEventFilter(this);
        // A press that never comes leaves nothing behind.
        QTimer::singleShot(0, this, [this] {
            if (!pressed_)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != clicked_ || event->type() != QEvent::MouseButtonPress || pressed_)
            return false;
        pressed_ = true;
        clicked_->removeEventFilter(this);
        // Gone once the press is done (the loops of boxes the press shows
        // do not delete it): nothing of it is used after the press.
        const QPointer<QWidget> clicked = clicked_;
        const bool click = click_;
        deleteLater();
        if (!click)
            return true;
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPointF at = press->position();
        const QPointF global = press->globalPosition();
        static_cast<QObject *>(clicked.data())->event(event);
        // A hand still down gives the release itself.
        if (clicked && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(clicked, &release);
        }
        return true;
    }

private:
    QWidget *clicked_;
    bool click_;
    bool pressed_ = false;
};

} // namespace

InterruptedMove::InterruptedMove(Qt::FocusReason reason)
    : going_(QApplication::focusWidget()), reason_(reason), boxesBefore_(MessageBoxesShown())
{
}

void InterruptedMove::goOn() const
{
    if (!going_ || MessageBoxesShown() == boxesBefore_)
        return;
    const bool goOn = going_->window()->focusWidget() == going_;
    if (goOn)
        MoveFocus(going_, reason_);
    // Controls that wait for the release; in the others (a text box, say)
    // the press has done what the click does.
    if (reason_ == Qt::MouseFocusReason &&
        (qobject_cast<QAbstractButton *>(going_) || qobject_cast<QAbstractSlider *>(going_)))
        new LostRelease(going_, goOn);
}
