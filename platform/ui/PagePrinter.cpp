#include "platform/ui/PagePrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

std::function<bool(QPrinter &printer, QWidget *parent)> gPrinterDialog;

// The border around the printed area, in millimetres.
constexpr qreal kBorderMm = 5;

QFont qtFont(const PagePrinter::Font &font)
{
    QFont result(font.family.isEmpty() ? PagePrinter::kDefaultFamily : font.family);
    result.setPointSizeF(font.pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    // Blanks must be as wide as any other character of a fixed-width font:
    // no kerning, no hinting that could move the columns.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// The font in which `text` fits into `width`: the font itself, or the same
// font in a size small enough.
QFont fitted(QFont font, const QString &text, qreal width, QPaintDevice *device)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const qreal needed = QFontMetricsF(font, device).horizontalAdvance(text);
        if (needed <= width || needed <= 0)
            break;
        font.setPointSizeF(font.pointSizeF() * width / needed * 0.995);
    }
    return font;
}

} // namespace

bool ShowPrinterDialog(QPrinter &printer, QWidget *parent)
{
    if (gPrinterDialog)
        return gPrinterDialog(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SetPrinterDialog(std::function<bool(QPrinter &printer, QWidget *parent)> dialog)
{
    gPrinterDialog = std::move(dialog);
}

void PagePrinter::printLine(const QString &text) { pages_.last().append({font_, text}); }

void PagePrinter::newPage() { pages_.append(QList<Line>()); }

bool PagePrinter::isEmpty() const { return pages_.size() == 1 && pages_.first().isEmpty(); }

PagePrinter::Result PagePrinter::print(QPrinter &printer) const
{
    // Lines start at the printable area, as on the office printers the
    // lists were laid out for: a small border, at least the printer's own.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF margins(qMax(kBorderMm, least.left()), qMax(kBorderMm, least.top()),
                            qMax(kBorderMm, least.right()), qMax(kBorderMm, least.bottom()));
    printer.setPageMargins(margins, QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&printer))
        return Result::NotStarted;

    const QRectF area(0, 0, printer.width(), printer.height());
    bool ok = true;
    bool pageHasLines = false;
    qreal y = 0;
    auto startPage = [&] {
        ok = printer.newPage();
        y = 0;
        pageHasLines = false;
    };

    for (qsizetype p = 0; p < pages_.size() && ok; ++p) {
        if (p > 0)
            startPage();
        for (const Line &line : pages_[p]) {
            if (!ok)
                break;
            const QFont font = qtFont(line.font);
            const QFontMetricsF metrics(font, &printer);
            // A line that would run off the bottom begins the next sheet.
            if (pageHasLines && y + metrics.height() > area.height()) {
                startPage();
                if (!ok)
                    break;
            }
            if (!line.text.isEmpty()) {
                const QFont drawn = fitted(font, line.text, area.width(), &printer);
                painter.setFont(drawn);
                painter.drawText(QPointF(0, y + metrics.ascent()), line.text);
            }
            y += metrics.lineSpacing();
            pageHasLines = true;
        }
    }

    if (!ok) {
        printer.abort();
        painter.end();
        return Result::Failed;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return Result::Failed;
    return Result::Printed;
}
