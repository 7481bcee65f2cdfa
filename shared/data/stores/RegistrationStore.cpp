/*
 * Supports taking payment: the next receipt number, batched paid marks on `objekt` rows, and the
 * buyers of an auction who still have unpaid objects. Every statement binds its values and returns
 * the query's last error on failure. Statements() lists each SQL text once; WriteLockStatements()
 * lists only those that write or take the number.
 */
#include "shared/data/stores/RegistrationStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace RegistrationStore {

using store_sql::kRowsPerStatement;
using store_sql::readRows;
using store_sql::repeated;
using store_sql::table;

namespace {

QString greatestStatement()
{
    // On an empty table max() yields NULL, which NextReceiptNumber turns into 1.
    return "SELECT max(kvittonr) FROM " + table(Schema::kKvitto);
}

// The paid marks of `objects` objects in one statement.
QString paidStatement(qsizetype objects)
{
    // Values bind in order: stamp, auction, buyer, then one per object number. The betald = 'Nej'
    // test leaves an object that is already paid as it is.
    return "UPDATE " + table(Schema::kObjekt) +
        " SET betald = 'Ja', betald_datum = ? WHERE auktionsnamn = ? AND kundnr_köp = ? AND objektnr IN (" +
        repeated(QStringLiteral("?"), objects) + ") AND betald = 'Nej'";
}

QString unpaidBuyersStatement(bool knownOnly)
{
    // With knownOnly, the second column is the stored text, so "12" and "012" come back as two
    // rows. Otherwise both columns are the integer cast, so they collapse into one row. Both forms
    // are ordered by the integer value.
    return knownOnly ? "SELECT DISTINCT CAST(o.kundnr_köp AS INTEGER) AS k, o.kundnr_köp FROM " +
            table(Schema::kObjekt) + " o JOIN " + table(Schema::kKund) +
            " c ON c.kundnr = CAST(o.kundnr_köp AS INTEGER) WHERE o.betald = 'Nej' AND o.kundnr_köp <> '' "
            "AND o.auktionsnamn = ? ORDER BY k"
                     : "SELECT DISTINCT CAST(kundnr_köp AS INTEGER) AS k, CAST(kundnr_köp AS INTEGER) FROM " +
            table(Schema::kObjekt) + " WHERE kundnr_köp <> '' AND betald = 'Nej' AND auktionsnamn = ? ORDER BY k";
}

} // namespace

DbResult<qint64> NextReceiptNumber(const QSqlDatabase &db)
{
    Statement query(db);
    // A failed run, or a result with no row, returns the last error.
    if (!query.run(greatestStatement()) || !query.next())
        return query.lastError();
    const QVariant greatest = query.value(0);
    // A greatest number of 41 gives 42.
    return greatest.isNull() ? qint64(1) : greatest.toLongLong() + 1;
}

DbResult<void> MarkObjectsPaid(const QSqlDatabase &db, const QString &auction, const QString &buyer,
                               const QList<double> &numbers, const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Statement query(db);
    // Object numbers go in batches of at most kRowsPerStatement placeholders in the IN list; an
    // empty list runs nothing and succeeds.
    for (qsizetype first = 0; first < numbers.size(); first += kRowsPerStatement) {
        const qsizetype objects = std::min(kRowsPerStatement, numbers.size() - first);
        QVariantList values{stamp, auction, buyer};
        for (double number : numbers.mid(first, objects))
            values << number;
        if (!query.run(paidStatement(objects), values))
            return query.lastError();
    }
    return {};
}

DbResult<QStringList> ReadUnpaidBuyers(const QSqlDatabase &db, const QString &auction, bool knownOnly)
{
    // Only column 1 is returned; column 0 exists only for DISTINCT and ORDER BY.
    return readRows(db, unpaidBuyersStatement(knownOnly), {auction},
                    [](const QSqlQuery &query) { return query.value(1).toString(); });
}

QStringList Statements()
{
    return {greatestStatement(), paidStatement(1), paidStatement(kRowsPerStatement), unpaidBuyersStatement(true),
            unpaidBuyersStatement(false)};
}

QStringList WriteLockStatements()
{
    // Both unpaid-buyer reads are left out because they only read.
    return {greatestStatement(), paidStatement(1), paidStatement(kRowsPerStatement)};
}

} // namespace RegistrationStore
