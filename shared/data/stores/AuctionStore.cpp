#include "shared/data/stores/AuctionStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString auctionTable() { return '"' + QString::fromUtf8(Schema::kAuktion) + '"'; }

// An empty text is stored as the empty text, never as null.
QVariant text(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

bool fail(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

bool ReadAuctionWebSettings(const QSqlDatabase &db, const QString &auction, std::optional<AuctionWebSettings> &row,
                            QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!ExecBound(query,
                   "SELECT PUBLISH_ON_WWW, FINISH, ANBUDS_TXT FROM " + auctionTable() + " WHERE namn = ?",
                   {text(auction)}))
        return fail(query, error);
    if (!query.next())
        return true;
    row = AuctionWebSettings{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    return true;
}

bool UpdateAuctionSettings(const QSqlDatabase &db, const QString &auction, const AuctionSettingsRow &row,
                           bool *changed, QString *error)
{
    QSqlQuery query(db);
    if (!ExecBound(query,
                   "UPDATE " + auctionTable() +
                       " SET PUBLISH_ON_WWW = ?, FINISH = ?, ANBUDS_TXT = ?, moms = ?, kopareavgift = ?,"
                       " slagavgift = ? WHERE namn = ?",
                   {text(row.publishOnWww), text(row.finish), text(row.bidText), text(row.vatPercent),
                    text(row.buyerFeePercent), text(row.hammerFee), text(auction)}))
        return fail(query, error);
    if (changed)
        *changed = query.numRowsAffected() > 0;
    return true;
}
