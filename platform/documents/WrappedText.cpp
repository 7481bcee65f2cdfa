#include "platform/documents/WrappedText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Texts are measured at this many pixels per point, large enough that the
// rounding of glyph advances to whole pixels does not count.
constexpr double kPixelsPerPoint = 10;
// What a spreadsheet's column keeps beside its text, in pixels at 96 dpi,
// and the points in a pixel there.
constexpr double kColumnPaddingPixels = 5;
constexpr double kPointsPerPixel = 0.75;
// Room the office keeps around a cell's text, in points: a little more than
// it takes, so that the estimate errs on the tall side.
constexpr double kSideMargins = 3;
constexpr double kTopAndBottomMargins = 3;

bool CanMeasure() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

QFont MeasuringFont(const CellFont &cell, double pixelsPerPoint)
{
    QFont font(cell.family);
    font.setPixelSize(std::max(1, int(std::lround(cell.points * pixelsPerPoint))));
    font.setBold(cell.bold);
    font.setItalic(cell.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace

double StoredColumnWidth(double width)
{
    // libxlsxwriter: (width × 7 + 5) / 7, in 256ths, for the default font's 7 pixels.
    if (width <= 0)
        return 0;
    return std::floor((width * 7 + kColumnPaddingPixels) / 7 * 256) / 256;
}

double ColumnTextWidth(double storedWidth, const CellFont &defaultFont)
{
    // The widest digit of the default font in whole pixels at 96 dpi, as a
    // spreadsheet counts a column's characters (7 for Calibri 11).
    double digit = 7;
    if (CanMeasure()) {
        const QFontMetricsF metrics(MeasuringFont(defaultFont, 96.0 / 72.0 * kPixelsPerPoint));
        double widest = 0;
        for (char c = '0'; c <= '9'; ++c)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
        if (widest > 0)
            digit = std::max(1.0, std::floor(widest / kPixelsPerPoint));
    }
    return std::max(0.0, (storedWidth * digit - kColumnPaddingPixels) * kPointsPerPixel - kSideMargins);
}

double WrappedTextHeight(const QString &text, const CellFont &font, double textWidth)
{
    if (!CanMeasure())
        return 0;
    const QFont measuring = MeasuringFont(font, kPixelsPerPoint);
    const double width = std::max(1.0, textWidth) * kPixelsPerPoint;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    QString plain = text;
    plain.remove(u'\r');
    for (const QString &paragraph : plain.split(u'\n')) {
        QTextLayout layout(paragraph, measuring);
        layout.setTextOption(option);
        layout.beginLayout();
        int here = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++here;
        }
        layout.endLayout();
        lines += std::max(here, 1);
    }
    const double lineHeight = QFontMetricsF(measuring).lineSpacing() / kPixelsPerPoint;
    return lines * lineHeight + kTopAndBottomMargins;
}
