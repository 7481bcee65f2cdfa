#pragma once
// Customers' names as the windows show them beside their boxes and in their
// lists: the names a Swedish house meets, whether a name is seen whole (the
// ring of Å and the dots of Ä and Ö with it), and the tool tip a label
// offers.

#include "shared/ui/SteadyLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <QTransform>
#include <QWidget>

#include <functional>

struct CustomerNameParts {
    QString first;
    QString last;
    // As the windows join them: the first name, a blank, the surname.
    QString whole() const { return first + u' ' + last; }
};

// Ordinary Swedish names, up to 30 characters long: each is shown whole.
inline const QList<CustomerNameParts> kOrdinaryNames = {
    {QStringLiteral("Karl-Johan"), QStringLiteral("Andersson")},
    {QStringLiteral("Anna"), QStringLiteral("Lindqvist-Olsson")},
    {QStringLiteral("Ann-Christine"), QStringLiteral("Gustafsson")},
    {QStringLiteral("Åsa"), QStringLiteral("Öberg")},
    {QStringLiteral("Örjan"), QString()},
    {QStringLiteral("Marie-Louise"), QStringLiteral("Wahlström-Åkerman")},
    {QStringLiteral("Ann-Christine"), QStringLiteral("Gustafsson-Öberg")},
};
// Names whose capitals carry marks above them.
inline const QStringList kMarkedNames = {QStringLiteral("Åsa Öberg"), QStringLiteral("Örjan ")};
// A name longer than any room: cut.
inline const CustomerNameParts kOverlongName{QStringLiteral("Maximiliana Augusta Charlotta Eugénie Désirée"),
                                             QStringLiteral("Bernadotte af Wisborg-Löwenhielm-Silfverschiöld")};

// How many rows of `image` hold a pixel other than `background`.
inline int InkedRows(const QImage &image, const QColor &background)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb plain = background.rgb() | 0xff000000u;
    int rows = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if ((line[x] | 0xff000000u) != plain) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// How many rows `text` fills drawn whole in `font` and `colour`, with room
// all round.
inline int InkedRowsOfWholeText(const QString &text, const QFont &font, const QColor &colour)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, 3 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), text);
    painter.end();
    return InkedRows(image, Qt::white);
}

// Names whose capitals carry the highest marks, as a list shows them.
inline const QStringList kMarkedListNames = {QStringLiteral("Åkesson-Östergren"), QStringLiteral("Ödmark"),
                                             QStringLiteral("Änglund")};

// The colour most pixels of `image` have: the ground of a row of text.
inline QColor GroundOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// `index` as the delegate of `view` draws it alone in a place of `size`,
// not chosen and without focus.
inline QImage DrawnAlone(const QAbstractItemView *view, const QModelIndex &index, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(view->palette().color(QPalette::Base));
    QPainter painter(&image);
    // As the view sets it up for its rows.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.font = view->font();
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view->textElideMode();
    option.widget = view;
    option.rect = QRect(QPoint(0, 0), size);
    view->itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return image;
}

// How many pixel columns of `image` hold a pixel apart from its ground.
inline int InkedColumns(const QImage &image)
{
    const QImage turned = image.transformed(QTransform().rotate(90));
    return InkedRows(turned, GroundOf(turned));
}

// Whether `index` is drawn whole in its place (its row, or its cell within
// the grid lines): as many pixel columns inked there as in a place four
// times as wide (a text cut short ends in "…").
inline bool DrawnWholeInItsWidth(const QAbstractItemView *view, const QModelIndex &index)
{
    const QSize place = view->visualRect(index).size();
    return InkedColumns(DrawnAlone(view, index, place))
        == InkedColumns(DrawnAlone(view, index, QSize(4 * place.width(), place.height())));
}

// The texts of the cells of column `col` of `view` that are not drawn whole
// in their width.
inline QStringList CellsCutShort(const QAbstractItemView *view, int col)
{
    QStringList cut;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, col);
        if (!DrawnWholeInItsWidth(view, index))
            cut << index.data().toString();
    }
    return cut;
}

