#pragma once
// The reads of the web page generator: the auctions to choose from and the
// objects of one auction as its result page lists them. Values are bound; a
// failure comes back as the database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// One object as the result page shows it; every value as stored (NULL kept).
struct ResultPageObject
{
    QVariant objektnr;
    QVariant beskrivning;
    QVariant kundnrKop;
    QVariant pris;
    QVariant utropspris;
};

namespace ResultPageReads {

// The names of all auctions, the newest date first.
DbResult<QStringList> ReadAuctionNamesNewestFirst(const QSqlDatabase &db);

// The objects of `auction` in ascending object number.
DbResult<QList<ResultPageObject>> ReadResultPageObjects(const QSqlDatabase &db, const QString &auction);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace ResultPageReads
