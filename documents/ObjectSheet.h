#pragma once
// The object sheet: every object of an auction, one per row, in the layout
// the object import reads back. A1 holds the instruction note, row 2 the
// thirteen headers, the objects follow from row 3 in columns A to M.

#include "shared/data/stores/ObjectStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The first row of objects (1-based) and the column count.
inline constexpr int kObjectSheetFirstRow = 3;
inline constexpr int kObjectSheetColumns = 13;

// The export log's line of an object: its values but the extra description,
// as text (null as empty), joined by ", ".
QString ObjectSheetLogLine(const ObjectRow &row);

// A text of an object that the sheet does not hold as stored (CellText.h):
// the object's number as shown ("12,1"), the header of the column, and
// whether it was cut (longer than a cell holds) or lost characters a cell
// cannot hold (a NUL or another control character), or both.
struct ObjectSheetChange
{
    QString number;
    QString column;
    bool cut = false;
    bool leftOut = false;
};

// Writes `rows` as the object sheet and gives the workbook's bytes. After
// each object `written(row, nextRow)` is called with the object and the
// 1-based number of the next free row. The texts not written as stored go
// into *changed (when given), in sheet order. Empty with the reason in
// *error on a failure.
QByteArray WriteObjectSheet(const QList<ObjectRow> &rows,
                            const std::function<void(const ObjectRow &row, int nextRow)> &written, QString *error,
                            QList<ObjectSheetChange> *changed = nullptr);
