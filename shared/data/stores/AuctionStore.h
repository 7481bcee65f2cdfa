#pragma once
// The writes of the auctions' rows: a new auction, the settings of one
// auction as its row of `auktion` holds them (the web flags, the bid
// restrictions shown on the web, VAT and the two fees; the name, date and
// VAT-free flag are not changed there), and the deletion of an auction with
// everything that belongs to it. The reads of the rows are AuctionReads.
//
// Every value is bound; an empty text is stored as the empty text, never as
// null. A failure comes back as the database's error in the DbResult; nothing
// here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/stores/RowFields.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the settings window writes into the auction row (read back, a
// null column reads as the empty text).
struct AuctionSettingsRow {
    QString publishOnWww; // "1" or "0" ("" when never set)
    QString finish;       // "1" or "0" ("" when never set)
    QString bidText;
    QString vatPercent;      // moms
    QString buyerFeePercent; // kopareavgift
    QString hammerFee;       // slagavgift
};

// What a new auction's row starts with.
struct NewAuctionRow {
    QString name;            // namn
    QString date;            // datum, "yyyy-MM-dd"
    QString vatFree;         // momsPåAv: "1" or "0"
    QString buyerFeePercent; // kopareavgift
    QString vatPercent;      // moms
    QString hammerFee;       // slagavgift
    QString publishOnWww;    // "1" or "0"
};

namespace AuctionStore {

// The auction's settings as stored; nullopt when no auction has that name.
DbResult<std::optional<AuctionSettingsRow>> ReadSettings(const QSqlDatabase &db, const QString &auction);

// A field of the settings, and one another workstation changed since the
// window loaded it, with the value stored now.
using AuctionSettingsField = QString AuctionSettingsRow::*;
using StaleAuctionField = StaleText<AuctionSettingsRow>;
struct SettingsSave {
    RowEditOutcome outcome = RowEditOutcome::Written; // Gone: no auction has the name
    QList<StaleAuctionField> stale;                   // for Stale, in the order of the row
};

// Writes what the settings window changed of the auction row it loaded as
// `loaded` and showed as `shown` (RowFields.h): nothing of it when another
// workstation changed a field the user changed. Runs in whatever write
// transaction the caller has begun.
DbResult<SettingsSave> UpdateSettings(const QSqlDatabase &db, const QString &auction, const AuctionSettingsRow &loaded,
                                      const AuctionSettingsRow &shown, const AuctionSettingsRow &written);

// Adds the auction unless one the database finds equal ignoring letter case
// (å, ä and ö included) exists: the test and the insert are one statement
// under the write lock, so that two workstations cannot both create the same
// name. Gives whether the row was added (false: the name is taken).
DbResult<bool> InsertAuction(const QSqlDatabase &db, const NewAuctionRow &row);

// Removes the rows that carry the auction's stored name exactly: its objects,
// advance and telephone bids, costs, its own row, incomes and payouts, in one
// transaction: all go or none. Receipt lines stay as the record of what was
// sold and paid, and the picture links stay with them.
DbResult<void> DeleteAuction(const QSqlDatabase &db, const QString &name);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace AuctionStore
