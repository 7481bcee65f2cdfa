/*
 * Reads customers from the customer table in three shapes. Each shape is a fixed SQL text run
 * through store_sql's readRows or readFirst, with a lambda that copies columns by position into a
 * CustomerName. Fields a read does not select keep their default empty value.
 */
#include "shared/data/stores/CustomerNameReads.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace CustomerNameReads {
namespace {

QString readAllStatement()
{
    return QStringLiteral("SELECT kundnr, förnamn, företagsnamn, efternamn FROM %1 ORDER BY kundnr ASC")
        .arg(QString::fromUtf8(Schema::kKund));
}

// The number's text named apart from the column, so that the order is the
// numbers' on the server too (see CustomerRecordStore's neighbours).
QString readAsTextStatement()
{
    // Sorting uses the `kundnr` column rather than the text alias, so 9 still comes before 10;
    // sorting the text would put "10" before "9".
    return QStringLiteral("SELECT CAST(kundnr AS TEXT) AS nummer, förnamn, efternamn FROM %1 ORDER BY kundnr ASC")
        .arg(QString::fromUtf8(Schema::kKund));
}

QString readOneStatement()
{
    return QStringLiteral("SELECT kundnr, förnamn, efternamn, adress, postnr, ort, telefonnr FROM %1 WHERE kundnr = ?")
        .arg(QString::fromUtf8(Schema::kKund));
}

using store_sql::readFirst;
using store_sql::readRows;
using store_sql::textOf;

} // namespace

DbResult<QList<CustomerName>> ReadAll(const QSqlDatabase &db)
{
    // The positions follow the SELECT list, so the company is at 2 and the surname at 3 here,
    // unlike the other two reads.
    return readRows(db, readAllStatement(), {}, [](const QSqlQuery &query) {
        CustomerName customer;
        customer.number = textOf(query.value(0));
        customer.firstName = textOf(query.value(1));
        customer.company = textOf(query.value(2));
        customer.surname = textOf(query.value(3));
        return customer;
    });
}

DbResult<QList<CustomerName>> ReadNumbersAsText(const QSqlDatabase &db)
{
    return readRows(db, readAsTextStatement(), {}, [](const QSqlQuery &query) {
        CustomerName customer;
        customer.number = textOf(query.value(0));
        customer.firstName = textOf(query.value(1));
        customer.surname = textOf(query.value(2));
        return customer;
    });
}

DbResult<std::optional<CustomerName>> Read(const QSqlDatabase &db, qint64 number)
{
    // Only the first matching row is mapped; when there is no row the result is nullopt rather
    // than an error.
    return readFirst(db, readOneStatement(), {number}, [](const QSqlQuery &query) {
        CustomerName customer;
        customer.number = textOf(query.value(0));
        customer.firstName = textOf(query.value(1));
        customer.surname = textOf(query.value(2));
        customer.address = textOf(query.value(3));
        customer.postCode = textOf(query.value(4));
        customer.town = textOf(query.value(5));
        customer.phone = textOf(query.value(6));
        return customer;
    });
}

QStringList Statements() { return {readAllStatement(), readAsTextStatement(), readOneStatement()}; }

} // namespace CustomerNameReads
