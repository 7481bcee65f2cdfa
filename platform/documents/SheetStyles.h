#pragma once
// Cell formats for XlsxBook, described as plain values and made once per
// distinct look: a writer says what a cell looks like and gets the one
// libxlsxwriter format for it.

#include "platform/documents/XlsxBook.h"

#include <QHash>
#include <QString>

struct CellStyle
{
    QString font = QStringLiteral("Times New Roman");
    double size = 8;
    bool bold = false;
    bool italic = false;
    int align = LXW_ALIGN_NONE;     // horizontal
    int valign = LXW_ALIGN_VERTICAL_TOP;
    bool wrap = false;
    bool fill = false;              // light turquoise, RGB 204, 255, 255
    bool box = false;               // thin lines on all four edges
    bool left = false;              // thin line on one edge
    bool right = false;
    bool bottom = false;
    QString numberFormat;           // empty: General
};

class SheetStyles
{
public:
    explicit SheetStyles(XlsxBook &book) : book_(book) {}
    lxw_format *get(const CellStyle &style);

private:
    XlsxBook &book_;
    QHash<QString, lxw_format *> made_;
};
