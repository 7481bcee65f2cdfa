#pragma once
// How tall a row must be for its wrapped text to show whole. The office
// prints a row at the height the workbook stores (it fits no row by itself
// before making the PDF), and a wrapped text taller than that is drawn over
// the rows below. So whoever writes a wrapped text into a cell raises the
// row to what the text needs, measured here with the cell's own font
// (fontconfig gives the metric twins of the usual office fonts).
//
// The estimate errs on the tall side: a little more room than the office
// needs, never less.

#include <QString>

struct CellFont
{
    QString family = QStringLiteral("Calibri"); // a workbook's default font
    double points = 11;
    bool bold = false;
    bool italic = false;
};

// The width in points that a column leaves for its text, from the width the
// workbook stores (in characters of the default font, the cell's padding
// included) and that font.
double ColumnTextWidth(double storedWidth, const CellFont &defaultFont);

// The stored width of a column that a writer sets to `width` characters
// (libxlsxwriter adds the padding as a spreadsheet does).
double StoredColumnWidth(double width);

// The row height in points that shows `text` wrapped within `textWidth`
// points: its lines (each line end starts a new one, words longer than the
// width are broken) with the font's line spacing, and the cell's margins.
// 0 when no font can be measured (no application object).
double WrappedTextHeight(const QString &text, const CellFont &font, double textWidth);
