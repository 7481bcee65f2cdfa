#pragma once
// The settings of one auction as its row of `auktion` holds them: the web
// flags, the bid restrictions shown on the web, VAT and the two fees. The name,
// date and VAT-free flag are not changed here.
//
// Every statement runs on the connection given, with its values bound. A
// reader or writer gives false on a failure, with the database's description
// in *error.

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The web part of an auction row, as stored (a null column reads as the
// empty text).
struct AuctionWebSettings {
    QString publishOnWww; // "1", "0" or empty when never set
    QString finish;       // "1", "0" or empty when never set
    QString bidText;      // anbuds_txt
};

// Everything the settings window writes into the auction row.
struct AuctionSettingsRow {
    QString publishOnWww; // "1" or "0"
    QString finish;       // "1" or "0"
    QString bidText;
    QString vatPercent;      // moms
    QString buyerFeePercent; // kopareavgift
    QString hammerFee;       // slagavgift
};

// The auction's web settings; `row` stays empty when no auction has that name.
bool ReadAuctionWebSettings(const QSqlDatabase &db, const QString &auction, std::optional<AuctionWebSettings> &row,
                            QString *error);

// Writes the row of the auction; *changed (when given) tells whether a row
// had that name. Runs in whatever transaction the caller has begun.
bool UpdateAuctionSettings(const QSqlDatabase &db, const QString &auction, const AuctionSettingsRow &row,
                           bool *changed, QString *error);
