#pragma once
// A small reader of .xlsx workbooks: the cells of one worksheet with their
// values, formulas, cached results and number formats, and the page footer.
// The package is read with ZipEntries (zlib). Shared strings, inline strings, numbers, booleans and formulas are read;
// styles only as far as the number format of each cell. Enough to check what
// a writer produced and to read a sheet a house filled in.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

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

class XlsxSheet
{
public:
    // The cell at an address such as "B12"; an empty cell when none is stored.
    XlsxCell cell(const QString &address) const { return cells_.value(address.toUpper()); }
    bool has(const QString &address) const { return cells_.contains(address.toUpper()); }
    QStringList addresses() const { return cells_.keys(); }
    // The centre part of the odd-page footer, its "&C" code removed.
    QString centreFooter() const { return centreFooter_; }

    QHash<QString, XlsxCell> cells_;
    QString centreFooter_;
};

// Reads the worksheet at `index` (0 = the first) of the workbook held in
// `data`; nullopt with the reason in *error when it is no readable workbook.
std::optional<XlsxSheet> ReadXlsxSheet(const QByteArray &data, int index = 0, QString *error = nullptr);
std::optional<XlsxSheet> ReadXlsxFile(const QString &path, int index = 0, QString *error = nullptr);

// The column letters and row number of an address ("AB12" gives 28, 12; 1-based).
bool SplitCellAddress(const QString &address, int *column, int *row);
QString CellAddress(int column, int row);
