#pragma once
// The objects of the auctions (`objekt`): every read and write the programs
// make on them, on the connection and for the auction the caller names (the
// windows of the main program pass gblConnection() and gblCurrentAuction).
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/stores/RowEdit.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// One row of `objekt`. A text column that is null reads as a null QString, so
// a caller can tell it from the empty text where that matters (the fees of an
// unsold object). A read fills the columns it names and leaves the rest null.
struct ObjectRow
{
    std::optional<double> number;   // the object number ("12,1" is 12.1); null in a damaged row
    QString auction;                // the auction's name
    QString description;
    QString buyer;                  // buyer's customer number, digits; empty when unsold
    QString seller;                 // seller's customer number
    QString price;                  // hammer price in whole kronor, digits; "0" when unsold
    QString paid;                   // "Ja" or "Nej"
    QString buyBack;                // "1" when bought back, else "0"
    QString type;                   // "A" bid-only object, "V" ordinary
    QString droitDeSuite;           // "Droit De Suite" when the royalty applies, else "0"
    QString estimate;               // the estimate (starting price shown in the catalogue)
    QString reserve;                // the reserve price, digits
    QString topBid;                 // the price entered for a bought-back object
    QString date;                   // created or changed, "yyyy-MM-dd HH:mm:ss"
    QString extraDescription;
    QString condition;
    QString accounted;              // settled with the seller
    QString paidDate;               // when paid, "yyyy-MM-dd HH:mm:ss"
    QString accountedDate;
    QString till;                   // the till's note
    std::optional<qint64> tillTotal; // total to pay at the till, whole kronor
    QString startPrice;
    QString category;
    // The row's own identity (`rowid`), which no renumbering changes: what
    // a window that shows the object finds it by again. Read only where a
    // read says so.
    std::optional<qint64> rowId;
};

