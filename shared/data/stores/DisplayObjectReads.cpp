#include "shared/data/stores/DisplayObjectReads.h"

#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

#include <initializer_list>

namespace {

bool Run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    const bool ok = ExecBound(query, sql, values);
    if (!ok && error)
        *error = dbErrorText(query.lastError());
    return ok;
}

// The columns after objektnr, in the order a statement selects them.
using Column = QVariant DisplayObjectRow::*;

// One row whose first column is objektnr.
DisplayObjectRow RowFrom(const QSqlQuery &query, std::initializer_list<Column> columns)
{
    DisplayObjectRow row;
    row.number = query.value(0).toDouble();
    int index = 1;
    for (const Column column : columns)
        row.*column = query.value(index++);
    return row;
}

bool ReadRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
              std::initializer_list<Column> columns, QList<DisplayObjectRow> &rows, QString *error)
{
    rows.clear();
    QSqlQuery query(db);
    if (!Run(query, sql, values, error))
        return false;
    while (query.next())
        rows << RowFrom(query, columns);
    return true;
}

bool ReadOneRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                std::initializer_list<Column> columns, std::optional<DisplayObjectRow> &row, QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!Run(query, sql, values, error))
        return false;
    if (query.next())
        row = RowFrom(query, columns);
    return true;
}

} // namespace

bool ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit, QList<DisplayObjectRow> &rows,
                       QString *error)
{
    return ReadRows(db,
                    QStringLiteral("SELECT objektnr, beskrivning, utropspris, droitdesuit, bevakningspris, start_price "
                                   "FROM objekt WHERE auktionsnamn = ? AND pris = '0' AND typ = 'V' AND återköp = '0' "
                                   "ORDER BY objektnr ASC LIMIT ?"),
                    {auction, limit},
                    {&DisplayObjectRow::description, &DisplayObjectRow::estimate, &DisplayObjectRow::droitDeSuite,
                     &DisplayObjectRow::reserve, &DisplayObjectRow::startPrice},
                    rows, error);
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
    return ReadOneRow(db,
                      QStringLiteral("SELECT objektnr, beskrivning, pris, bevakningspris, utropspris, droitdesuit, "
                                     "start_price FROM objekt WHERE typ = 'V' AND auktionsnamn = ? AND objektnr = ?"),
                      {auction, number},
                      {&DisplayObjectRow::description, &DisplayObjectRow::price, &DisplayObjectRow::reserve,
                       &DisplayObjectRow::estimate, &DisplayObjectRow::droitDeSuite, &DisplayObjectRow::startPrice},
                      row, error);
}

bool ReadResultsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit,
                     QList<DisplayObjectRow> &rows, QString *error)
{
    return ReadRows(db,
                    QStringLiteral("SELECT objektnr, kundnr_köp, beskrivning, pris, återköp FROM objekt "
                                   "WHERE auktionsnamn = ? ORDER BY objektnr ASC LIMIT ? OFFSET ?"),
                    {auction, limit, offset},
                    {&DisplayObjectRow::buyer, &DisplayObjectRow::description, &DisplayObjectRow::price,
                     &DisplayObjectRow::boughtBack},
                    rows, error);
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
    return ReadOneRow(db,
                      QStringLiteral("SELECT objektnr, beskrivning, start_price, utropspris, droitdesuit FROM objekt "
                                     "WHERE auktionsnamn = ? AND objektnr = ?"),
                      {auction, number},
                      {&DisplayObjectRow::description, &DisplayObjectRow::startPrice, &DisplayObjectRow::estimate,
                       &DisplayObjectRow::droitDeSuite},
                      row, error);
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
