#include "shared/data/stores/ResultPageReads.h"

#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

template <typename T>
std::optional<T> failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = dbErrorText(query.lastError());
    return std::nullopt;
}

} // namespace

std::optional<QStringList> ReadAuctionNamesNewestFirst(QString *error)
{
    QSqlQuery query(gblConnection());
    if (!ExecBound(query, QStringLiteral("SELECT namn FROM %1 ORDER BY datum DESC").arg(Schema::kAuktion), {}))
        return failed<QStringList>(query, error);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    if (query.lastError().isValid())
        return failed<QStringList>(query, error);
    return names;
}

std::optional<QList<ResultPageObject>> ReadResultPageObjects(const QString &auction, QString *error)
{
    QSqlQuery query(gblConnection());
    const QString sql = QStringLiteral("SELECT objektnr, beskrivning, kundnr_köp, pris, utropspris FROM %1 "
                                       "WHERE auktionsnamn = ? ORDER BY objektnr")
                            .arg(Schema::kObjekt);
    if (!ExecBound(query, sql, {auction}))
        return failed<QList<ResultPageObject>>(query, error);
    QList<ResultPageObject> rows;
    while (query.next())
        rows.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)});
    if (query.lastError().isValid())
        return failed<QList<ResultPageObject>>(query, error);
    return rows;
}