namespace ObjectStore {

// --- One object -------------------------------------------------------------

// Every column of the object `number` of `auction`, with its row's identity;
// nullopt when the auction has no such object.
DbResult<std::optional<ObjectRow>> ReadObject(const QSqlDatabase &db, const QString &auction, double number);
// The same of the object whose row is `rowId`, whatever its number is now;
// nullopt when it is gone.
DbResult<std::optional<ObjectRow>> ReadObjectRow(const QSqlDatabase &db, qint64 rowId);

// The object view's save of the object `loaded` (as the view read it, with
// its row's identity) as a row edit for WriteRowEdit (RowEdit.h), found by
// that identity, so that a lot renumbered meanwhile is still the lot saved:
// of what the view lets the clerk change (type, paid state and date,
// description, top bid, price, buyer, seller, estimate, reserve, buy-back,
// droit de suite, till note, start price, condition, category), the columns
// in which `wanted` differs from `loaded`, each written only where it still
// holds the loaded value, with `wanted.date` stamped as the time of the
// change. A paid mark set is a claim (RowEdit.h): paid at another
// workstation meanwhile, the lot is not paid twice. The sale's fields go
// together: where the price, top bid, buyer or buy-back is written (or
// held), the paid mark is checked as loaded too, so that a lot another
// workstation marked paid or unpaid meanwhile is not sold on unseen. The
// total to pay at the
// till is derived from the price: where the price, top bid or buy-back is
// written, `wanted.tillTotal` is written with them (a stamp), whatever the
// column held; otherwise DerivedTotalEdit writes it. The columns of `held`
// are written (unchanged where `wanted` leaves them) and so checked too:
// what the caller relies on without changing it. Run it inside a write
// transaction, as WriteRowEdit says.
RowEdit HammerEdit(const ObjectRow &loaded, const ObjectRow &wanted, const QList<QString ObjectRow::*> &held = {});
// The total to pay of a save whose `hammer` edit (HammerEdit) writes no
// price: when `wanted.tillTotal` differs from what was loaded, an edit that
// writes it (a stamp: whatever the column holds, another number, the empty
// text or a text an older file left there) only where the price, top bid,
// buy-back and droit de suite it was computed from still hold what was
// loaded; what another workstation stored there meanwhile keeps its own
// total. Its Stale outcome refuses nothing: the total is left as stored.
// Nullopt when `hammer` writes the total or it is as loaded.
std::optional<RowEdit> DerivedTotalEdit(const RowEdit &hammer, const ObjectRow &loaded, const ObjectRow &wanted);

// The column of `objekt` a member of ObjectRow holds, as statements and
// RowEdit name it (StaleColumn::column).
QString ColumnName(QString ObjectRow::*member);
QString ColumnName(std::optional<qint64> ObjectRow::*member);

// Adds `row` as a new object: number, description, buyer, price, paid state,
// date, auction, seller, reserve, estimate, droit de suite, buy-back, type,
// extra description, condition, start price and category; the other columns
// stay null. Tests nothing: the caller makes sure the number is free. Opens
// no transaction: the caller runs it inside its own.
DbResult<void> InsertObject(const QSqlDatabase &db, const ObjectRow &row);
// InsertObject for many rows (an import): the rows are written many to a
// statement, so that an import costs a server one round trip per few hundred
// objects instead of one each. insert() may only gather the row; finish()
// writes what is gathered, and must come before the commit. A failure of
// either is the write of the rows gathered since the last one written.
class ObjectInserter
{
public:
    explicit ObjectInserter(const QSqlDatabase &db);
    DbResult<void> insert(const ObjectRow &row);
    DbResult<void> finish();

private:
    QSqlDatabase db_;
    QVariantList pending_;
    qsizetype rows_ = 0;
};

// --- Several objects -----------------------------------------------------------

// Every object of the auction as the object sheet (the Excel export) shows
// it, by object number: the number as stored, and description, price, seller,
// reserve, estimate, droit de suite, type, buyer, extra description,
// condition, start price and category, a null text read as the empty one
// (the rows come as one value, ListRows.h). The other columns stay empty.
DbResult<QList<ObjectRow>> ReadSheetObjects(const QSqlDatabase &db, const QString &auction);
// The objects the customer `buyer` bought in the auction, every column, by
// object number.
DbResult<QList<ObjectRow>> ReadBuyerObjects(const QSqlDatabase &db, const QString &auction, const QString &buyer);

// The largest object number of the auction: nullopt when it has no objects.
DbResult<std::optional<double>> LargestObjectNumber(const QSqlDatabase &db, const QString &auction);
// How many objects of the auction carry `number` (0 or 1 while numbers are
// kept unique within an auction).
DbResult<qint64> CountObjectsWithNumber(const QSqlDatabase &db, const QString &auction, double number);
// How many objects the auction has.
DbResult<qint64> CountObjects(const QSqlDatabase &db, const QString &auction);
// Every description given to an object of any auction, once each, nulls left
// out.
DbResult<QStringList> ReadDistinctDescriptions(const QSqlDatabase &db);
// How many objects each auction has, by auction name, in one query; an
// auction without objects is missing from the map.
DbResult<QHash<QString, qint64>> CountObjectsPerAuction(const QSqlDatabase &db);
// Every category given to an object of any auction, once each, sorted.
DbResult<QStringList> ReadCategories(const QSqlDatabase &db);

// The object next to `from` in the auction: the one below it (Previous), the
// one above it (Next) or exactly `from` (Exact). Only `number` and `type` are
// read; nullopt when there is none.
enum class Neighbour { Previous, Next, Exact };
DbResult<std::optional<ObjectRow>> FindObject(const QSqlDatabase &db, const QString &auction, double from,
                                             Neighbour which);

// --- The object list ---------------------------------------------------------------

// Hands every object of the auction to `onRow` in object-number order, as the
// object list shows it: number, seller, description, category, buyer, price,
// paid, buy-back and type, a null text read as the empty one and every other
// text as stored (ListRows.h). `onRow` returning false stops the listing (not
// a failure). Gives the number of rows handed over.
DbResult<qint64> ForEachListRow(const QSqlDatabase &db, const QString &auction,
                                const std::function<bool(const ObjectRow &)> &onRow);
// The object `number` of the auction as ForEachListRow gives it; nullopt when
// the auction has no such object.
DbResult<std::optional<ObjectRow>> ReadListRow(const QSqlDatabase &db, const QString &auction, double number);
// The object numbers of the auction that have advance bids (the list marks
// them), and whether one object has any.
DbResult<QSet<double>> ObjectsWithAdvanceBids(const QSqlDatabase &db, const QString &auction);
DbResult<bool> HasAdvanceBids(const QSqlDatabase &db, const QString &auction, double number);

// --- The search ----------------------------------------------------------------------

// Hands every object whose description is LIKE `pattern` (our extension's
// LIKE: letter by letter, case ignored, å ä ö included) to `onHit`, by
// auction name and then object number: in `auction`, or in every auction
// when it is nullopt. Only number,
// description, auction, price, seller, buyer and date are read. The hits are
// read in chunks, so the first come before the whole table has been scanned
// (where a chunk costs the whole search, the first and then the rest; see
// SqlDialect::chunkedSearchPays).
// `onHit` returning false stops the search there (not a failure). Gives the
// number of hits handed over.
DbResult<qint64> SearchDescriptions(const QSqlDatabase &db, const std::optional<QString> &auction,
                                    const QString &pattern, const std::function<bool(const ObjectRow &)> &onHit);

// --- For the statement check and the tests' row builders ------------------------------

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();
// The columns of `objekt` in stored order, and the values of a row in that
// order (a null text or number as a null value).
QStringList ColumnNames();
QVariantList ColumnValues(const ObjectRow &row);


// --- Writes and reads of the object windows --------------------------------------------

// Gives a bid-only object the buyer and price its bids decided (`buyer` bound
// as given, the empty text for none) and sets it unpaid ("Nej"). Gives the
// number of objects written. Opens no transaction: the caller runs it inside
// its own.
DbResult<qint64> WriteBidOnlyDecision(const QSqlDatabase &db, const QString &auction, double number,
                                      const QString &buyer, const QString &price);

// Sets the extra description of the object `number` of `auction` from
// `loaded` (as the window read it) to `text`, in a transaction of its own,
// only where it still holds `loaded` (RowEdit.h): Stale when another
// workstation changed it meanwhile, Gone when the object is gone, Several
// when several carry the number; nothing is kept but for Written.
DbResult<RowEditResult> SetExtraDescription(const QSqlDatabase &db, const QString &auction, double number,
                                            const QString &loaded, const QString &text);

// The description of the first object of the auction whose description is
// LIKE `pattern` (a LIKE pattern whose escape character is the backslash);
// nullopt when none matches.
DbResult<std::optional<QString>> ProposeDescription(const QSqlDatabase &db, const QString &auction,
                                                    const QString &pattern);

// What adding a new object came to, when no statement failed.
enum class NewObjectOutcome {
    Stored,      // the object is stored
    NumberTaken, // the auction already has an object of this number
    NotStored,   // the insert reported no row stored; nothing was kept
};
// Adds `row` as a new object of `row.auction` under the write lock: the test
// for a taken number and the insert run in one write transaction, so that
// another workstation cannot store the same number in between. Writes
// number, description, buyer, price, paid state, date, auction, seller,
// estimate, reserve, droit de suite, buy-back, type, top bid, start price,
// category and condition; the other columns stay null.
DbResult<NewObjectOutcome> AddNewObject(const QSqlDatabase &db, const ObjectRow &row);

// What deleting an object came to, when no statement failed.
enum class DeleteOutcome {
    Deleted,        // the object (if there was one) and its advance bids are gone
    SeveralObjects, // several objects carry the number; nothing was deleted
};
// Deletes the object `number` of `auction` and the advance bids on it, in one
// transaction.
DbResult<DeleteOutcome> DeleteObjectWithBids(const QSqlDatabase &db, const QString &auction, double number);

// What a renumbering came to, when no statement failed.
enum class RenumberOutcome {
    Done,           // the object and its advance bids carry the new number
    NumberTaken,    // the auction already has an object with the new number
    ObjectMissing,  // no object of the auction carries the old number
    SeveralObjects, // several objects of the auction carry the old number
};
// Moves the object `oldNumber` of `auction` and the advance bids on it to
// `newNumber`, in one write transaction: the test for a taken number runs
// under the write lock, so the update works on what the test saw. Anything
// but Done leaves every row as it was.
DbResult<RenumberOutcome> RenumberObject(const QSqlDatabase &db, const QString &auction, double oldNumber,
                                         double newNumber);

} // namespace ObjectStore

// --- The auction-room screens ---------------------------------------------------------

namespace ObjectStore {

// The first `limit` objects still to be sold: ordinary ("V"), price "0", not
// bought back, by ascending number. Only number, description, estimate,
// droit de suite, reserve and start price are read.
DbResult<QList<ObjectRow>> ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit);
// The ordinary ("V") object `number` of the auction: number, description,
// price, reserve, estimate, droit de suite and start price; nullopt when
// there is none.
DbResult<std::optional<ObjectRow>> ReadOrdinaryObject(const QSqlDatabase &db, const QString &auction, double number);
// At most `limit` objects of every type and state from position `offset` in
// number order: number, buyer, description, price and buy-back.
DbResult<QList<ObjectRow>> ReadObjectsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit);
// Every object number of the auction, of every type and state, ascending; a
// null number reads as 0.
DbResult<QList<double>> ReadObjectNumbers(const QSqlDatabase &db, const QString &auction);

} // namespace ObjectStore
