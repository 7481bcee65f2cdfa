#pragma once
// What one customer has done at the auctions: the objects he bought, the
// objects he delivered for sale and his advance bids, for one auction or for
// all. Read only; every value is bound. A failure comes back as the
// database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// One object of `objekt` as the activity list shows it. Texts are as stored,
// null read as the empty text; the number in its shown form ("12,5").
struct ActivityObject
{
    QString number;
    QString description;
    QString price;
    QString paid;       // `betald`
    QString auction;
    QString buyer;      // `kundnr_köp`
    QString boughtBack; // `återköp`
};

// One bid of `anbud`; `reference` is the linked object's number in its shown
// form for an alternative bid, nullopt for a plain one.
struct ActivityBid
{
    QString number;
    std::optional<QString> reference;
    QString price;
    QString auction;
};

namespace CustomerActivityReads {

// `customer` is the customer number's text as the columns store it ("7");
// an empty `auction` means every auction. Rows in the order the database
// gives them.
DbResult<QList<ActivityObject>> BoughtObjects(const QSqlDatabase &db, const QString &customer,
                                              const QString &auction);
DbResult<QList<ActivityObject>> DeliveredObjects(const QSqlDatabase &db, const QString &customer,
                                                 const QString &auction);
DbResult<QList<ActivityBid>> Bids(const QSqlDatabase &db, const QString &customer, const QString &auction);

QStringList Statements();

} // namespace CustomerActivityReads
