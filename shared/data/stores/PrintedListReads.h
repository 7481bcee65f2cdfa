#pragma once
// The reads of the printed auction lists and the object labels: the objects
// of an auction (or of one seller in it), the customers to choose a seller
// from, and the objects of a number interval. Values are bound; a failure
// comes back as the database's error in the DbResult.

#include "shared/core/AuctionListLayout.h"
#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// One customer to choose as the seller: the number, and "number first last".
struct SellerChoice
{
    QString number;
    QString text;
};

// One object as its label shows it.
struct LabelObject
{
    QString number;      // shown form
    QString description; // as stored
    QString estimate;    // `utropspris` as stored; empty when none
};

namespace PrintedListReads {

// The objects of `auction` by object number, as the list prints them: the
// number in its shown form ("12,5"), description, price and buyer as stored
// (null as the empty text). With `seller`, only the objects whose
// `kundnr_sälj` is that text.
DbResult<QList<AuctionListObject>> ReadAuctionListObjects(const QSqlDatabase &db, const QString &auction,
                                                          const std::optional<QString> &seller);

// Every customer by number.
DbResult<QList<SellerChoice>> ReadSellerChoices(const QSqlDatabase &db);

// The objects of `auction` numbered from `low` to `high` (both included), by
// object number; the same object is listed once.
DbResult<QList<LabelObject>> ReadLabelObjects(const QSqlDatabase &db, const QString &auction, double low, double high);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace PrintedListReads
