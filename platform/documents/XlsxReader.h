#pragma once
// A small reader of .xlsx workbooks: the cells of one worksheet with their
// values, formulas, cached results and number formats, and the page footer.
// The package is read with ZipEntries (zlib). Shared strings, inline strings, numbers, booleans and formulas are read;
// styles only as far as the number format of each cell. Enough to check what
// a writer produced and to read a sheet a house filled in.
//
// What cannot be read exactly is refused with its reason, never read as
// empty cells: XML that is not well-formed in any part read (or that carries
// a document type declaration, whose entities the reader would drop), a
// shared string that is not in the list, a cell of a type or value the format
// does not have. Only the parts it needs are unpacked, and a cell without a
// value or formula is not kept: it reads as empty all the same.

#include "platform/documents/CellText.h"
#include "platform/documents/ZipEntries.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct XlsxCell
{
    enum class Type { Empty, Text, Number, Boolean, Error };
    Type type = Type::Empty;
    QString text;       // the text, or the cached result as written
    double number = 0;  // a number, or a formula's numeric cached result
    QString formula;    // without the leading "=", empty when none
    bool hasCachedValue = false;
    QString numberFormat; // "General" when the cell's style has none
};

// One row of a sheet: its stored cells in column order.
struct XlsxRow
{
    int number = 0;            // 1-based
    std::vector<int> columns;  // 1-based, ascending
    std::vector<XlsxCell> cells; // cells[i] is at columns[i]
};

class XlsxSheet
{
public:
    // The cell at `column`, `row` (1-based); nullptr when none is stored.
    const XlsxCell *find(int column, int row) const;
    // The cell at an address such as "B12"; an empty cell when none is stored.
    XlsxCell cell(const QString &address) const;
    bool has(const QString &address) const;
    // The addresses of the stored cells, row by row.
    QStringList addresses() const;
    bool isEmpty() const { return rows_.empty(); }
    const std::vector<XlsxRow> &rows() const { return rows_; }
    // Stores a cell, replacing one at the same place. Cells given in row and
    // column order, as sheets hold them, are appended without a search.
    void set(int column, int row, XlsxCell cell);
    // The centre part of the odd-page footer, its "&C" code removed.
    QString centreFooter() const { return centreFooter_; }

    QString centreFooter_;

private:
    std::vector<XlsxRow> rows_;
};

// How much of a workbook the reader takes on. The defaults hold an object
// sheet of 50,000 objects; past them a workbook is refused as soon as that is
// known, so that any file is read or refused in about two seconds and well
// under 300 MB.
struct SheetLimits
{
    // The parts read (workbook, relationships, shared strings, styles, the
    // sheet) unpacked: each, and all together; the file's size too.
    ZipLimits parts{qint64(32) << 20, qint64(40) << 20};
    qint64 cells = qint64(1) << 20;   // cells with a value or a formula
    qint64 strings = qint64(1) << 19; // shared strings
    // Characters of text: in one cell (what the spreadsheet programs let a
    // cell hold), and in all cells together. One shared string stands in
    // every cell that refers to it, so without the total a file of a few
    // kilobytes could expand to gigabytes; the total is what the sheet part
    // itself could hold as inline text.
    qint64 cellText = kCellTextLimit;
    qint64 sheetText = qint64(32) << 20;
};

// Counts the text of a sheet's cells, as they are read, against the limits.
class SheetTextCount
{
public:
    explicit SheetTextCount(const SheetLimits &limits) : cell_(limits.cellText), sheet_(limits.sheetText) {}
    // False, with the reason in *error, when `text` (of the cell at
    // `column`, `row`) is longer than a cell may hold or brings the sheet's
    // text past its total.
    bool add(const QString &text, int column, int row, QString *error);

private:
    qint64 cell_;
    qint64 sheet_;
    qint64 total_ = 0;
};

// Reads the worksheet at `index` (0 = the first) of the workbook held in
// `data`; nullopt with the reason in *error when it is no readable workbook:
// "Arbetsboken är skadad: …" for a damaged one, "Filen kan inte läsas som
// Excel-arbetsbok. …" for one beyond the limits or not a workbook at all.
std::optional<XlsxSheet> ReadXlsxSheet(const QByteArray &data, int index = 0, QString *error = nullptr,
                                       const SheetLimits &limits = {});
std::optional<XlsxSheet> ReadXlsxFile(const QString &path, int index = 0, QString *error = nullptr,
                                      const SheetLimits &limits = {});

// The column letters and row number of an address ("AB12" gives 28, 12;
// 1-based); false for anything beyond XFD1048576.
bool SplitCellAddress(const QString &address, int *column, int *row);
QString CellAddress(int column, int row);
