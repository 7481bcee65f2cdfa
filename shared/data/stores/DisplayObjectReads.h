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
    QVariant reserve;     // bevakningspris
};

// The first `limit` objects still to be sold: ordinary ("V"), price "0", not
// bought back, by ascending number (number, description, estimate, droit de
// suite, reserve, start price).
bool ReadObjectsToSell(const QSqlDatabase &db, const QString &auction, int limit, QList<DisplayObjectRow> &rows,
                       QString *error = nullptr);

// The number of the highest-numbered object of any type below `number`;
// nothing when there is none.
bool ReadPreviousObjectNumber(const QSqlDatabase &db, const QString &auction, double number,
                              std::optional<double> &previous, QString *error = nullptr);

// The ordinary object numbered `number` (number, description, price, reserve,
// estimate, droit de suite, start price); nothing when there is none.
bool ReadOrdinaryObject(const QSqlDatabase &db, const QString &auction, double number,
                        std::optional<DisplayObjectRow> &row, QString *error = nullptr);

// At most `limit` objects of every type and state from position `offset` in
// number order (number, buyer, description, price, bought back).
bool ReadResultsPage(const QSqlDatabase &db, const QString &auction, int offset, int limit,
                     QList<DisplayObjectRow> &rows, QString *error = nullptr);

// Every object number of `auction`, of every type and state, ascending.
bool ReadAuctionObjectNumbers(const QSqlDatabase &db, const QString &auction, QList<double> &numbers,
                              QString *error = nullptr);

// The object numbered `number`, of any type and state (number, description,
// start price, estimate, droit de suite); nothing when there is none.
bool ReadAnyObject(const QSqlDatabase &db, const QString &auction, double number,
                   std::optional<DisplayObjectRow> &row, QString *error = nullptr);

// The `limit` highest advance bids (`pris` of `anbud`) on an object, highest
// whole-number value first.
bool ReadTopAdvanceBids(const QSqlDatabase &db, const QString &auction, double number, int limit,
                        QList<QVariant> &bids, QString *error = nullptr);

// How many telephone bids are booked on an object.
bool CountPhoneBids(const QSqlDatabase &db, const QString &auction, double number, int &count,
                    QString *error = nullptr);
