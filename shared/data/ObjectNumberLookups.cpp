/*
 * Asks the shared connection for an auction's largest object number and for how many objects carry
 * a given number. Each prepares a one-row aggregate with the auction bound, executes it and reads
 * its row, copying the driver's error text into *error when any step fails.
 */
#include "shared/data/ObjectNumberLookups.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
std::optional<double> failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return std::nullopt;
}
} // namespace

std::optional<double> LargestObjectNumber(const QString &auction, bool *ok, QString *error)
{
    if (ok)
        *ok = false;
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT max(objektnr) FROM %1 WHERE auktionsnamn = ?").arg(Schema::kObjekt)))
        return failed(query, error);
    query.addBindValue(auction);
    // An aggregate with no GROUP BY returns one row even when nothing matches, so a missing row is
    // a failure.
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    if (ok)
        *ok = true;
    const QVariant value = query.value(0);
    // An auction with no objects gives a NULL max: the query succeeded, so *ok stays true.
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

qint64 CountObjectsWithNumber(const QString &auction, double number, QString *error)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE auktionsnamn = ? AND objektnr = ?").arg(Schema::kObjekt))) {
        failed(query, error);
        return -1;
    }
    query.addBindValue(auction);
    query.addBindValue(number);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}
