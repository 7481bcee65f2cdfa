#pragma once
// A new .xlsx workbook written with libxlsxwriter, held in a private
// temporary folder until finish() hands back its bytes. The writers use
// libxlsxwriter's own calls on sheet() and newFormat(); this class only owns
// the workbook, turns texts into UTF-8 without the characters XML cannot hold
// (XmlText.h), cuts a text longer than a cell holds (CellText.h) and collects
// the first failure. Texts go through text(), formula() and footer().
//
// Every formula is written with its cached result (formula()), because
// LibreOffice shows an .xlsx's stored results without recalculating.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <xlsxwriter.h>

class XlsxBook
{
public:
    XlsxBook();
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    lxw_worksheet *sheet() const { return sheet_; }
    lxw_workbook *workbook() const { return workbook_; }
    lxw_format *newFormat() const { return workbook_ ? workbook_add_format(workbook_) : nullptr; }

    // Column widths and row heights go through here, so that the book knows
    // them when a wrapped text needs its row raised (WrappedText.h): a text
    // written with a wrapping format makes its row as tall as the text needs,
    // and never lower than a height set here. `width` in characters, as
    // worksheet_set_column takes it; `height` in points.
    void column(int first, int last, double width, lxw_format *format = nullptr);
    void row(int row, double height);

    // Cells by address ("A1") or by 0-based row and column. A null format
    // leaves the cell's row or column format in effect. A text longer than a
    // cell holds is written cut, one with characters XML cannot hold without
    // them (CellText.h), and its cell noted in changedCells().
    void text(int row, int col, const QString &value, lxw_format *format = nullptr);
    void number(int row, int col, double value, lxw_format *format = nullptr);
    void formula(int row, int col, const QString &formula, double cached, lxw_format *format = nullptr);
    void blank(int row, int col, lxw_format *format);
    void footer(const QString &centre); // the centre footer, "&C" added here

    // Notes the first failure of a libxlsxwriter call.
    void check(lxw_error result);

    // The cells whose text is not the one given, 0-based, in the order they
    // were written: cut, or without characters XML cannot hold, or both.
    struct Cell
    {
        int row;
        int col;
        bool cut;
        bool leftOut;
    };
    const QList<Cell> &changedCells() const { return changedCells_; }

    // Closes the workbook and returns its bytes; empty with the reason in
    // *error on a failure. The workbook cannot be written to afterwards.
    QByteArray finish(QString *error);

private:
    QTemporaryDir dir_;
    QByteArray path_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_error firstError_ = LXW_NO_ERROR;
    QMap<int, double> columnWidths_; // stored widths by column
    QMap<int, double> rowHeights_;   // by row: the greater of the height set and what its texts need
    QList<Cell> changedCells_;
};
