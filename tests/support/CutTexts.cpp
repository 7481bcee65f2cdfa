/*
 * Finds the places where a window shows less than the whole of a text, and returns one line per
 * fault, each led by the object name it concerns. CutTexts walks every visible widget of the
 * window itself and passes each to cutText, which measures labels, group box titles, tabs and
 * buttons against the room their style gives them. It then checks for controls reaching past their
 * parent, text covered by a neighbour, toolbars that overflow or lie over other controls, and
 * FlexGrid headings and cells. CutTextsOnEveryTab runs CutTexts again with each other page of each
 * tab widget shown, then shows the first page again.
 */
#include "tests/support/CutTexts.h"

#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QCoreApplication>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The visible text of a button: the mnemonic "&" is not drawn.
QString shownText(QString text)
{
    // A doubled "&&" draws one ampersand, so it is parked as \x01 before the single marks are
    // removed and put back after: "Save && &Close" becomes "Save & Close".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Where a control, visible in `window`, shows less than its whole text;
// empty when it shows all of it.
QString cutText(QWidget *widget)
{
    // Labels with no text, or showing a pixmap, are never reported. A wrapped label is cut when
    // the height it needs at its width exceeds its height; an unwrapped one when its size hint is
    // wider, or more than 2 pixels taller.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->sizeHint().width() > label->width() ||
                                                 label->sizeHint().height() > label->height() + 2;
        return cut ? QStringLiteral("label \"%1\" %2x%3 needs %4x%5")
                         .arg(label->text())
                         .arg(label->width())
                         .arg(label->height())
                         .arg(label->sizeHint().width())
                         .arg(label->sizeHint().height())
                   : QString();
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        if (box->title().isEmpty())
            return {};
        // The option is filled as the box would fill it to draw itself, so the style places the
        // title label where it is drawn; a title reaching outside the box is reported with the x
        // just past its right edge.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        if (!box->rect().contains(title))
            return QStringLiteral("group box \"%1\" %2 wide, its title reaches %3")
                .arg(box->title())
                .arg(box->width())
                .arg(title.right() + 1);
        return {};
    }
    if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        // Each tab needs its shown text's advance plus the style's horizontal tab spacing. A tab
        // narrower than that, or lying outside the bar, is reported; all the tab faults are joined
        // with "; ", empty when there are none.
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        QStringList cut;
        for (int i = 0; i < tabs->count(); ++i) {
            const int needed = tabs->fontMetrics().horizontalAdvance(shownText(tabs->tabText(i))) + space;
            const QRect tab = tabs->tabRect(i);
            if (tab.width() < needed || !tabs->rect().contains(tab))
                cut << QStringLiteral("tab \"%1\" has %2 for %3").arg(tabs->tabText(i)).arg(tab.width()).arg(needed);
        }
        return cut.join(QStringLiteral("; "));
    }
    // Every other widget, and a button without text, returns empty here.
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || button->text().isEmpty())
        return {};
    const QString text = shownText(button->text());
    QRect room;
    // The need starts as the drawn text's advance; a push button with an icon adds the icon's
    // width and 4 pixels. The room is the contents rectangle the style gives that kind of button.
    int needed = button->fontMetrics().horizontalAdvance(text);
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        if (!push->icon().isNull())
            needed += push->iconSize().width() + 4;
    } else if (auto *check = qobject_cast<QCheckBox *>(button)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    } else {
        // Tool buttons: their own size hint is what they need.
        if (button->sizeHint().width() > button->width())
            return QStringLiteral("button \"%1\" %2 wide needs %3").arg(text).arg(button->width()).arg(button->sizeHint().width());
        return {};
    }
    // A button whose text is 80 pixels wide in a 72-pixel contents rectangle gives "button "…" has
    // 72 for 80".
    if (needed > room.width())
        return QStringLiteral("button \"%1\" has %2 for %3").arg(text).arg(room.width()).arg(needed);
    return {};
}

