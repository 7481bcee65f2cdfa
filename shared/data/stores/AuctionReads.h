#pragma once
// Reads of the table `auktion`: the rows the main window lists and opens, the
// test for a taken name, and the date the display heads its results with. The
// list of auction names to choose from, newest first, is
// ReadAuctionNamesNewestFirst (ResultPageReads).
//
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// One row of `auktion` as texts, as stored; a null column reads as a null
// text.
struct AuctionRow
{
    QString name;            // namn
    QString date;            // datum, "yyyy-MM-dd"
    QString vatFree;         // momsPåAv: "1" when the prices include no VAT
    QString publishOnWww;    // PUBLISH_ON_WWW: "1" when published
    QString finish;          // FINISH: "1" when finished
    QString hammerFee;       // slagavgift
    QString buyerFeePercent; // kopareavgift
    QString vatPercent;      // moms
};

namespace AuctionReads {

// Every auction, newest date first (dates are stored as "yyyy-MM-dd" text, so
// their text order is their time order).
DbResult<QList<AuctionRow>> ReadAuctions(const QSqlDatabase &db);
// The auction whose stored name is exactly `name`; nullopt when there is none.
DbResult<std::optional<AuctionRow>> ReadAuction(const QSqlDatabase &db, const QString &name);
// The stored date of the auction `name` as text; nullopt when there is none.
DbResult<std::optional<QString>> ReadAuctionDate(const QSqlDatabase &db, const QString &name);
// How many auctions the database finds named `name` ignoring letter case
// (å, ä and ö included).
DbResult<qint64> CountAuctionsNamed(const QSqlDatabase &db, const QString &name);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace AuctionReads
