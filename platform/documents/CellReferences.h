#pragma once
// Cell references inside formulas and range lists, moved the way a
// spreadsheet moves them when whole rows are inserted: a reference at or
// below the inserted row moves down, one above it stays, and a range whose
// ends lie on both sides grows. Absolute and relative references move alike
// (insertion moves the cells themselves). Text in double quotes, function
// names and defined names are left alone.

#include <QString>

// Where rows go in: `count` rows before row `at` (1-based) of the sheet
// `sheet`. References qualified with another sheet never move; unqualified
// ones move only when `unqualifiedIsSheet` (a formula on that sheet itself).
struct RowInsertion
{
    int at = 0;
    int count = 0;
    QString sheet;
    bool unqualifiedIsSheet = true;
};

// The formula (without "=") with its references moved.
QString ShiftFormulaRows(const QString &formula, const RowInsertion &insertion);

// A list of ranges separated by blanks, as attributes hold them ("A1:B3 D5").
QString ShiftRangeListRows(const QString &ranges, int at, int count);

// The formula as it reads when copied `rows` down and `columns` right:
// relative parts move, absolute ones ("$A$1") stay. Used to give every cell
// of a shared formula its own text.
QString TranslateFormula(const QString &formula, int rows, int columns);

// The first and last row of a range ("B3:D9" gives 3 and 9; "C4" 4 and 4).
bool RangeRows(const QString &range, int *first, int *last);
