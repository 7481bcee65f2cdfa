#pragma once
// What the bid windows' tests share: rows of a small auction written straight
// into the real database and reads of what the windows stored. Message boxes
// go to the shared MessageFixture.

#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

using namespace klubbix;

namespace bidtest {

inline const QString kAuction = QStringLiteral("Vår auktion 2024");
inline const QString kOther = QStringLiteral("Höstauktion");

inline void clearTables()
{
    for (const char *table : {"objekt", "anbud", "TELEFON_BUD", "kund"})
        ExecOrFail(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
}

inline void insertCustomer(qint64 number, const QString &first, const QString &last, const QString &company = {})
{
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn, företagsnamn) VALUES (?, ?, ?, ?)",
               {number, first, last, company});
}

struct Object {
    double number;
    QString description;
    QString type = QStringLiteral("V");
    QString reserve = QString();
    QString buyer = QString();
    QString price = QStringLiteral("0");
    QString paid = QStringLiteral("Nej");
};

inline void insertObject(const Object &o, const QString &auction = kAuction)
{
    ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ, bevakningspris, utropspris, kundnr_köp, "
               "pris, betald, återköp, kundnr_sälj, CATEGORY) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, '0', '100', '')",
               {o.number, auction, o.description, o.type, BoundText(o.reserve), BoundText(o.buyer), o.price, o.paid});
}

inline void insertBid(const QString &customer, double object, const QString &amount,
                      const QVariant &linked = QVariant(QMetaType::fromType<double>()), const QString &auction = kAuction)
{
    ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn, REF_OBJEKTNUMMER) VALUES (?, ?, ?, ?, ?)",
               {customer, object, amount, auction, linked});
}

inline QVariantList row(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(gblConnection());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVariantList cells;
    if (query.exec() && query.next())
        for (int i = 0; i < query.record().count(); ++i)
            cells << query.value(i);
    return cells;
}

inline qint64 count(const QString &sql, const QVariantList &values = {})
{
    return QueryCount(sql, values);
}

// Every stored bid of the auction as "kundnr objektnummer pris ref", ordered.
inline QStringList storedBids(const QString &auction = kAuction)
{
    QSqlQuery query(gblConnection());
    query.prepare("SELECT kundnr, objektnummer, pris, REF_OBJEKTNUMMER FROM anbud WHERE auktionsnamn = ? "
                  "ORDER BY objektnummer, CAST(pris AS INTEGER)");
    query.addBindValue(auction);
    QStringList bids;
    if (query.exec())
        while (query.next())
            bids << QStringLiteral("%1 %2 %3 %4")
                        .arg(query.value(0).toString(), QString::number(query.value(1).toDouble()),
                             query.value(2).toString(),
                             query.value(3).isNull() ? QStringLiteral("-") : QString::number(query.value(3).toDouble()));
    return bids;
}

// Buyer, price and paid state of an object, as "kundnr_köp pris betald"; a
// NULL shows as "NULL", since no buyer is the empty text.
inline QString objectSale(double number, const QString &auction = kAuction)
{
    const QVariantList cells =
        row("SELECT kundnr_köp, pris, betald FROM objekt WHERE objektnr = ? AND auktionsnamn = ?", {number, auction});
    if (cells.size() != 3)
        return QStringLiteral("<none>");
    QStringList texts;
    for (const QVariant &cell : cells)
        texts << (cell.isNull() ? QStringLiteral("NULL") : cell.toString());
    return texts.join(u' ');
}

// The start of every bid test: empty bid tables, customers and objects, an
// empty log, and kAuction open with no object chosen.
inline void startEmptyAuction(MessageFixture &log)
{
    clearTables();
    log.clear();
    gblCurrentAuction = kAuction;
    gblCurrentObjectNumber = 0;
}

} // namespace bidtest
