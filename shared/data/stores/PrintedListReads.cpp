#include "shared/data/stores/PrintedListReads.h"

#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

template <typename T>
std::optional<T> failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = dbErrorText(query.lastError());
    return std::nullopt;
}

// An object number as printed: the shown form of a number; anything else a
// damaged row may hold, as it stands.
QString numberText(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber && value.typeId() != QMetaType::QString)
        return ObjectNumberText(number);
    return value.toString();
}

// Runs the statement and hands each row to `take`.
template <typename Row, typename Take>
std::optional<QList<Row>> readRows(const QString &sql, const QVariantList &values, QString *error, Take take)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!ExecBound(query, sql, values))
        return failed<QList<Row>>(query, error);
    QList<Row> rows;
    while (query.next())
        rows.append(take(query));
    if (query.lastError().isValid())
        return failed<QList<Row>>(query, error);
    return rows;
}

} // namespace

std::optional<QList<AuctionListObject>> ReadAuctionListObjects(const QString &auction,
                                                               const std::optional<QString> &seller, QString *error)
{
    QString sql = QStringLiteral("SELECT objektnr, beskrivning, pris, kundnr_köp FROM %1 WHERE auktionsnamn = ?")
                      .arg(Schema::kObjekt);
    QVariantList values{auction};
    if (seller) {
        sql += QStringLiteral(" AND kundnr_sälj = ?");
        values << *seller;
    }
    sql += QStringLiteral(" ORDER BY objektnr");
    return readRows<AuctionListObject>(sql, values, error, [](const QSqlQuery &q) {
        return AuctionListObject{numberText(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString()};
    });
}

std::optional<QList<SellerChoice>> ReadSellerChoices(QString *error)
{
    const QString sql = QStringLiteral("SELECT kundnr, förnamn, efternamn FROM %1 ORDER BY kundnr").arg(Schema::kKund);
    return readRows<SellerChoice>(sql, {}, error, [](const QSqlQuery &q) {
        const QString number = q.value(0).toString();
        return SellerChoice{number, number + u' ' + q.value(1).toString() + u' ' + q.value(2).toString()};
    });
}

std::optional<QList<LabelObject>> ReadLabelObjects(const QString &auction, double low, double high, QString *error)
{
    const QString sql = QStringLiteral("SELECT DISTINCT objektnr, beskrivning, utropspris FROM %1 "
                                       "WHERE objektnr >= ? AND objektnr <= ? AND auktionsnamn = ? ORDER BY objektnr")
                            .arg(Schema::kObjekt);
    return readRows<LabelObject>(sql, {low, high, auction}, error, [](const QSqlQuery &q) {
        return LabelObject{numberText(q.value(0)), q.value(1).toString(), q.value(2).toString()};
    });
}
