#pragma once
// Workbooks the import tests read: cells written into a file as a user's
// spreadsheet program would leave them.

#include "platform/documents/XlsxBook.h"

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
