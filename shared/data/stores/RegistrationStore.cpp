#include "shared/data/stores/RegistrationStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStoreSql.h"

#include <QSqlQuery>

using payment_sql::run;
using payment_sql::table;

bool NextReceiptNumber(qint64 *number, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query, "SELECT max(kvittonr) FROM " + table(Schema::kKvitto), {}, error))
        return false;
    if (!query.next()) {
        if (error)
            *error = dbErrorText(query.lastError());
        return false;
    }
    const QVariant greatest = query.value(0);
    *number = greatest.isNull() ? 1 : greatest.toLongLong() + 1;
    return true;
}

bool MarkObjectsPaid(const QString &auction, const QList<double> &numbers, const QDateTime &now, QString *error)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QSqlQuery query(gblConnection());
    for (double number : numbers)
        if (!run(query,
                 "UPDATE " + table(Schema::kObjekt) +
                     " SET betald = 'Ja', betald_datum = ? WHERE auktionsnamn = ? AND objektnr = ?",
                 {stamp, auction, number}, error))
            return false;
    return true;
}

bool ReadUnpaidBuyers(const QString &auction, bool knownOnly, QStringList *buyers, QString *error)
{
    QSqlQuery query(gblConnection());
    const QString sql =
        knownOnly
            ? "SELECT DISTINCT CAST(o.kundnr_köp AS INTEGER) AS k, o.kundnr_köp FROM " + table(Schema::kObjekt) +
                  " o JOIN " + table(Schema::kKund) +
                  " c ON c.kundnr = CAST(o.kundnr_köp AS INTEGER) WHERE o.betald = 'Nej' AND o.kundnr_köp <> '' "
                  "AND o.auktionsnamn = ? ORDER BY k"
            : "SELECT DISTINCT CAST(kundnr_köp AS INTEGER) AS k, CAST(kundnr_köp AS INTEGER) FROM " +
                  table(Schema::kObjekt) +
                  " WHERE kundnr_köp <> '' AND betald = 'Nej' AND auktionsnamn = ? ORDER BY k";
    if (!run(query, sql, {auction}, error))
        return false;
    buyers->clear();
    while (query.next())
        *buyers << query.value(1).toString();
    if (query.lastError().isValid()) {
        if (error)
            *error = dbErrorText(query.lastError());
        return false;
    }
    return true;
}
