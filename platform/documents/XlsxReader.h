#pragma once
// A small reader of .xlsx workbooks: the cells of one worksheet with their
// values, formulas, cached results and number formats, and the page footer.
// The package is read with ZipEntries (zlib). Shared strings, inline strings, numbers, booleans and formulas are read;
// styles only as far as the number format of each cell. Enough to check what
// a writer produced and to read a sheet a house filled in.
//
// What cannot be read exactly is refused with its reason, never read as
// empty cells: XML that is not well-formed in any part read, a shared string
// that is not in the list, a cell of a type or value the format does not have.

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

// Reads the worksheet at `index` (0 = the first) of the workbook held in
// `data`; nullopt with the reason in *error when it is no readable workbook:
// "Arbetsboken är skadad: …" for a damaged one, "Filen kan inte läsas som
// Excel-arbetsbok. …" for one beyond the limits or not a workbook at all.
std::optional<XlsxSheet> ReadXlsxSheet(const QByteArray &data, int index = 0, QString *error = nullptr,
                                       const ZipLimits &limits = {});
std::optional<XlsxSheet> ReadXlsxFile(const QString &path, int index = 0, QString *error = nullptr,
                                      const ZipLimits &limits = {});

// The column letters and row number of an address ("AB12" gives 28, 12;
// 1-based); false for anything beyond XFD1048576.
bool SplitCellAddress(const QString &address, int *column, int *row);
QString CellAddress(int column, int row);
