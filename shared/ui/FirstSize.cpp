#include "shared/ui/FirstSize.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/LaidOut.h"
#include "platform/ui/Twips.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

// Set on a window once it is fitted; the size it had when it was asked to
// fit, while it waits to show.
const char *const kFitted = "klubbixFirstSizeFitted";
const char *const kAskedAt = "klubbixFirstSizeAskedAt";

// The visible text of a button: the mnemonic "&" is not drawn.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// How much wider `part` must be to show its whole text on its one line; 0
// when it shows it, or holds no such text. A grid counts its columns when
// they fit its width as designed and only headings wider than their columns
// (a translation) make them overflow.
int textShortfall(const QWidget *part)
{
    if (auto *label = qobject_cast<const QLabel *>(part)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() || label->movie())
            return 0;
        return label->sizeHint().width() - label->width();
    }
    if (auto *push = qobject_cast<const QPushButton *>(part)) {
        if (push->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        int needed = push->fontMetrics().horizontalAdvance(shownText(push->text()));
        if (!push->icon().isNull())
            needed += push->iconSize().width() + 4;
        return needed - room.width();
    }
    if (qobject_cast<const QCheckBox *>(part) || qobject_cast<const QRadioButton *>(part))
        return static_cast<const QAbstractButton *>(part)->text().isEmpty() ? 0 : part->sizeHint().width() - part->width();
    if (auto *tool = qobject_cast<const QToolButton *>(part)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return 0;
        return tool->sizeHint().width() - tool->width();
    }
    if (auto *grid = qobject_cast<const FlexGrid *>(part)) {
        int designed = 0;
        for (int col = 0; col < grid->cols(); ++col)
            if (!grid->isColumnHidden(col))
                designed += Px(grid->colWidthTwips(col));
        const int room = grid->viewport()->width();
        if (designed > room)
            return 0; // it scrolls by design
        return grid->horizontalHeader()->length() - room;
    }
    return 0;
}

int roomFor(int width, QWidget *parent);

// Makes `part` `more` wider and returns how much wider its window must be for
// it. A control its layout places gets the width as its minimum, which the
// layout's own minimum then holds; one placed by hand keeps its left edge and
// makes its parent wider where it passes the parent's edge.
int widen(QWidget *part, int more)
{
    if (more <= 0)
        return 0;
    if (part->isWindow())
        return more;
    if (LaidOutByParent(part)) {
        part->setMinimumWidth(part->width() + more);
        return 0;
    }
    QWidget *parent = part->parentWidget();
    QRect place = part->geometry();
    place.setWidth(place.width() + more);
    part->setGeometry(place);
    return roomFor(place.right() + 1, parent);
}

// Makes `parent` at least `width` wide; how much wider its window must be.
// What a scroll area shows scrolls.
int roomFor(int width, QWidget *parent)
{
    if (qobject_cast<QAbstractScrollArea *>(parent->parentWidget()) || qobject_cast<QToolBar *>(parent))
        return 0;
    return widen(parent, width - parent->width());
}

// Each control of `window` grown to its text; how much wider the window must
// be for them.
int growToTexts(QWidget *window)
{
    int wider = 0;
    const QList<QWidget *> parts = window->findChildren<QWidget *>();
    for (QWidget *part : parts) {
        if (part->window() != window || !part->isVisibleTo(window))
            continue;
        const int more = textShortfall(part);
        // A control its layout places has its text's width as its minimum
        // already; only a grid's columns go beyond it.
        if (more > 0 && (!LaidOutByParent(part) || qobject_cast<FlexGrid *>(part)))
            wider = std::max(wider, widen(part, more));
        // A control its window placed (by its texts) past its parent's edge.
        const bool control = qobject_cast<QLabel *>(part) || qobject_cast<QAbstractButton *>(part) ||
                             qobject_cast<QLineEdit *>(part) || qobject_cast<QComboBox *>(part);
        if (control && !LaidOutByParent(part))
            wider = std::max(wider, roomFor(part->geometry().right() + 1, part->parentWidget()));
    }
    return wider;
}

// How much wider and taller `window` must be for what it holds.
QSize shortfall(QWidget *window)
{
    int wider = growToTexts(window);
    int taller = 0;
    if (QLayout *own = window->layout()) {
        const QSize needed = own->totalMinimumSize();
        wider = std::max(wider, needed.width() - window->width());
        taller = needed.height() - window->height();
        // A label that wraps its text needs the lines it wraps into.
        if (own->hasHeightForWidth())
            taller = std::max(taller, own->totalMinimumHeightForWidth(window->width() + std::max(wider, 0)) -
                                          window->height());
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

void SizesItsOwnTexts(QWidget *window)
{
    if (window)
        window->setProperty(kFitted, true);
}
