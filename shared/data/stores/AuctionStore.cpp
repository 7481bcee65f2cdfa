/*
 * Reads and writes an auction's settings through kSettingsColumns, a table of column names paired
 * with AuctionSettingsRow members. It inserts an auction with a test for a taken name inside the
 * same statement, and deletes an auction with one DELETE per table in a transaction.
 * UpdateSettings hands the edit to WriteRowEdit, keyed on namn, and turns the stale fields it
 * reports back into texts. Statements() lists every text the store can run, for the statement
 * test.
 */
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

// The auction row's columns the settings window edits, with their fields.
const TextColumn<AuctionSettingsRow> kSettingsColumns[] = {
    {"publish_on_www", &AuctionSettingsRow::publishOnWww}, {"finish", &AuctionSettingsRow::finish},
    {"anbuds_txt", &AuctionSettingsRow::bidText},          {"moms", &AuctionSettingsRow::vatPercent},
    {"kopareavgift", &AuctionSettingsRow::buyerFeePercent}, {"slagavgift", &AuctionSettingsRow::hammerFee},
};

// The columns follow the order of kSettingsColumns, which ReadSettings depends on when it reads
// them by position.
QString settingsStatement()
{
    return "SELECT " + ColumnNames(kSettingsColumns).join(QStringLiteral(", ")) + " FROM " + auctions() +
           " WHERE namn = ?";
}
// Eight placeholders: the seven values in the column order, then the name again for the NOT EXISTS
// test. InsertAuction binds them in exactly this order.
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
// auktion is keyed by namn and every other table by auktionsnamn. A table added here is emptied by
// DeleteAuction and listed by Statements() with no other change.
constexpr AuctionRows kDeletedRows[] = {
    {Schema::kObjekt, "auktionsnamn"},      {Schema::kAnbud, "auktionsnamn"},
    {Schema::kTelefonBud, "auktionsnamn"},  {Schema::kKostnader, "auktionsnamn"},
    {Schema::kAuktion, "namn"},             {Schema::kInkomster, "auktionsnamn"},
    {Schema::kUtgifter, "auktionsnamn"},
};

// Only the table and column names are spliced into the text; the auction name itself is always
// bound.
QString deleteStatement(const AuctionRows &rows)
{
    return "DELETE FROM " + table(rows.table) + " WHERE " + QString::fromUtf8(rows.nameColumn) + " = ?";
}

} // namespace

// The lambda fills the members in the order of kSettingsColumns, which is the order of the SELECT
// list, so i follows the columns one by one.
DbResult<std::optional<AuctionSettingsRow>> ReadSettings(const QSqlDatabase &db, const QString &auction)
{
    return store_sql::readFirst(db, settingsStatement(), {BoundText(auction)}, [](const QSqlQuery &query) {
        AuctionSettingsRow row;
        int i = 0;
        for (const TextColumn<AuctionSettingsRow> &column : kSettingsColumns)
            row.*column.field = query.value(i++).toString();
        return row;
    });
}

// The row is found by its exact name. ShownRowEdits picks, column by column, what to write from
// the loaded, shown and written rows.
DbResult<SettingsSave> UpdateSettings(const QSqlDatabase &db, const QString &auction, const AuctionSettingsRow &loaded,
                                      const AuctionSettingsRow &shown, const AuctionSettingsRow &written)
{
    const DbResult<RowEditResult> result =
        WriteRowEdit(db, RowEdit{auctions(), {{QStringLiteral("namn"), BoundText(auction)}},
                                 ShownRowEdits(kSettingsColumns, loaded, shown, written), {}});
    // A database error from the edit is passed on unchanged; a Gone or Stale outcome comes back as
    // data in SettingsSave instead.
    if (!result)
        return result.error();
    return SettingsSave{result->outcome, StaleTexts(kSettingsColumns, result->stale)};
}

// Returns true when a row was added and false when the name is taken, whether the NOT EXISTS test
// or the server's unique key refused it.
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
    // No affected row means the NOT EXISTS test found an auction with the same name ignoring case.
    return query.numRowsAffected() != 0;
}

// The first table whose DELETE fails ends the loop, and its error is returned before commit.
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

// Builds the texts from the same helpers the functions use, so the list cannot drift from what
// actually runs; this gives one DELETE for each of the seven tables.
QStringList Statements()
{
    QStringList statements{settingsStatement(), insertStatement()};
    statements << RowEditStatements(auctions(), {QStringLiteral("namn")}, ColumnNames(kSettingsColumns), {});
    for (const AuctionRows &rows : kDeletedRows)
        statements << deleteStatement(rows);
    return statements;
}

} // namespace AuctionStore