// The room a cell's text keeps from its cell's sides.
int cellMargin(const QWidget *grid)
{
    // Taken twice for each cell, one for each side, and once more between a cell's picture and its
    // text.
    return grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
}

// Whether `a` is `b` or lies inside it.
bool within(const QWidget *a, const QWidget *b)
{
    // Walks up the parent chain from `a`, so a widget counts as lying within itself.
    for (const QWidget *w = a; w; w = w->parentWidget())
        if (w == b)
            return true;
    return false;
}

// A widget's rectangle in the window's coordinates, so that widgets with different parents can be
// compared.
QRect inWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Where in its parent a label or button shows its text: a label from the
// side it aligns its text to, the width of its text; a button whole.
QRect textExtent(const QWidget *widget)
{
    // Word-wrapped labels and pixmap labels give an empty rectangle and are left out of the
    // overlap check. A label 100 wide at x 10 with a hint of 40, aligned right, keeps x 70 to 109.
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->wordWrap())
            return {};
        QRect text = label->geometry();
        const int width = std::min(label->sizeHint().width(), text.width());
        if (label->alignment() & Qt::AlignRight)
            text.setLeft(text.right() + 1 - width);
        else if (label->alignment() & Qt::AlignHCenter)
            text = QRect(text.center().x() - width / 2, text.top(), width, text.height());
        else
            text.setWidth(width);
        return text;
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text().isEmpty() ? QRect() : button->geometry();
    return {};
}

// A control that shows a text of its own or takes one.
bool textControl(const QWidget *widget)
{
    // The neighbours whose covering of a text counts: labels with text and no pixmap, buttons with
    // text, and line edits, combo boxes, spin boxes and scroll areas.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty() && label->pixmap().isNull();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().isEmpty();
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget);
}

} // namespace

