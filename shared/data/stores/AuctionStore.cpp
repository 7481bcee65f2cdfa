#include "shared/data/stores/AuctionStore.h"

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QVariant>

namespace AuctionStore {
namespace {

using store_sql::table;

QString auctions() { return table(Schema::kAuktion); }

QString webStatement() { return "SELECT publish_on_www, finish, anbuds_txt FROM " + auctions() + " WHERE namn = ?"; }
QString settingsStatement()
{
    return "UPDATE " + auctions() +
           " SET publish_on_www = ?, finish = ?, anbuds_txt = ?, moms = ?, kopareavgift = ?,"
           " slagavgift = ? WHERE namn = ?";
}
QString insertStatement()
{
    return "INSERT INTO " + auctions() +
           " (namn, datum, momsPåAv, kopareavgift, moms, slagavgift, publish_on_www) "
           "SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM " +
           auctions() + " WHERE upper(namn) = upper(?))";
}

// The tables that lose the auction's rows, in the order they are emptied.
struct AuctionRows {
    const char *table;
    const char *nameColumn;
};
constexpr AuctionRows kDeletedRows[] = {
    {Schema::kObjekt, "auktionsnamn"},      {Schema::kAnbud, "auktionsnamn"},
    {Schema::kTelefonBud, "auktionsnamn"},  {Schema::kKostnader, "auktionsnamn"},
    {Schema::kAuktion, "namn"},             {Schema::kInkomster, "auktionsnamn"},
    {Schema::kUtgifter, "auktionsnamn"},
};

QString deleteStatement(const AuctionRows &rows)
{
    return "DELETE FROM " + table(rows.table) + " WHERE " + QString::fromUtf8(rows.nameColumn) + " = ?";
}

} // namespace

DbResult<std::optional<AuctionWebSettings>> ReadWebSettings(const QSqlDatabase &db, const QString &auction)
{
    Statement query(db);
    if (!query.run(webStatement(), {BoundText(auction)}))
        return query.lastError();
    if (query.next())
        return std::optional<AuctionWebSettings>(AuctionWebSettings{
            query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<AuctionWebSettings>();
}

DbResult<bool> UpdateSettings(const QSqlDatabase &db, const QString &auction, const AuctionSettingsRow &row)
{
    Statement query(db);
    if (!query.run(settingsStatement(),
                   {BoundText(row.publishOnWww), BoundText(row.finish), BoundText(row.bidText),
                    BoundText(row.vatPercent), BoundText(row.buyerFeePercent), BoundText(row.hammerFee),
                    BoundText(auction)}))
        return query.lastError();
    return query.numRowsAffected() > 0;
}

DbResult<bool> InsertAuction(const QSqlDatabase &db, const NewAuctionRow &row)
{
    Statement query(db);
    if (!query.run(insertStatement(),
                   {BoundText(row.name), BoundText(row.date), BoundText(row.vatFree), BoundText(row.buyerFeePercent),
                    BoundText(row.vatPercent), BoundText(row.hammerFee), BoundText(row.publishOnWww),
                    BoundText(row.name)})) {
        // The server's key on the name refused what the test let through.
        if (query.dialect().isUniqueKeyRefusal(query.lastError()))
            return false;
        return query.lastError();
    }
    return query.numRowsAffected() != 0;
}

DbResult<void> DeleteAuction(const QSqlDatabase &db, const QString &name)
{
    // Not committed: leaving the scope rolls every deletion back.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    for (const AuctionRows &rows : kDeletedRows) {
        Statement query(db);
        if (!query.run(deleteStatement(rows), {name}))
            return query.lastError();
    }
    if (!transaction.commit())
        return transaction.lastError();
    return {};
}

QStringList Statements()
{
    QStringList statements{webStatement(), settingsStatement(), insertStatement()};
    for (const AuctionRows &rows : kDeletedRows)
        statements << deleteStatement(rows);
    return statements;
}

} // namespace AuctionStore
