#pragma once
// The object list grid: its six columns, the format of one object row, the
// filling of the whole grid from the database, and the rewriting of one
// object's row. The object list window reloads through it, the opening of an
// auction fills the window's grid through it, and the object view and the bid
// windows rewrite an object's row after a save (RewriteObjectListRow) instead
// of reloading the list.

#include "shared/data/stores/ObjectStore.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class FlexGrid;

namespace klubbix {

// Columns of the grid.
enum ObjectGridColumn {
    kColObjectNumber = 0,
    kColSeller = 1,
    kColDescription = 2,
    kColBuyer = 3,
    kColPrice = 4,
    kColPaid = 5,
    kObjectGridColumns = 6,
};

// Colours of the row styles.
inline const QColor kUnpaidBack(255, 0, 0);
inline const QColor kUnpaidFore(255, 255, 255);
inline const QColor kBuyBackBack(255, 255, 255);
inline const QColor kBuyBackFore(255, 0, 0);
inline const QColor kBidOnlyFore(0, 0, 255);

// How the "Betalt" column reads `betald`.
enum class PaidText {
    Translated, // the stored text passed through Translate (the list's reload)
    JaOrNej,    // "Ja" for exactly "Ja", "Nej" for anything else (opening an auction)
};

// Header captions (translated), column widths in twips and the alignments of
// the description and price columns.
void LayoutObjectGrid(FlexGrid &grid);

// "[" + category + "] " + description, with every CR shown as one blank and
// every LF removed, so that a row is always one line.
QString ObjectRowDescription(const QString &description, const QString &category);

// Writes the six cells of data row `row` and its styles: unpaid ("Nej": white
// bold on red in "Betalt"), then buy-back ("1": "Återköp" red on white, not
// bold), then bid-only ("A": blue text in columns 0 to 4); `bidIcon`, when not
// null, goes into column 0. Styles the row had before are dropped first, so a
// row can be rewritten after the object changed. False when `row` is no data
// row of the grid.
bool WriteObjectRow(FlexGrid &grid, int row, const ObjectRow &object, PaidText paidText,
                    const QPixmap &bidIcon);

struct ObjectListFill {
    QString auction;
    QString language = QStringLiteral("LANG_1"); // dictionary column of the descriptions
    PaidText paidText = PaidText::Translated;
    QPixmap bidIcon;
    // Called for the first object and then at most every 100 ms with the
    // object's number and description, so that an opener can show progress
    // and let its window repaint without slowing a long list down.
    std::function<void(const QString &number, const QString &description)> progress;
};

struct ObjectListFillResult {
    bool ok = false;
    QString error;       // the failure's description
    QString errorNumber; // the database's error code, when it gave one
    int rows = 0;        // object rows written
    std::optional<double> largest; // the largest object number listed
};

// Empties the grid's data rows and lists every object of the auction in
// object-number order, painting once at the end. On a failure the rows
// written so far stay and the rest are dropped.
ObjectListFillResult FillObjectGrid(FlexGrid &grid, const ObjectListFill &fill);

// --- One object's row after a save ----------------------------------------------
//
// An object's row is found by walking down from row 1 until the number cell
// reads the object's number as the list shows it ("12,1") or is empty.

// Writes `object` into its row of the list with WriteObjectRow: "Ja" or
// "Nej" in "Betalt", the row's styles, the bid icon in column 0 when
// `hasAdvanceBids`, the description column left-aligned. Its row is the one
// the walk stops at (the object's own row, or else the first row with an
// empty number cell). A list without it (filled before another workstation
// added or imported the object) gets a row for it: between the rows of the
// next lower and the next higher number where these stand side by side (the
// list in number order, ascending as its reload fills it or descending as
// the new-object dialog sorts it), first or last beside the one of them that
// ends the list, and at the end of a list in any other order. `listedAs`,
// when given, is the number the caller last knew the object by: where the
// list has no row under the object's own number, its row under `listedAs`
// is the object's (renumbered at another workstation since) and follows it
// to its number and place. Before a row is added, an object with its row's
// identity is read again: one deleted meanwhile gets no row, and one
// renumbered meanwhile is written as stored now, under its new number, its
// row under the number given following it. The grid's cursor stays
// on the object it was on, wherever rows are added or moved. False, with
// the reason in *error, only for a grid that cannot hold an object row;
// nothing is written then. `*writtenRow`, when given, gets the row written,
// or -1.
bool RewriteObjectListRow(FlexGrid &grid, const ObjectRow &object, bool hasAdvanceBids, const QPixmap &bidIcon,
                          QString *error, int *writtenRow = nullptr, std::optional<double> listedAs = std::nullopt);

// Reads object `number` of gblCurrentAuction and whether it has advance bids
// from the database and rewrites its row with the overload above, keeping
// the description cell's text so that a list shown in another dictionary
// language stays in it. Only the object's own row is rewritten: when the walk
// ends without it, or the object has been deleted meanwhile, the grid stays
// as it is (true; the next reload settles the list). False on a database
// failure, whose description then goes into *error. `*writtenRow`, when
// given, gets the row rewritten, or -1.
bool RewriteObjectListRow(FlexGrid &grid, double number, const QPixmap &bidIcon, QString *error = nullptr,
                          int *writtenRow = nullptr);

} // namespace klubbix
