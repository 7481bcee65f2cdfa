#pragma once
// The text one spreadsheet cell holds. The spreadsheet programs give a cell
// at most 32,767 characters (counted in UTF-16 units, as QString counts
// them); a longer one makes libxlsxwriter refuse the whole workbook and
// Excel refuse to open it, and our own reader refuses it too (XlsxReader.h).
// A text from the database can be longer (a pasted description), so every
// writer puts its texts through CellText: the workbook is written, with the
// long text cut where it no longer fits and ending in "…" to show it. A
// writer whose workbook is read back (the object export) also says which
// cells it cut, and which lost characters XML cannot hold.

#include <QString>
#include <QStringView>

inline constexpr qsizetype kCellTextLimit = 32767;

// `text` as a cell gets it: without the characters XML cannot hold
// (XmlText.h) and, when longer than kCellTextLimit, its first characters
// followed by "…", kCellTextLimit at most, never half of a character that
// takes two units. *cut (when given) tells whether it was cut, *leftOut
// (when given) whether characters XML cannot hold were left out.
QString CellText(QStringView text, bool *cut = nullptr, bool *leftOut = nullptr);
