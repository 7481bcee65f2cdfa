#include "shared/ui/SteadyLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// The line breaks typed in a multi-line box, as one kind.
QString withLineSeparators(QString text)
{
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
    // It may grow with its column, never with its text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SteadyLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    return QSize(characters_ * metrics.averageCharWidth(), metrics.height() + (lines_ - 1) * metrics.lineSpacing())
        .grownBy(around);
}

QSize SteadyLabel::minimumSizeHint() const { return sizeHint(); }

void SteadyLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QFontMetrics metrics = fontMetrics();
    const QString whole = withLineSeparators(text());
    // The rest of the text from `start` on one line, ended by "…" where it
    // does not fit.
    auto lastLine = [&](qsizetype start) {
        QString rest = whole.mid(start);
        rest.replace(QChar::LineSeparator, u' ');
        return metrics.elidedText(rest, Qt::ElideRight, area.width());
    };

    QStringList shown;
    if (lines_ == 1) {
        shown << lastLine(0);
    } else {
        QTextLayout layout(whole, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (int n = 0; n < lines_; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(area.width());
            if (n == lines_ - 1) {
                shown << lastLine(line.textStart());
            } else {
                QString piece = whole.mid(line.textStart(), line.textLength());
                piece.remove(QChar::LineSeparator);
                shown << piece;
            }
        }
        layout.endLayout();
    }

    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const int block = metrics.height() + int(shown.size() - 1) * metrics.lineSpacing();
    int top = area.top();
    if (align & Qt::AlignVCenter)
        top += (area.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        top += area.height() - block;
    for (const QString &line : shown) {
        const QRect lineArea(area.left(), top, area.width(), metrics.height());
        style()->drawItemText(&painter, lineArea, int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, palette(),
                              isEnabled(), line, foregroundRole());
        top += metrics.lineSpacing();
    }
}
