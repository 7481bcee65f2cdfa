#include "shared/ui/FirstSize.h"

#include "platform/ui/LaidOut.h"
#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

// Set on a window once it is fitted; the size it had when it was asked to
// fit, while it waits to show.
const char *const kFitted = "klubbixFirstSizeFitted";
const char *const kAskedAt = "klubbixFirstSizeAskedAt";

// How much wider and taller `window` must be for what it holds.
QSize shortfall(QWidget *window)
{
    int wider = 0;
    int taller = 0;
    if (QLayout *own = window->layout()) {
        const QSize needed = own->totalMinimumSize();
        wider = needed.width() - window->width();
        taller = needed.height() - window->height();
    }
    const QList<QWidget *> parts = window->findChildren<QWidget *>();
    for (QWidget *part : parts) {
        if (part->window() != window || !part->isVisibleTo(window))
            continue;
        if (auto *bar = qobject_cast<QToolBar *>(part)) {
            // Every button, none behind the overflow arrow.
            if (bar->orientation() == Qt::Horizontal)
                wider = std::max(wider, bar->sizeHint().width() - bar->width());
            continue;
        }
        // A row of controls the window places by hand across its width.
        // Only its width: such a row keeps the height the window gives it.
        // A scroll area's own bars are its business.
        QLayout *layout = part->layout();
        if (!layout || LaidOutByParent(part) || qobject_cast<QAbstractScrollArea *>(part->parentWidget()) ||
            qobject_cast<QToolBar *>(part->parentWidget()))
            continue;
        wider = std::max(wider, layout->totalMinimumSize().width() - part->width());
    }
    return {std::max(wider, 0), std::max(taller, 0)};
}

void grow(QWidget *window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QSize more = shortfall(window);
    if (more.width() == 0 && more.height() == 0)
        return;
    const QSize size = window->size() + more;
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
    // Grown around its centre, and on its screen.
    const QRect frame = window->frameGeometry().translated(-more.width() / 2, -more.height() / 2);
    const QRect placed = FitOnScreen(frame);
    window->move(placed.topLeft());
}

// Fits as the window shows, and once more when the work that showed it is
// done: a window shown at the start of its load fills in texts after (a
// count of rows).
void fit(QWidget *window)
{
    if (window->property(kFitted).toBool())
        return;
    window->setProperty(kFitted, true);
    grow(window);
    QTimer::singleShot(0, window, [window] { grow(window); });
}

class FitWhenShown : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            // A window its own code sized since (to the size its user
            // stored) keeps that size.
            if (window->size() == window->property(kAskedAt).toSize())
                fit(window);
            else
                window->setProperty(kFitted, true);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void FitFirstSizeToContents(QWidget *window)
{
    if (!window || !window->isWindow() || window->property(kFitted).toBool() || window->property(kAskedAt).isValid())
        return;
    if (window->isVisible()) {
        fit(window);
        return;
    }
    window->setProperty(kAskedAt, window->size());
    window->installEventFilter(new FitWhenShown(window));
}
