#pragma once
// The reads of `objekt` that the auction-room screens make while they follow
// a running auction. They only read; every value is bound.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// One object as a screen shows it. Columns a statement does not read stay
// null.
struct DisplayObjectRow
{
    double number = 0;   // objektnr
    QVariant description; // beskrivning
    QVariant estimate;    // utropspris
    QVariant droitDeSuite; // droitdesuit
    QVariant price;       // pris
    QVariant buyer;       // kundnr_köp
    QVariant boughtBack;  // återköp
    QVariant startPrice;  // start_price
};

// Objects of every type and state in `auction`; false on a database failure
// (*error says why).
bool CountAuctionObjects(const QSqlDatabase &db, const QString &auction, int &count, QString *error = nullptr);

// The first `limit` objects still to be sold: ordinary ("V"), price "0", not
// bought back, by ascending number (number, description, estimate, droit de
// suite).
bool ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit, QList<DisplayObjectRow> &rows,
                       QString *error = nullptr);

// The number of the highest-numbered object of any type below `number`;
// nothing when there is none.
bool ReadPreviousObjectNumber(const QSqlDatabase &db, const QString &auction, double number,
                              std::optional<double> &previous, QString *error = nullptr);

// The ordinary object numbered `number` (number, description, price); nothing
// when there is none.
bool ReadOrdinaryObject(const QSqlDatabase &db, const QString &auction, double number,
                        std::optional<DisplayObjectRow> &row, QString *error = nullptr);

// At most `limit` objects of every type and state from position `offset` in
// number order (number, buyer, description, price, bought back).
bool ReadResultsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit,
                     QList<DisplayObjectRow> &rows, QString *error = nullptr);
