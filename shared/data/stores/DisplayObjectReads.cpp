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
             QStringLiteral("SELECT objektnr, beskrivning, utropspris, droitdesuit FROM objekt "
                            "WHERE auktionsnamn = ? AND pris = '0' AND typ = 'V' AND återköp = '0' "
                            "ORDER BY objektnr ASC LIMIT ?"),
             {auction, limit}, error))
        return false;
    while (query.next()) {
        DisplayObjectRow row;
        row.number = query.value(0).toDouble();
        row.description = query.value(1);
        row.estimate = query.value(2);
        row.droitDeSuite = query.value(3);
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
             QStringLiteral("SELECT objektnr, beskrivning, pris FROM objekt "
                            "WHERE typ = 'V' AND auktionsnamn = ? AND objektnr = ?"),
             {auction, number}, error))
        return false;
    if (query.next()) {
        DisplayObjectRow found;
        found.number = query.value(0).toDouble();
        found.description = query.value(1);
        found.price = query.value(2);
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