// The texts of the rows of `view` (column 0, a tree's open branches too)
// that hold Å, Ä or Ö and show fewer pixel rows than their text drawn whole:
// their marks are cut off. Rows out of sight, the current and the chosen
// rows (on a colour and in a frame of their own) are passed over; *looked
// counts the rows compared.
inline QStringList RowsWithCutMarks(const QAbstractItemView *view, int *looked = nullptr)
{
    // The rows as laid out once the events waiting have run.
    QCoreApplication::processEvents();
    const QImage shown = view->viewport()->grab().toImage();
    const QAbstractItemModel *model = view->model();
    QStringList cut;
    int compared = 0;
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            walk(index);
            const QString text = index.data().toString();
            if (!text.contains(QRegularExpression(QStringLiteral("[ÅÄÖ]"))))
                continue;
            // A row wider than the list is seen as far as the list reaches.
            const QRect place = view->visualRect(index);
            const QRect seenPlace = place.intersected(view->viewport()->rect());
            if (place.isEmpty() || seenPlace.height() != place.height() || index == view->currentIndex()
                || view->selectionModel()->isSelected(index))
                continue;
            ++compared;
            const QImage rowImage = shown.copy(seenPlace);
            const int seen = InkedRows(rowImage, GroundOf(rowImage));
            // Drawn with room above and below: the text whole, cut short at
            // its end as the row cuts it.
            const QImage alone = DrawnAlone(view, index, QSize(place.width(), 3 * place.height()))
                                     .copy(seenPlace.left() - place.left(), 0, seenPlace.width(), 3 * place.height());
            const int whole = InkedRows(alone, GroundOf(alone));
            if (seen != whole)
                cut << text + QString(": %1 pixel rows of its %2 seen").arg(seen).arg(whole);
        }
    };
    walk(QModelIndex());
    if (looked)
        *looked = compared;
    return cut;
}

// The same for the drop-down list of `combo`, opened for the look.
inline QStringList RowsWithCutMarks(QComboBox *combo, int *looked = nullptr)
{
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return {QStringLiteral("the list of %1 did not open").arg(combo->objectName())};
    QTest::qWait(20);
    const QStringList cut = RowsWithCutMarks(list, looked);
    combo->hidePopup();
    return cut;
}

// RowsWithCutMarks of a list, a tree or a combo box, and a complaint when
// no row with Å, Ä or Ö was in sight to look at: empty when all are whole.
template <typename Shown>
QStringList MarksCutIn(Shown *shown)
{
    int looked = 0;
    QStringList cut = RowsWithCutMarks(shown, &looked);
    if (looked == 0)
        cut << QStringLiteral("no row with Å, Ä or Ö in sight");
    return cut;
}

// Whether `label` shows every pixel row of its one line of text, as drawn
// whole (the marks of Å, Ä and Ö with it): empty when so, else how many it
// shows.
inline QString RowsCutOff(QLabel *label)
{
    const int shown = InkedRows(label->grab().toImage(), label->palette().color(QPalette::Window));
    const int whole = InkedRowsOfWholeText(label->text(), label->font(), label->palette().color(QPalette::WindowText));
    return shown == whole ? QString() : QStringLiteral("%1 rows of its %2 shown").arg(shown).arg(whole);
}

// The tool tip `widget` shows when the mouse rests on it; empty when none.
inline QString ShownToolTip(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint middle = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

// What is wrong with how `label` shows the customer's name `name`, one line
// a fault (empty when nothing): an ordinary name must be shown whole without
// a tool tip, the marks of its capitals with it; an `overlong` one must end
// in "…" with its whole in the tool tip.
inline QStringList NameLabelFaults(SteadyLabel *label, const QString &name, bool overlong)
{
    QStringList faults;
    const QString where = label->objectName() + QStringLiteral(", ") + name + QStringLiteral(": ");
    if (label->text() != name)
        faults << where + QStringLiteral("holds ") + label->text();
    const QStringList lines = label->shownLines();
    const QString tip = ShownToolTip(label);
    const bool shownAsMeant = overlong
        ? label->isCut() && lines.size() == 1 && lines[0].endsWith(u'…') && name.startsWith(lines[0].chopped(1))
        : !label->isCut() && lines == QStringList{name};
    if (!shownAsMeant)
        faults << where + QStringLiteral("shows ") + lines.join(u'|');
    if (tip != (overlong ? name : QString()))
        faults << where + QStringLiteral("tool tip ") + tip;
    if (kMarkedNames.contains(name)) {
        const QString cut = RowsCutOff(label);
        if (!cut.isEmpty())
            faults << where + cut;
    }
    return faults;
}
