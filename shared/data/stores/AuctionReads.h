#pragma once
// Reads of the table `auktion` that the companion programs need; the list
// of auctions to choose from, newest first, is ReadAuctionNamesNewestFirst
// (ResultPageReads).

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The stored date of the auction `name` as text; nothing when there is no
// such auction.
bool ReadAuctionDate(const QSqlDatabase &db, const QString &name, std::optional<QString> &date,
                     QString *error = nullptr);
