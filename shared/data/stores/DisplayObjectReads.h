#pragma once
// The reads of the bids on an object that the auction-room screens make
// while they follow a running auction (the objects themselves they read
// through ObjectStore). They only read; every value is bound. A failure
// comes back as the database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DisplayObjectReads {

// The `limit` highest advance bids (`pris` of `anbud`) on an object, highest
// whole-number value first.
DbResult<QList<QVariant>> ReadTopAdvanceBids(const QSqlDatabase &db, const QString &auction, double number, int limit);

// How many telephone bids are booked on an object.
DbResult<int> CountPhoneBids(const QSqlDatabase &db, const QString &auction, double number);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace DisplayObjectReads
