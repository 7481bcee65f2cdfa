#pragma once
// The customers of `kund` as the bid, object and seller-choice windows name
// them: the whole register for a list to choose from, and one customer's
// name, address and telephone. Every value is bound; a null column reads as a null text. A
// failure comes back as the database's error in the DbResult; nothing here
// shows a message.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// A customer as these reads give him; a read fills the columns it names.
struct CustomerName
{
    QString number;    // `kundnr` as stored
    QString firstName; // förnamn
    QString company;   // företagsnamn
    QString surname;   // efternamn
    QString address;   // adress
    QString postCode;  // postnr
    QString town;      // ort
    QString phone;     // telefonnr
};

namespace CustomerNameReads {

// Every customer by number: number, first name, company and surname.
DbResult<QList<CustomerName>> ReadAll(const QSqlDatabase &db);
// Every customer by number: the number as the stored text (CAST, so that
// no driver narrows it and a missing or blank number never reads as 0),
// first name and surname.
DbResult<QList<CustomerName>> ReadNumbersAsText(const QSqlDatabase &db);
// The customer `number`: number, first name, surname, address, post code,
// town and telephone; nullopt when there is none.
DbResult<std::optional<CustomerName>> Read(const QSqlDatabase &db, qint64 number);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace CustomerNameReads
