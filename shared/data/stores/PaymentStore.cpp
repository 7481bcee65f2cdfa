#include "shared/data/stores/PaymentStore.h"

#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStoreSql.h"

#include <QSqlError>
#include <QSqlQuery>

using payment_sql::run;
using payment_sql::table;

namespace {

QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

} // namespace

bool ReadCustomerAddress(qint64 kundnr, std::optional<CustomerAddress> *out, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT företagsnamn, förnamn, efternamn, adress, postnr, ort, telefonnr, mobilnr, attension, LAND "
             "FROM " +
                 table(Schema::kKund) + " WHERE kundnr = ?",
             {kundnr}, error))
        return false;
    out->reset();
    if (query.next()) {
        CustomerAddress a;
        a.företagsnamn = textOf(query.value(0));
        a.förnamn = textOf(query.value(1));
        a.efternamn = textOf(query.value(2));
        a.adress = textOf(query.value(3));
        a.postnr = textOf(query.value(4));
        a.ort = textOf(query.value(5));
        a.telefonnr = textOf(query.value(6));
        a.mobilnr = textOf(query.value(7));
        a.attension = textOf(query.value(8));
        a.land = textOf(query.value(9));
        *out = a;
    }
    return true;
}

bool ReadInvoiceDate(qint64 kundnr, const QString &auction, QString *date, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT FAKTURA_DATUM FROM " + table(Schema::kKostnader) + " WHERE KUNDNR = ? AND AUKTIONSNAMN = ?",
             {kundnr, auction}, error))
        return false;
    date->clear();
    if (query.next())
        *date = textOf(query.value(0));
    return true;
}

namespace {
bool ReadObjectRows(QSqlQuery &query, QList<BuyerObjectRow> *rows, QString *error);
}

bool ReadBuyerObjects(const QString &auction, qint64 buyer, BuyerObjects which, QList<BuyerObjectRow> *rows,
                      QString *error)
{
    QString paid;
    if (which == BuyerObjects::MarkedNej)
        paid = QStringLiteral(" AND betald = 'Nej'");
    else if (which == BuyerObjects::NotPaid)
        paid = QStringLiteral(" AND betald <> 'Ja'");
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, droitdesuit FROM " +
                 table(Schema::kObjekt) + " WHERE auktionsnamn = ? AND kundnr_köp = ?" + paid +
                 " ORDER BY objektnr",
             {auction, QString::number(buyer)}, error))
        return false;
    return ReadObjectRows(query, rows, error);
}

namespace {

bool ReadObjectRows(QSqlQuery &query, QList<BuyerObjectRow> *rows, QString *error)
{
    rows->clear();
    while (query.next()) {
        BuyerObjectRow r;
        r.objektnr = query.value(0).toDouble();
        r.beskrivning = textOf(query.value(1));
        r.kundnrKöp = textOf(query.value(2));
        r.kundnrSälj = textOf(query.value(3));
        r.pris = textOf(query.value(4));
        r.betald = textOf(query.value(5));
        r.droitdesuit = textOf(query.value(6));
        rows->append(r);
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = dbErrorText(query.lastError());
        return false;
    }
    return true;
}

} // namespace

bool ReadUnpaidObject(const QString &auction, double number, QList<BuyerObjectRow> *rows, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, droitdesuit FROM " +
                 table(Schema::kObjekt) + " WHERE auktionsnamn = ? AND betald <> 'Ja' AND objektnr = ?",
             {auction, number}, error))
        return false;
    return ReadObjectRows(query, rows, error);
}

bool ReadAuctionObject(const QString &auction, double number, QList<BuyerObjectRow> *rows, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, droitdesuit FROM " +
                 table(Schema::kObjekt) + " WHERE auktionsnamn = ? AND objektnr = ?",
             {auction, number}, error))
        return false;
    return ReadObjectRows(query, rows, error);
}

bool ReadCustomerCardRow(qint64 kundnr, std::optional<QStringList> *out, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT attension, företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, telefonnr, "
             "mobilnr, telearb, faxnr, epost, kundtyp, ovrigt FROM " +
                 table(Schema::kKund) + " WHERE kundnr = ?",
             {kundnr}, error))
        return false;
    out->reset();
    if (query.next()) {
        QStringList values;
        for (int i = 0; i < 15; ++i)
            values << textOf(query.value(i));
        *out = values;
    }
    return true;
}

bool ReadOtherPaymentKinds(QStringList *kinds, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT DISTINCT TYP FROM " + table(Schema::kInkomster) +
                 " WHERE TYP NOT IN ('Kontant', 'Faktura', 'Check', 'Kort', 'Konto') AND trim(TYP) <> ''",
             {}, error))
        return false;
    kinds->clear();
    while (query.next())
        kinds->append(query.value(0).toString());
    return true;
}

bool ReadCashDeskNames(const QString &auction, QStringList *desks, QString *error)
{
    QSqlQuery query(gblConnection());
    if (!run(query,
             "SELECT DISTINCT kassa FROM " + table(Schema::kObjekt) + " WHERE kassa <> '' AND auktionsnamn = ?",
             {auction}, error))
        return false;
    desks->clear();
    while (query.next())
        desks->append(query.value(0).toString());
    return true;
}

bool ReadCashDeskObjects(const QString &auction, const std::optional<QString> &desk, QList<CashDeskRow> *rows,
                         QString *error)
{
    QString sql = "SELECT kassa, objektnr, beskrivning, droitdesuit, pris, kassa_tot_summa FROM " +
                  table(Schema::kObjekt) + " WHERE auktionsnamn = ?";
    QVariantList values{auction};
    if (desk) {
        sql += QStringLiteral(" AND kassa = ?");
        values << *desk;
    }
    QSqlQuery query(gblConnection());
    if (!run(query, sql, values, error))
        return false;
    rows->clear();
    while (query.next()) {
        CashDeskRow r;
        r.kassa = query.value(0);
        r.objektnr = query.value(1).toDouble();
        r.beskrivning = query.value(2);
        r.droitdesuit = query.value(3);
        r.pris = query.value(4);
        r.kassaTotSumma = query.value(5);
        rows->append(r);
    }
    return true;
}
