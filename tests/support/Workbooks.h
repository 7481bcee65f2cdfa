#pragma once
// Workbooks the import tests read: cells written into a file as a user's
// spreadsheet program would leave them.

#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

// A sheet's cells: a double or whole number is a number cell, a text a text
// cell, an invalid value an empty cell.
using SheetCells = QList<QVariantList>;

// Writes `rows` into the first sheet of a workbook at `path`, from its row
// `first` (1-based); `path`, or the empty text when it could not be written.
inline QString WriteSheet(const QString &path, const SheetCells &rows, int first = 1)
{
    XlsxBook book;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                book.number(first - 1 + r, c, v.toDouble());
            else if (v.isValid())
                book.text(first - 1 + r, c, v.toString());
        }
    QString error;
    const QByteArray bytes = book.finish(&error);
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// A workbook of one sheet put together by hand from its XML: the rows of
// the sheet (what <sheetData> holds) and the shared strings (what <sst>
// holds); empty when it could not be packed.
inline QByteArray HandMadeWorkbook(const QByteArray &sheetData, const QByteArray &sharedStrings)
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QList<QPair<QString, QByteArray>> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"xl/workbook.xml",
         "<workbook " + main +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"Blad1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst " + main + ">" + sharedStrings + "</sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + main + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    QString error;
    return WriteZipEntries(parts, &error);
}

// A workbook no spreadsheet program writes: one shared string `text`,
// standing in column B of `rows` rows from row `first` (1-based), each with
// its number in A, a price in C and 0 in G, as object and customer rows.
inline QByteArray SharedTextWorkbook(const QString &text, int rows, int first = 1)
{
    QByteArray sheet;
    for (int r = first; r < first + rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + QByteArray::number(r - first + 1) +
            "</v></c><c r=\"B" + n + "\" t=\"s\"><v>0</v></c><c r=\"C" + n + "\"><v>100</v></c><c r=\"G" + n +
            "\"><v>0</v></c></row>";
    }
    return HandMadeWorkbook(sheet, "<si><t>" + text.toUtf8() + "</t></si>");
}
