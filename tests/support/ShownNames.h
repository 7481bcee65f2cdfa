#pragma once
// Customers' names as the windows show them beside their boxes and in their
// lists: the names a Swedish house meets, whether a name is seen whole (the
// ring of Å and the dots of Ä and Ö with it), and the tool tip a label
// offers.

#include "shared/ui/SteadyLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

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
        const int shown = InkedRows(label->grab().toImage(), label->palette().color(QPalette::Window));
        const int whole = InkedRowsOfWholeText(name, label->font(), label->palette().color(QPalette::WindowText));
        if (shown != whole)
            faults << where + QStringLiteral("%1 rows of its %2 shown").arg(shown).arg(whole);
    }
    return faults;
}
