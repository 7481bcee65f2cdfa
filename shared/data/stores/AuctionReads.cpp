/*
 * Builds the four reads of the auction table from one shared list of column names and runs them
 * through Statement, with every value bound. A listed row is turned into an AuctionRow by column
 * position, so the column list and the struct's field order must stay in step. Statements()
 * returns the same texts the reads run.
 */
#include "shared/data/stores/AuctionReads.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace AuctionReads {
namespace {

using store_sql::table;

// The one place where the listed columns are spelled, in the order of
// AuctionRow.
const char *const kColumns[] = {"namn",   "datum",      "momsPåAv",     "publish_on_www",
                                "finish", "slagavgift", "kopareavgift", "moms"};
// Eight columns; rowOf's array and its eight positional indices depend on this count, so a new
// column also means a new AuctionRow field and a longer brace list in rowOf.
constexpr int kColumnCount = int(std::size(kColumns));

// For example "namn, datum, momsPåAv, ...", with the names decoded as UTF-8 because momsPåAv holds
// a letter outside ASCII.
QString columns()
{
    QStringList names;
    for (const char *name : kColumns)
        names << QString::fromUtf8(name);
    return names.join(QStringLiteral(", "));
}

QString auctions() { return table(Schema::kAuktion); }

// rowid orders auctions that share a date, so the list comes back in the same order on every read.
QString listStatement() { return "SELECT " + columns() + " FROM " + auctions() + " ORDER BY datum DESC, rowid"; }
QString rowStatement() { return "SELECT " + columns() + " FROM " + auctions() + " WHERE namn = ?"; }
QString dateStatement() { return "SELECT datum FROM " + auctions() + " WHERE namn = ?"; }
QString namedStatement() { return "SELECT count(*) FROM " + auctions() + " WHERE upper(namn) = upper(?)"; }

// Reads by position: index i is the i-th name in kColumns. A null column becomes a null QString.
AuctionRow rowOf(const QSqlQuery &query)
{
    QString texts[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i)
        texts[i] = query.value(i).toString();
    return AuctionRow{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]};
}

} // namespace

// next() returns false both at the end and on a failure, so the error is checked once the loop
// stops.
DbResult<QList<AuctionRow>> ReadAuctions(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(listStatement()))
        return query.lastError();
    QList<AuctionRow> rows;
    while (query.next())
        rows << rowOf(query.query());
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

// Only the first matching row is read; the comparison on namn is exact, letter case included.
DbResult<std::optional<AuctionRow>> ReadAuction(const QSqlDatabase &db, const QString &name)
{
    Statement query(db);
    if (!query.run(rowStatement(), {name}))
        return query.lastError();
    if (query.next())
        return std::optional<AuctionRow>(rowOf(query.query()));
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<AuctionRow>();
}

DbResult<std::optional<QString>> ReadAuctionDate(const QSqlDatabase &db, const QString &name)
{
    Statement query(db);
    if (!query.run(dateStatement(), {name}))
        return query.lastError();
    if (query.next())
        return std::optional<QString>(query.value(0).toString());
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<QString>();
}

// Hands the bound name to the shared count helper, which compares both sides after upper().
DbResult<qint64> CountAuctionsNamed(const QSqlDatabase &db, const QString &name)
{
    return store_sql::readCount(db, namedStatement(), {name});
}

// The four texts the reads above use; a read added without its text here is missing from
// AllStoreStatements.
QStringList Statements() { return {listStatement(), rowStatement(), dateStatement(), namedStatement()}; }

} // namespace AuctionReads
