#pragma once
// One customer of `kund` with his costs of one auction in `kostnader`, as the
// customer editor reads and writes them, and the lists it offers beside him
// (countries, categories, auctions, an auction's fees, the neighbouring
// customer numbers).
//
// Every statement runs on the connection given, with its values bound. A
// failure comes back as the database's error in the DbResult; nothing of a
// failed write is left in the database.

#include "shared/data/DbResult.h"
#include "shared/data/stores/RowFields.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A row of `kund` as texts; a null column reads as the empty text.
struct CustomerRecord {
    qint64 number = 0;    // kundnr
    QString attension;
    QString datum;        // creation date, "yyyy-MM-dd"; set by InsertCustomer
    QString foretagsnamn;
    QString fornamn;
    QString efternamn;
    QString adress;
    QString postnr;
    QString ort;
    QString personnr;
    QString telefonnr;
    QString mobilnr;
    QString telearb;
    QString faxnr;
    QString epost;
    QString kundtyp;
    QString ovrigt;
    QString provision;
    QString slagavgift;
    QString publishOnWww; // "1" or "0"
    QString sendEmail;    // "1" or "0"
    QString land;
};

// A row of `kostnader`: one customer's costs in one auction.
struct CustomerCosts {
    QString stadning;
    QString forskott;
    QString frakt;
    QString kost1;
    QString kost1Text;
    QString kost2;
    QString kost2Text;
    QString kost3;
    QString kost3Text;
    QString payedCatalogue; // "1" or "0"
    QString invoiceDate;    // faktura_datum; read only, the invoice writers stamp it
};

// An auction's VAT flag and fees as the texts its `auktion` row holds.
struct AuctionFeeTexts {
    qint16 vatFree = 0;  // the third column, momsPåAv, as a whole number
    QString vatPercent;  // moms
    QString hammerFee;   // slagavgift
    QString buyerFeePercent; // kopareavgift
};

namespace CustomerRecordStore {

// The customer's row; nullopt when there is none.
DbResult<std::optional<CustomerRecord>> ReadCustomerRecord(const QSqlDatabase &db, qint64 number);
// The customer's costs in `auction`; nullopt when there are none.
DbResult<std::optional<CustomerCosts>> ReadCustomerCosts(const QSqlDatabase &db, qint64 number, const QString &auction);

// The countries stored for customers, each once, nulls left out.
DbResult<QStringList> ReadCustomerCountries(const QSqlDatabase &db);
// The categories of `kategori`, each once.
DbResult<QStringList> ReadCategoryNames(const QSqlDatabase &db);
// The names of every auction, in the order the database gives them.
DbResult<QStringList> ReadAuctionNames(const QSqlDatabase &db);
// The auction's fees; nullopt when no auction has that name.
DbResult<std::optional<AuctionFeeTexts>> ReadAuctionFees(const QSqlDatabase &db, const QString &auction);

// The nearest customer number above (Above) or below (Below) `number`;
// nullopt when there is none on that side.
enum class Neighbour { Above, Below };
DbResult<std::optional<qint64>> NeighbourCustomerNumber(const QSqlDatabase &db, qint64 number, Neighbour side);

// Inserts a new customer dated today and, when `auction` is not empty, his
// cost row there, all in one transaction that holds the write lock. The
// number is tested inside it, in the same statement as the insert, so that a
// customer given the number by another workstation in the meantime is never
// doubled: NumberTaken then, and nothing is written. His category (kundtyp)
// is tested inside it too, so that a category deleted at another workstation
// meanwhile is never given to him: NoSuchCategory then, and nothing is
// written. Costs are never written under a name that no auction has: the
// customer alone is stored then (InsertedWithoutCosts).
enum class InsertOutcome { Inserted, InsertedWithoutCosts, NumberTaken, NoSuchCategory };
DbResult<InsertOutcome> InsertCustomer(const QSqlDatabase &db, const CustomerRecord &customer, const QString &auction,
                                       const CustomerCosts &costs);

// Adds `customer` dated today, not published, his mail flag and country
// null, under his number, or under the highest number + 1 when his is taken;
// gives the number used. Opens no transaction: an import runs it inside its
// own, so that numbers given earlier in the run count as taken.
DbResult<qint64> ImportCustomer(const QSqlDatabase &db, const CustomerRecord &customer);

// A field of his row, and of his cost row, that the customer window edits.
using CustomerField = QString CustomerRecord::*;
using CostField = QString CustomerCosts::*;
// Every field of `kund` the window edits (all but the number and the date),
// in the order of the row.
QList<CustomerField> EditedCustomerFields();
// Every field of `kostnader` the window edits (all but the invoice date).
QList<CostField> EditedCostFields();

// A customer as a window loaded, showed and now writes him. Only a field its
// user changed is written (RowFields.h); where another workstation changed
// such a field meanwhile, the whole save is refused. A field he left alone
// keeps what is stored, however the window showed it (an address's CR LF,
// an empty amount shown as 0, the proposed own cost over an empty one). A
// cost row that no workstation has made yet is inserted as the window shows
// it, the proposed own cost and the zeros of empty amounts included.
struct CustomerEdit {
    qint64 number = 0;
    CustomerRecord loaded;   // as stored when the window showed him
    CustomerRecord shown;    // as the window would write him had its user changed nothing
    CustomerRecord written;  // as the window writes him now
    // His costs in the auction, the same way; `loadedCosts` is nullopt when
    // he had no cost row there (a row another workstation made meanwhile is
    // then compared with what the window showed).
    std::optional<CustomerCosts> loadedCosts;
    CustomerCosts shownCosts;
    CustomerCosts writtenCosts;
};

// A field another workstation changed since the window loaded it, with the
// value stored now.
using StaleCustomerField = StaleText<CustomerRecord>;
using StaleCostField = StaleText<CustomerCosts>;

enum class SaveOutcome {
    Written,        // the customer and, with an auction, his costs are stored
    NoSuchAuction,  // no auction has that name: the customer alone is stored
    NoSuchCategory, // no category has his name for it: nothing stored
    Stale,          // another workstation changed what the user changed: nothing stored
    CustomerGone,   // his row was deleted meanwhile: nothing stored
    CostsGone,      // his cost row in the auction was deleted meanwhile: nothing stored
    SeveralCustomers, // his number has several rows (an older database): nothing stored
    SeveralCosts,     // he has several cost rows in the auction: nothing stored
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Written;
    QList<StaleCustomerField> staleCustomer; // for Stale, in the order of the row
    QList<StaleCostField> staleCosts;
};

// Writes the edit of customer `edit.number` and, when `auction` is not empty,
// of his costs there (inserted when no workstation has made his cost row
// yet), in one transaction that holds the write lock: all of it or nothing.
// A category the user chose (written's kundtyp, where it differs from the
// shown one) is tested first, as when he is inserted; one he left alone is
// not, for another workstation may have renamed it, his row with it.
DbResult<SaveResult> UpdateCustomer(const QSqlDatabase &db, const QString &auction, const CustomerEdit &edit);

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();

} // namespace CustomerRecordStore
