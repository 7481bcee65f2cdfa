#pragma once
// Reads of the table `auktion` that the companion programs need.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The names of every auction, the latest date first. False on a database
// failure; *error then says why.
bool ReadAuctionNamesNewestFirst(const QSqlDatabase &db, QStringList &names, QString *error = nullptr);
