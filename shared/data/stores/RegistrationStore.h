#pragma once
// What taking payment writes and reads besides the receipt lines: the next
// receipt number, the paid marks, and the buyers of an auction who still have
// unpaid objects. Values are bound; each returns false with the database's
// description in *error.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// The greatest `kvittonr` plus one, 1 for an empty table. Run it inside a
// DbWriteTransaction that also writes the number's rows.
bool NextReceiptNumber(qint64 *number, QString *error);

// Marks the objects `numbers` of the auction paid ("Ja") at `now`
// ("yyyy-MM-dd HH:mm:ss"); no other object is touched.
bool MarkObjectsPaid(const QString &auction, const QList<double> &numbers, const QDateTime &now, QString *error);

// The buyer numbers (`kundnr_köp` as stored) with objects marked 'Nej' in the
// auction, by their whole value. With `knownOnly` only buyers `kund` holds,
// one row per distinct stored text; otherwise one per whole number.
bool ReadUnpaidBuyers(const QString &auction, bool knownOnly, QStringList *buyers, QString *error);
