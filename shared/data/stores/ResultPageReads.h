#pragma once
// The reads of the web page generator: the auctions to choose from and the
// objects of one auction as its result page lists them. Values are bound; a
// failure comes back as the database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One object as the result page shows it: every value as SQLite writes it as
// text (the number "12.5"), a null value the empty text.
struct ResultPageObject
{
    QString objektnr;
    QString beskrivning;
    QString kundnrKop;
    QString pris;
    QString utropspris;
};

namespace ResultPageReads {

// The names of all auctions, the newest date first.
DbResult<QStringList> ReadAuctionNamesNewestFirst(const QSqlDatabase &db);

// The objects of `auction` in ascending object number, read as one value
// (ListRows.h).
DbResult<QList<ResultPageObject>> ReadResultPageObjects(const QSqlDatabase &db, const QString &auction);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace ResultPageReads
