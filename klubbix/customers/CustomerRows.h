#pragma once
// Reading customers for the customer windows' lists, and the small person
// icon those lists put beside each customer number.

#include "shared/data/stores/CustomerRegisterReads.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <functional>

class FlexGrid;

namespace klubbix {

// At most this many rows are reserved ahead of a search.
constexpr qint64 kReservedSearchRows = 250000;

// Readies the quick search of `grid` for its first keystroke, run when its
// window opens: the table of letter cases that a search's first letter is
// looked up in, room for the grid's rows, and one pass over the customers.
// A failure is left to the search itself to report.
void PrepareCustomerSearch(FlexGrid &grid);

// Runs "SELECT <columns> FROM kund <tail>" on the shared connection with
// `values` bound in order, and hands each result row to `row` as the texts of
// `columns` in the same order (a null value gives the empty text). `columns`
// are names of `kund` in their schema spelling. The rows travel as one value
// from the driver (ListRows.h); a unit or record separator (characters 31
// and 30) inside a stored text arrives as a blank.
//
// False on a failure, with the database's description in *error; nothing is
// handed over then.
// The texts are views valid during the call only.
bool ReadCustomerRows(const QStringList &columns, const QString &tail, const QVariantList &values,
                      const std::function<void(const QList<QStringView> &)> &row, QString *error);

// The quick search's condition on one column (CustomerRegisterReads.h).
using CustomerRegisterReads::BeginsWithCondition;
using CustomerRegisterReads::CustomerCondition;

// The picture of the hidden picture box FlexGridUserImg: a small person drawn
// beside every customer number of a list.
QPixmap CustomerPersonIcon();

// The text with leading and trailing blanks removed (blanks only, as the
// lists trim their cells).
QString TrimBlanks(QStringView text);

} // namespace klubbix