QStringList CutTexts(QWidget *window)
{
    QStringList found;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Widgets hidden in the window, or belonging to another top-level window such as a dialog,
        // are skipped.
        if (!widget->isVisibleTo(window) || widget->window() != window)
            continue;
        const QString cut = cutText(widget);
        if (!cut.isEmpty())
            found << widget->objectName() + QStringLiteral(": ") + cut;
        // A control reaching past its parent is cut off by it.
        const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                             qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget);
        // Children of a toolbar are left out of this check; toolbars are checked for overflow
        // below.
        if (control && widget->parentWidget() && !widget->parentWidget()->inherits("QToolBar") &&
            !widget->parentWidget()->rect().contains(widget->geometry()))
            found << widget->objectName() + QStringLiteral(": reaches past its parent");
        // A neighbour lying over the part of a control that shows its text
        // hides some of it.
        const QRect text = textExtent(widget);
        if (!text.isEmpty() && widget->parentWidget()) {
            // Each sibling lying over this widget's text is reported, so a pair of overlapping
            // texts can give two lines, one from each side.
            for (QObject *child : widget->parentWidget()->children()) {
                auto *other = qobject_cast<QWidget *>(child);
                if (!other || other == widget || other->isWindow() || !other->isVisibleTo(window) || !textControl(other))
                    continue;
                const QRect both = other->geometry().intersected(text);
                if (!both.isEmpty())
                    found << QStringLiteral("%1: its text meets %2 over %3x%4")
                                 .arg(widget->objectName(), other->objectName())
                                 .arg(both.width())
                                 .arg(both.height());
            }
        }
    }
    // A visible overflow arrow means some buttons did not fit. Then any label, button, line edit
    // or scroll area outside the bar whose rectangle meets the bar's is reported as covered.
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!bar->isVisibleTo(window))
            continue;
        // The overflow arrow shows when the buttons do not fit.
        for (QToolButton *extension : bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            if (extension->isVisibleTo(window))
                found << bar->objectName() + QStringLiteral(": buttons behind the overflow arrow");
        const QRect barRect = inWindow(bar, window);
        for (QWidget *widget : widgets) {
            // The bar's own contents and the widgets holding the bar necessarily overlap it and
            // are skipped.
            if (!widget->isVisibleTo(window) || widget->window() != window || within(widget, bar) ||
                within(bar, widget))
                continue;
            const bool control = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                                 qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractScrollArea *>(widget);
            if (control && inWindow(widget, window).intersects(barRect))
                found << bar->objectName() + QStringLiteral(" covers ") + widget->objectName();
        }
    }
    // A visible horizontal scroll bar means the columns together are wider than the viewport.
    for (FlexGrid *grid : window->findChildren<FlexGrid *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        QHeaderView *header = grid->horizontalHeader();
        if (grid->horizontalScrollBar()->isVisible())
            found << grid->objectName() + QStringLiteral(": columns wider than the grid (%1 for %2)").arg(grid->viewport()->width()).arg(header->length());
        for (int col = 0; col < grid->cols(); ++col) {
            const int width = grid->columnWidth(col);
            // Columns of zero width and hidden columns show nothing and are skipped.
            if (width == 0 || grid->isColumnHidden(col))
                continue;
            // The heading: the room the style gives its label.
            const QString heading = grid->textMatrix(0, col);
            QStyleOptionHeader option;
            option.initFrom(header);
            option.orientation = Qt::Horizontal;
            option.section = col;
            option.text = heading;
            option.rect = QRect(0, 0, width, header->height());
            const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
            const int needed = header->fontMetrics().horizontalAdvance(heading);
            if (!heading.trimmed().isEmpty() && needed > room)
                found << grid->objectName() + QStringLiteral(": heading \"%1\" has %2 for %3").arg(heading).arg(room).arg(needed);
            // The cells: a text cut, unless the grid elides it and the
            // cell's tool tip holds it whole.
            for (int row = 1; row < grid->rows(); ++row) {
                // Setting the current cell makes text(), cellFontBold() and cellPicture() read
                // this cell; the grid keeps the last cell visited once the loop ends.
                grid->setRow(row);
                grid->setCol(col);
                const QString text = grid->text();
                if (text.isEmpty())
                    continue;
                QFont font = grid->font();
                font.setBold(grid->cellFontBold());
                // Text 50 wide with a margin of 3 needs 56; a 16-pixel picture raises that to 75,
                // which a 70-pixel column fails unless the grid elides and the tool tip holds the
                // whole text.
                int cellNeeded = QFontMetrics(font).horizontalAdvance(text) + 2 * cellMargin(grid);
                if (!grid->cellPicture().isNull())
                    cellNeeded += grid->cellPicture().width() + cellMargin(grid);
                const bool elidedWithTip =
                    grid->textElideMode() != Qt::ElideNone && grid->toolTipMatrix(row, col) == text;
                if (cellNeeded > width && !elidedWithTip)
                    found << grid->objectName() + QStringLiteral(": cell \"%1\" has %2 for %3").arg(text).arg(width).arg(cellNeeded);
            }
        }
    }
    return found;
}


QStringList CutTextsOnEveryTab(QWidget *window)
{
    // The faults of the pages shown now come first, without a prefix.
    QStringList found = CutTexts(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisibleTo(window) || tabs->window() != window)
            continue;
        // The page shown now is kept so that it can be shown again once every other page has been
        // measured.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown)
                continue;
            tabs->setCurrentIndex(i);
            // Lets the page just shown lay itself out before it is measured.
            QCoreApplication::processEvents();
            // A fault already in the list with the same text, as a fault also found on the first
            // pages is, is left out; the rest are prefixed with the page's tab text in brackets.
            for (const QString &fault : CutTexts(window))
                if (!found.contains(fault))
                    found << QStringLiteral("[%1] ").arg(tabs->tabText(i)) + fault;
        }
        // The first page is shown again and laid out, so the window is left as it was found.
        tabs->setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }
    return found;
}
