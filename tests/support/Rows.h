#pragma once
// Rows put straight into the test's database, each starting from a plain row
// that the test changes only where it matters. This is the one test file that
// changes when a column changes.

#include "shared/data/stores/ObjectStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>

// A null value of a number column, to bind where a column holds no number.
inline const QVariant kNullNumber{QMetaType::fromType<double>()};

// --- Objects ---------------------------------------------------------------------

// An ordinary unsold object: "Vas" in category "Glas" from seller 100, price
// "0", unpaid ("Nej"), not bought back, type "V", no royalty, empty estimate,
// reserve, top bid, till note, condition and start price, dated
// 2024-05-01 10:00:00; the other columns null.
ObjectRow PlainObject(double number, const QString &auction);
// Inserts the row, every column; fails the test when the insert fails.
void InsertObject(const ObjectRow &row);
// Inserts PlainObject(number, auction) with the columns in `changes` (by
// their names in `objekt`) set to the values given; an unknown name fails the
// test.
void InsertObject(double number, const QVariantMap &changes, const QString &auction);
// Every column of the object's row by its name in `objekt`; empty when the
// auction has no such object.
QVariantMap ObjectColumns(double number, const QString &auction);

// --- Customers ---------------------------------------------------------------------

// Inserts customer `number` "Anna Berg", every other column null, with the
// columns in `changes` (by their names in `kund`) set to the values given.
void InsertCustomer(qint64 number, const QVariantMap &changes = {});

// --- Bids --------------------------------------------------------------------------

// An advance bid of `customer` on `object`; `linkedObject` is the object of
// the customer's first bid when this is an alternative bid.
void InsertBid(const QString &customer, double object, const QString &amount, const QString &auction,
               const QVariant &linkedObject = kNullNumber);
// A telephone bid.
void InsertPhoneBid(qint64 customer, double object, const QString &note, const QString &auction);

// --- Tables ------------------------------------------------------------------------

// The text of the first value of the first row `sql` finds, bound to
// `values`: "<null>" for null, "<none>" when it finds no row, "<failed: …>"
// when the statement fails.
QString StoredText(const QString &sql, const QVariantList &values = {});

// Every row of `table` in the order stored, each as its values joined by "|":
// to tell that a save left a table as it was.
QStringList TableRows(const QString &table);
// Deletes every row of the tables.
void EmptyTables(std::initializer_list<const char *> tables);
// Deletes the objects, advance bids, telephone bids and customers.
void EmptyAuctionTables();
