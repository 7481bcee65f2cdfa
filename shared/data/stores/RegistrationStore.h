#pragma once
// What taking payment writes and reads besides the receipt lines: the
// write-lock transaction, the next receipt number, the paid marks, and the
// buyers of an auction who still have unpaid objects. Values are bound;
// each returns false with the database's description in *error.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// A transaction that takes the database's write lock at its start (BEGIN
// IMMEDIATE), so that "the greatest plus one" is read and written with no
// other workstation in between; it waits for another's write in the
// ordinary busy wait. Rolls back unless committed.
//
// The shared transaction guards are to gain the same as DbWriteTransaction;
// once they have, this class goes and its users name that one instead.
class WriteLockTransaction
{
public:
    explicit WriteLockTransaction(QSqlDatabase db);
    WriteLockTransaction();
    ~WriteLockTransaction();
    WriteLockTransaction(const WriteLockTransaction &) = delete;
    WriteLockTransaction &operator=(const WriteLockTransaction &) = delete;

    bool isActive() const { return active_; }
    bool commit();
    void rollback();
    QSqlError lastError() const { return error_; }

private:
    bool run(const QString &statement);
    QSqlDatabase db_;
    QSqlError error_;
    bool active_ = false;
};

// The greatest `kvittonr` plus one, 1 for an empty table. Run it inside a
// WriteLockTransaction that also writes the number's rows.
bool NextReceiptNumber(qint64 *number, QString *error);

// Marks the objects `numbers` of the auction paid ("Ja") at `now`
// ("yyyy-MM-dd HH:mm:ss"); no other object is touched.
bool MarkObjectsPaid(const QString &auction, const QList<double> &numbers, const QDateTime &now, QString *error);

// The buyer numbers (`kundnr_köp` as stored) with objects marked 'Nej' in the
// auction, by their whole value. With `knownOnly` only buyers `kund` holds,
// one row per distinct stored text; otherwise one per whole number.
bool ReadUnpaidBuyers(const QString &auction, bool knownOnly, QStringList *buyers, QString *error);
