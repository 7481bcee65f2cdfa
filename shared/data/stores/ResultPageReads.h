#pragma once
// The reads of the web page generator: the auctions to choose from and the
// objects of one auction as its result page lists them. Values are bound;
// a failure gives nullopt and the database's description in *error.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The names of all auctions, the newest date first.
std::optional<QStringList> ReadAuctionNamesNewestFirst(QString *error = nullptr);

// One object as the result page shows it; every value as stored (NULL kept).
struct ResultPageObject
{
    QVariant objektnr;
    QVariant beskrivning;
    QVariant kundnrKop;
    QVariant pris;
    QVariant utropspris;
};

// The objects of `auction` in ascending object number.
std::optional<QList<ResultPageObject>> ReadResultPageObjects(const QString &auction, QString *error = nullptr);
