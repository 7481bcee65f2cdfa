/*
 * Draws a label's text itself in a room planned in advance: sizeHint comes from the counts of
 * characters and lines, never from the text. shown() breaks the text into at most lines_ lines
 * that fit the current text area and cuts the last one with "…". paintEvent draws those lines, and
 * event() shows the whole text as the tool tip only when shown() reports a cut. shownLines and
 * isCut each lay the text out again on every call.
 */
#include "shared/ui/SteadyLabel.h"

#include "platform/ui/TallLetters.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace {

// The line breaks typed in a multi-line box, as one kind.
QString withLineSeparators(QString text)
{
    // "\r\n" is replaced before the single characters so that it becomes one separator: "a\r\nb"
    // gives a, separator, b rather than two breaks.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

SteadyLabel::SteadyLabel(const QString &text, int characters, int lines, QWidget *parent)
    : ClickLabel(text, parent), characters_(characters), lines_(qMax(1, lines))
{
    setTextFormat(Qt::PlainText);
    // Its height and its drawing hold the room for the marks already.
    KeepOwnRoomForMarks(this);
    // It may grow with its column, never with its text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SteadyLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    // Width is the characters times the average character width; height is the mark room plus one
    // font height plus one line spacing for each further line, then the margins. For 2 lines with
    // height 15, spacing 17 and room 2, that is 2 + 15 + 17 = 34 before the margins.
    return QSize(characters_ * metrics.averageCharWidth(),
                 RoomAboveAscent(metrics) + metrics.height() + (lines_ - 1) * metrics.lineSpacing())
        .grownBy(around);
}

// The minimum equals the hint, so a layout can never squeeze the label below its planned room.
QSize SteadyLabel::minimumSizeHint() const { return sizeHint(); }

QRect SteadyLabel::textArea() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

SteadyLabel::Shown SteadyLabel::shown() const
{
    const int width = textArea().width();
    const QFontMetrics metrics = fontMetrics();
    const QString whole = withLineSeparators(text());
    Shown result;
    // The rest of the text from `start` on one line, ended by "…" where it
    // does not fit.
    auto lastLine = [&](qsizetype start) {
        QString rest = whole.mid(start);
        // Further line breaks in the rest become spaces, so elidedText measures the rest as a
        // single line.
        rest.replace(QChar::LineSeparator, u' ');
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
        // Only this last line decides the cut; breaks in the earlier lines never count as one.
        result.cut = elided != rest;
        return elided;
    };

    if (lines_ == 1) {
        result.lines << lastLine(0);
        return result;
    }
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int n = 0; n < lines_; ++n) {
        QTextLine line = layout.createLine();
        // When the text runs out before lines_, fewer lines are shown and cut stays false.
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all of the remaining text, not just this line's share of the
        // layout.
        if (n == lines_ - 1) {
            result.lines << lastLine(line.textStart());
        } else {
            QString piece = whole.mid(line.textStart(), line.textLength());
            // A separator ends a line in the layout but is not drawn.
            piece.remove(QChar::LineSeparator);
            result.lines << piece;
        }
    }
    layout.endLayout();
    return result;
}

QStringList SteadyLabel::shownLines() const { return shown().lines; }

bool SteadyLabel::isCut() const { return shown().cut; }

bool SteadyLabel::event(QEvent *event)
{
    // A tool tip of its own, when the window gave the label one, stays.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isCut())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return ClickLabel::event(event);
}

void SteadyLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = shownLines();

    // Left and right are swapped for a right-to-left layout.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const int above = RoomAboveAscent(metrics);
    const int block = above + metrics.height() + int(lines.size() - 1) * metrics.lineSpacing();
    // The first baseline room starts below the mark room. block matches the height sizeHint gives
    // for the lines shown, so centring and bottom alignment shift the lines by the room left over.
    int top = area.top() + above;
    if (align & Qt::AlignVCenter)
        top += (area.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top += area.height() - block;
    for (const QString &line : lines) {
        // Each line gets a box one font height tall and is centred in it vertically.
        const QRect lineArea(area.left(), top, area.width(), metrics.height());
        style()->drawItemText(&painter, lineArea, int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, palette(),
                              isEnabled(), line, foregroundRole());
        top += metrics.lineSpacing();
    }
}
