#pragma once
// Reads the first worksheet of a workbook file, .xlsx or .xls, into the
// cells of an XlsxSheet, and gives each cell's text the way a clerk sees it
// in a Swedish spreadsheet. Importers use only these two calls:
//
//   QString error;
//   const auto sheet = ReadWorkbookSheet(path, &error);     // nullopt: error says why
//   const QString a3 = SheetCellText(*sheet, 1, 3);          // column A, row 3
//
// The kind of file is told by its first bytes, not by its name: a zip
// package is read as .xlsx (XlsxReader), an OLE2 compound file as .xls
// (libfreexl for texts and numbers). libfreexl gives a formula cell as an
// empty one although the file holds its result; so an .xls whose first sheet
// holds a formula is converted to .xlsx with LibreOffice and that is read.
// A formula without a stored result fails the read with a message naming
// its cell, so an empty value is never taken for data; a damaged workbook
// fails with "Arbetsboken är skadad: …" and the damage found.

#include "platform/documents/XlsxReader.h"
#include "platform/documents/ZipEntries.h"

#include <QString>

#include <functional>
#include <optional>

// What the reader may use; tests replace parts of it.
struct WorkbookReading
{
    // How much of an .xlsx is read (and how large a file may be read at all).
    SheetLimits limits;
    // Converts an .xls whose first sheet holds formulas into an .xlsx;
    // empty: the office (ConvertToXlsx).
    std::function<bool(const QString &workbook, const QString &xlsxFile, QString *error)> convert;
};

// The first worksheet of the workbook at `path`; nullopt, with a reason the
// caller can show in *error, when the file is missing, unreadable, damaged,
// beyond the limits or no workbook.
std::optional<XlsxSheet> ReadWorkbookSheet(const QString &path, QString *error, const WorkbookReading &reading = {});

// The text of the cell at `column`, `row` (1-based; 1, 1 = A1): a number with
// a decimal comma in at most 15 significant digits ("12,1", "1500", "0"), a
// date as "yyyy-MM-dd", a text as stored; an empty cell gives "".
QString SheetCellText(const XlsxSheet &sheet, int column, int row);

// The first row from `fromRow` down (1-based) with a cell in columns 1 to
// `lastColumn` whose text (SheetCellText) holds more than white space;
// nullopt when there is none.
std::optional<int> FirstRowWithText(const XlsxSheet &sheet, int fromRow, int lastColumn);
