/*
 * Reads the rows for the printed auction lists, the seller choice and the object labels. Each read
 * runs through store_sql::readRows with bound values and maps every row into its list struct.
 * numberText gives a numeric object number its shown form and leaves a stored text as it stands.
 * Statements() returns the four statement texts these reads run.
 */
#include "shared/data/stores/PrintedListReads.h"

#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PrintedListReads {
namespace {

// An object number as printed: the shown form of a number; anything else a
// damaged row may hold, as it stands.
QString numberText(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // The type check matters because a text such as "7" also converts to a number. A stored 12.5
    // goes through ObjectNumberText, while a stored text "12.5" is returned unchanged.
    if (isNumber && value.typeId() != QMetaType::QString)
        return ObjectNumberText(number);
    return value.toString();
}

QString listStatement(bool oneSeller)
{
    // With oneSeller, the seller's mark follows the auction's, and the seller is compared as text
    // with kundnr_sälj.
    return QStringLiteral("SELECT objektnr, beskrivning, pris, kundnr_köp FROM %1 WHERE auktionsnamn = ?%2 "
                          "ORDER BY objektnr, rowid")
        .arg(QString::fromUtf8(Schema::kObjekt), oneSeller ? QStringLiteral(" AND kundnr_sälj = ?") : QString());
}

QString sellersStatement()
{
    return QStringLiteral("SELECT kundnr, förnamn, efternamn FROM %1 ORDER BY kundnr").arg(Schema::kKund);
}

// Each label once; of two labels with one number, the object stored first
// comes first.
QString labelsStatement()
{
    // GROUP BY folds identical rows into one, and min(rowid) orders each group by its first stored
    // row. The marks bind low, high, then the auction.
    return QStringLiteral("SELECT objektnr, beskrivning, utropspris FROM %1 "
                          "WHERE objektnr >= ? AND objektnr <= ? AND auktionsnamn = ? "
                          "GROUP BY objektnr, beskrivning, utropspris ORDER BY objektnr, min(rowid)")
        .arg(Schema::kObjekt);
}

using store_sql::readRows;

} // namespace

DbResult<QList<AuctionListObject>> ReadAuctionListObjects(const QSqlDatabase &db, const QString &auction,
                                                          const std::optional<QString> &seller)
{
    QVariantList values{auction};
    if (seller)
        values << *seller;
    return readRows(db, listStatement(seller.has_value()), values, [](const QSqlQuery &q) {
        return AuctionListObject{numberText(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString()};
    });
}

DbResult<QList<SellerChoice>> ReadSellerChoices(const QSqlDatabase &db)
{
    return readRows(db, sellersStatement(), {}, [](const QSqlQuery &q) {
        const QString number = q.value(0).toString();
        // Single spaces join the parts: 17, Anna and Berg give "17 Anna Berg", and a missing name
        // leaves an extra space.
        return SellerChoice{number, number + u' ' + q.value(1).toString() + u' ' + q.value(2).toString()};
    });
}

DbResult<QList<LabelObject>> ReadLabelObjects(const QSqlDatabase &db, const QString &auction, double low, double high)
{
    // The values follow the order of the marks: low, high, auction.
    return readRows(db, labelsStatement(), {low, high, auction}, [](const QSqlQuery &q) {
        return LabelObject{numberText(q.value(0)), q.value(1).toString(), q.value(2).toString()};
    });
}

QStringList Statements()
{
    return {listStatement(false), listStatement(true), sellersStatement(), labelsStatement()};
}

} // namespace PrintedListReads
