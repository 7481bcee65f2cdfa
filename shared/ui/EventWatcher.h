#pragma once
// Reacting to the events of a control built elsewhere, without a subclass per
// control: the clicks on the labels that act as links, and a window's close
// request while it is busy.

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

class EventWatcher : public QObject
{
public:
    // True from the handler takes the event: the target never sees it.
    using Handler = std::function<bool(QEvent *)>;

    // Watches `target` for as long as it lives (the watcher is its child).
    EventWatcher(QObject *target, Handler handler) : QObject(target), handler_(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return handler_(event); }

private:
    Handler handler_;
};

// Runs `onClick` when the left button is released over `widget` after being
// pressed on it, as a label's Click event does. A disabled widget gets no
// mouse events and so no clicks.
inline void OnClick(QWidget *widget, std::function<void()> onClick)
{
    new EventWatcher(widget, [widget, onClick = std::move(onClick)](QEvent *event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
            onClick();
        return false;
    });
}
