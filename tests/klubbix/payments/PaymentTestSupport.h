#pragma once
// What the payment windows' tests share: an open auction with its fees and
// the royalty settings, buyers, objects and cost rows put into the real
// database, and the messages shown.

#include "shared/core/CurrentAuction.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "shared/data/modFilSparning.h"

#include <QTest>
#include <QVariantMap>

namespace pay {

inline const QString kAuction = QStringLiteral("Vårauktion");
inline const QString kOther = QStringLiteral("Höstauktion");

// The open auction: fees as texts, as the auction row holds them.
inline void openAuction(const QString &vat = "25", const QString &fee = "18", const QString &hammer = "20",
                        qint16 vatFree = 0)
{
    gblCurrentAuction = kAuction;
    gblCurrentAuctionDate = "2024-05-01";
    gblVatPercent = vat;
    gblBuyerFeePercent = fee;
    gblHammerFee = hammer;
    gblVatFree = vatFree;
    ExecOrFail("INSERT INTO auktion (namn, datum, momsPåAv, kopareavgift, moms, slagavgift) VALUES (?, ?, ?, ?, ?, ?)",
               {kAuction, gblCurrentAuctionDate, QString::number(vatFree), fee, vat, hammer});
}

inline void setDds(qint16 percent, qint16 threshold)
{
    gblSettings.DdsPercent = percent;
    gblSettings.DdsThreshold = threshold;
}

inline void insertCustomer(qint64 number, const QVariantMap &columns = {})
{
    QVariantMap row{{"förnamn", "Anna"}, {"efternamn", "Berg"}, {"företagsnamn", "Berg AB"},
                    {"adress", "Storgatan 1"}, {"postnr", "123 45"}, {"ort", "Lund"},
                    {"telefonnr", "046-12 34 56"}, {"mobilnr", "070-123 45 67"}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row[it.key()] = it.value();
    QStringList names{"kundnr"};
    QVariantList values{number};
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    ExecOrFail(QStringLiteral("INSERT INTO kund (%1) VALUES (%2)")
                   .arg(names.join(", "), QStringList(names.size(), "?").join(", ")),
               values);
}

// An object of the open auction (or of `auction`) sold to `buyer` for
// `price`, unpaid and without the royalty unless `columns` say otherwise.
inline void insertObject(double number, const QString &buyer, const QString &price, const QVariantMap &columns = {},
                         const QString &auction = kAuction)
{
    QVariantMap row{{"beskrivning", "Vas"}, {"kundnr_sälj", "100"}, {"kundnr_köp", buyer},
                    {"pris", price},        {"betald", "Nej"},      {"återköp", "0"},
                    {"typ", "V"},           {"droitdesuit", "0"},   {"datum", "2024-05-01 10:00:00"}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row[it.key()] = it.value();
    QStringList names{"objektnr", "auktionsnamn"};
    QVariantList values{number, auction};
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        values << it.value();
    }
    ExecOrFail(QStringLiteral("INSERT INTO objekt (%1) VALUES (%2)")
                   .arg(names.join(", "), QStringList(names.size(), "?").join(", ")),
               values);
}

inline const QString kDds = QStringLiteral("Droit De Suite");

} // namespace pay
