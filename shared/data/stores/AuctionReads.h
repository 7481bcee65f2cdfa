#pragma once
// Reads of the table `auktion` that the companion programs need.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The names of every auction, the latest date first. False on a database
// failure; *error then says why.
bool ReadAuctionNamesNewestFirst(const QSqlDatabase &db, QStringList &names, QString *error = nullptr);

// The stored date of the auction `name` as text; nothing when there is no
// such auction.
bool ReadAuctionDate(const QSqlDatabase &db, const QString &name, std::optional<QString> &date,
                     QString *error = nullptr);
