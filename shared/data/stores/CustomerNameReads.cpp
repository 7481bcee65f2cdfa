#include "shared/data/stores/CustomerNameReads.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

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

QString readAsTextStatement()
{
    return QStringLiteral("SELECT CAST(kundnr AS TEXT), förnamn, efternamn FROM %1 ORDER BY kundnr ASC")
        .arg(QString::fromUtf8(Schema::kKund));
}

QString readOneStatement()
{
    return QStringLiteral("SELECT kundnr, förnamn, efternamn, adress, postnr, ort, telefonnr FROM %1 WHERE kundnr = ?")
        .arg(QString::fromUtf8(Schema::kKund));
}

QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

} // namespace

DbResult<QList<CustomerName>> ReadAll(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!ExecBound(query, readAllStatement(), {}))
        return query.lastError();
    QList<CustomerName> customers;
    while (query.next()) {
        CustomerName customer;
        customer.number = textOf(query.value(0));
        customer.firstName = textOf(query.value(1));
        customer.company = textOf(query.value(2));
        customer.surname = textOf(query.value(3));
        customers << customer;
    }
    if (query.lastError().isValid())
        return query.lastError();
    return customers;
}

DbResult<QList<CustomerName>> ReadNumbersAsText(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!ExecBound(query, readAsTextStatement(), {}))
        return query.lastError();
    QList<CustomerName> customers;
    while (query.next()) {
        CustomerName customer;
        customer.number = textOf(query.value(0));
        customer.firstName = textOf(query.value(1));
        customer.surname = textOf(query.value(2));
        customers << customer;
    }
    if (query.lastError().isValid())
        return query.lastError();
    return customers;
}

DbResult<std::optional<CustomerName>> Read(const QSqlDatabase &db, qint64 number)
{
    QSqlQuery query(db);
    if (!ExecBound(query, readOneStatement(), {number}))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return std::optional<CustomerName>();
    }
    CustomerName customer;
    customer.number = textOf(query.value(0));
    customer.firstName = textOf(query.value(1));
    customer.surname = textOf(query.value(2));
    customer.address = textOf(query.value(3));
    customer.postCode = textOf(query.value(4));
    customer.town = textOf(query.value(5));
    customer.phone = textOf(query.value(6));
    return std::optional<CustomerName>(customer);
}

QStringList Statements() { return {readAllStatement(), readAsTextStatement(), readOneStatement()}; }

} // namespace CustomerNameReads
