#include "shared/data/stores/DisplayObjectReads.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

bool Run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

} // namespace

bool CountAuctionObjects(const QSqlDatabase &db, const QString &auction, int &count, QString *error)
{
    QSqlQuery query(db);
    if (!Run(query, QStringLiteral("SELECT count(*) FROM objekt WHERE auktionsnamn = ?"), {auction}, error))
        return false;
    count = query.next() ? query.value(0).toInt() : 0;
    return true;
}

bool ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit, QList<DisplayObjectRow> &rows,
                       QString *error)
{
    rows.clear();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT objektnr, beskrivning, utropspris, droitdesuit, bevakningspris, start_price "
                            "FROM objekt WHERE auktionsnamn = ? AND pris = '0' AND typ = 'V' AND återköp = '0' "
                            "ORDER BY objektnr ASC LIMIT ?"),
             {auction, limit}, error))
        return false;
    while (query.next()) {
        DisplayObjectRow row;
        row.number = query.value(0).toDouble();
        row.description = query.value(1);
        row.estimate = query.value(2);
        row.droitDeSuite = query.value(3);
        row.reserve = query.value(4);
        row.startPrice = query.value(5);
        rows << row;
    }
    return true;
}

bool ReadPreviousObjectNumber(const QSqlDatabase &db, const QString &auction, double number,
                              std::optional<double> &previous, QString *error)
{
    previous.reset();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT objektnr FROM objekt WHERE auktionsnamn = ? AND objektnr < ? "
                            "ORDER BY objektnr DESC LIMIT 1"),
             {auction, number}, error))
        return false;
    if (query.next())
        previous = query.value(0).toDouble();
    return true;
}

bool ReadOrdinaryObject(const QSqlDatabase &db, const QString &auction, double number,
                        std::optional<DisplayObjectRow> &row, QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT objektnr, beskrivning, pris, bevakningspris, utropspris, droitdesuit, "
                            "start_price FROM objekt WHERE typ = 'V' AND auktionsnamn = ? AND objektnr = ?"),
             {auction, number}, error))
        return false;
    if (query.next()) {
        DisplayObjectRow found;
        found.number = query.value(0).toDouble();
        found.description = query.value(1);
        found.price = query.value(2);
        found.reserve = query.value(3);
        found.estimate = query.value(4);
        found.droitDeSuite = query.value(5);
        found.startPrice = query.value(6);
        row = found;
    }
    return true;
}

bool ReadResultsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit,
                     QList<DisplayObjectRow> &rows, QString *error)
{
    rows.clear();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT objektnr, kundnr_köp, beskrivning, pris, återköp FROM objekt "
                            "WHERE auktionsnamn = ? ORDER BY objektnr ASC LIMIT ? OFFSET ?"),
             {auction, limit, offset}, error))
        return false;
    while (query.next()) {
        DisplayObjectRow row;
        row.number = query.value(0).toDouble();
        row.buyer = query.value(1);
        row.description = query.value(2);
        row.price = query.value(3);
        row.boughtBack = query.value(4);
        rows << row;
    }
    return true;
}

bool ReadAuctionObjectNumbers(const QSqlDatabase &db, const QString &auction, QList<double> &numbers,
                              QString *error)
{
    numbers.clear();
    QSqlQuery query(db);
    if (!Run(query, QStringLiteral("SELECT objektnr FROM objekt WHERE auktionsnamn = ? ORDER BY objektnr ASC"),
             {auction}, error))
        return false;
    while (query.next())
        numbers << query.value(0).toDouble();
    return true;
}

bool ReadAnyObject(const QSqlDatabase &db, const QString &auction, double number,
                   std::optional<DisplayObjectRow> &row, QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT objektnr, beskrivning, start_price, utropspris, droitdesuit FROM objekt "
                            "WHERE auktionsnamn = ? AND objektnr = ?"),
             {auction, number}, error))
        return false;
    if (query.next()) {
        DisplayObjectRow found;
        found.number = query.value(0).toDouble();
        found.description = query.value(1);
        found.startPrice = query.value(2);
        found.estimate = query.value(3);
        found.droitDeSuite = query.value(4);
        row = found;
    }
    return true;
}

bool ReadTopAdvanceBids(const QSqlDatabase &db, const QString &auction, double number, int limit,
                        QList<QVariant> &bids, QString *error)
{
    bids.clear();
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT pris FROM anbud WHERE objektnummer = ? AND auktionsnamn = ? "
                            "ORDER BY CAST(pris AS INTEGER) DESC LIMIT ?"),
             {number, auction, limit}, error))
        return false;
    while (query.next())
        bids << query.value(0);
    return true;
}

bool CountPhoneBids(const QSqlDatabase &db, const QString &auction, double number, int &count, QString *error)
{
    QSqlQuery query(db);
    if (!Run(query,
             QStringLiteral("SELECT count(*) FROM telefon_bud WHERE objektnummer = ? AND auktionsnamn = ?"),
             {number, auction}, error))
        return false;
    count = query.next() ? query.value(0).toInt() : 0;
    return true;
}
