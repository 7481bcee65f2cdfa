#pragma once
// The reads of the printed auction lists and the object labels: the objects
// of an auction (or of one seller in it), the customers to choose a seller
// from, and the objects of a number interval. Values are bound; a failure
// gives nullopt and the database's description in *error.

#include "shared/core/AuctionListLayout.h"

#include <QList>
#include <QString>

#include <optional>

// The objects of `auction` by object number, as the list prints them: the
// number in its shown form ("12,5"), description, price and buyer as stored
// (null as the empty text). With `seller`, only the objects whose
// `kundnr_sälj` is that text.
std::optional<QList<AuctionListObject>> ReadAuctionListObjects(const QString &auction,
                                                               const std::optional<QString> &seller,
                                                               QString *error = nullptr);

// One customer to choose as the seller: the number, and "number first last".
struct SellerChoice
{
    QString number;
    QString text;
};

// Every customer by number.
std::optional<QList<SellerChoice>> ReadSellerChoices(QString *error = nullptr);

// One object as its label shows it.
struct LabelObject
{
    QString number;      // shown form
    QString description; // as stored
    QString estimate;    // `utropspris` as stored; empty when none
};

// The objects of `auction` numbered from `low` to `high` (both included), by
// object number; the same object is listed once.
std::optional<QList<LabelObject>> ReadLabelObjects(const QString &auction, double low, double high,
                                                   QString *error = nullptr);
