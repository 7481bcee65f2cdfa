#pragma once
// What taking payment writes and reads besides the receipt lines: the next
// receipt number, the paid marks, and the buyers of an auction who still have
// unpaid objects. Values are bound; a failure comes back as the database's
// error in the DbResult.

#include "shared/data/DbResult.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace RegistrationStore {

// The greatest `kvittonr` plus one, 1 for an empty table. Run it inside a
// DbWriteTransaction that also writes the number's rows.
DbResult<qint64> NextReceiptNumber(const QSqlDatabase &db);

// Marks the buyer's unpaid ('Nej') objects `numbers` of the auction paid
// ("Ja") at `now` ("yyyy-MM-dd HH:mm:ss"). `buyer` is `kundnr_köp` as
// stored. An object of another buyer, or one paid before, that shares a
// number with one of them is not touched.
DbResult<void> MarkObjectsPaid(const QSqlDatabase &db, const QString &auction, const QString &buyer,
                               const QList<double> &numbers, const QDateTime &now);

// The buyer numbers (`kundnr_köp` as stored) with objects marked 'Nej' in the
// auction, by their whole value. With `knownOnly` only buyers `kund` holds,
// one row per distinct stored text; otherwise one per whole number.
DbResult<QStringList> ReadUnpaidBuyers(const QSqlDatabase &db, const QString &auction, bool knownOnly);

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();

} // namespace RegistrationStore
