#include "shared/data/stores/CustomerRegisterReads.h"
#include "shared/data/SqlDialect.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>

namespace CustomerRegisterReads {
namespace {

using store_sql::table;

// The columns of the duplicate search, in DuplicateField order.
const char *const kDuplicateColumns[kDuplicateFields] = {"förnamn", "efternamn", "telefonnr", "adress",
                                                         "personnr"};

QString customers() { return table(Schema::kKund); }

QString existsStatement() { return "SELECT count(*) FROM " + customers() + " WHERE kundnr = ?"; }
// The maximum comes back as text so that no driver narrows it to 32 bits.
QString highestStatement()
{
    return "SELECT CAST(max(kundnr) AS TEXT) FROM " + customers() + " WHERE typeof(kundnr) = 'integer'";
}
QString candidatesStatement()
{
    QString sql = QStringLiteral("SELECT kundnr");
    for (const char *column : kDuplicateColumns)
        sql += QStringLiteral(", ") + QString::fromUtf8(column);
    return sql + " FROM " + customers() + " ORDER BY kundnr";
}
QString matchStatement(int field)
{
    return "SELECT kundnr FROM " + customers() + " WHERE " + QString::fromUtf8(kDuplicateColumns[field]) +
           " LIKE ? AND kundnr <> ?";
}

} // namespace

DbResult<bool> CustomerExists(const QSqlDatabase &db, qint64 number)
{
    DbResult<qint64> count = store_sql::readCount(db, existsStatement(), {number});
    if (!count)
        return count.error();
    return *count != 0;
}

DbResult<std::optional<qint64>> HighestCustomerNumber(const QSqlDatabase &db)
{
    DbResult<QVariant> value = store_sql::readValue(db, highestStatement(), {});
    if (!value)
        return value.error();
    if (value->isNull())
        return std::optional<qint64>();
    return std::optional<qint64>(value->toString().toLongLong());
}

DbResult<QList<DuplicateCandidate>> ReadDuplicateCandidates(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!ExecBound(query, candidatesStatement(), {}))
        return query.lastError();
    QList<DuplicateCandidate> rows;
    while (query.next()) {
        DuplicateCandidate row;
        row.number = query.value(0);
        for (int i = 0; i < kDuplicateFields; ++i)
            row.values[size_t(i)] = query.value(i + 1).toString();
        rows << row;
    }
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

DuplicateLookup::DuplicateLookup(const QSqlDatabase &db)
    : queries_{QSqlQuery(db), QSqlQuery(db), QSqlQuery(db), QSqlQuery(db), QSqlQuery(db)}
{
    for (int i = 0; i < kDuplicateFields && !failure_; ++i) {
        QSqlQuery &query = queries_[size_t(i)];
        query.setForwardOnly(true);
        if (!query.prepare(EngineStatement(matchStatement(i))))
            failure_ = query.lastError();
    }
}

DbResult<void> DuplicateLookup::prepared() const
{
    if (failure_)
        return *failure_;
    return {};
}

DbResult<QStringList> DuplicateLookup::others(DuplicateField field, const QString &value, const QVariant &number)
{
    if (failure_)
        return *failure_;
    QSqlQuery &query = queries_[size_t(field)];
    query.bindValue(0, u'%' + value + u'%');
    query.bindValue(1, EngineValue(number));
    if (!query.exec())
        return query.lastError();
    QStringList numbers;
    while (query.next())
        numbers << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    query.finish();
    return numbers;
}

QStringList Statements()
{
    QStringList statements{existsStatement(), highestStatement(), candidatesStatement()};
    for (int i = 0; i < kDuplicateFields; ++i)
        statements << matchStatement(i);
    return statements;
}

} // namespace CustomerRegisterReads
