#pragma once
// Reads over the whole customer register (`kund`) that the customer windows
// and the shared customer checks make: whether a number is taken, the highest
// number, and the duplicate search. Read only. The customers' names for a
// list to choose from are CustomerNameReads.
//
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// The fields the duplicate search compares, in the order it applies them.
enum class DuplicateField { FirstName, LastName, Phone, Address, PersonNumber };
constexpr int kDuplicateFields = 5;

// A customer as the duplicate search compares him: his number as stored and
// the values of the fields, in DuplicateField order (null and empty alike
// give the empty text).
struct DuplicateCandidate
{
    QVariant number;
    std::array<QString, kDuplicateFields> values;
};

namespace CustomerRegisterReads {

// Whether a customer has the number.
DbResult<bool> CustomerExists(const QSqlDatabase &db, qint64 number);
// The highest whole customer number; nullopt when there is none. A number
// left as text (an empty one, say) is not counted.
DbResult<std::optional<qint64>> HighestCustomerNumber(const QSqlDatabase &db);
// Every customer by number, with the fields the duplicate search compares.
DbResult<QList<DuplicateCandidate>> ReadDuplicateCandidates(const QSqlDatabase &db);

// The other customers whose field contains a value ("%" and "_" in it act as
// wildcards): the five statements are prepared once and run again for every
// customer asked about.
class DuplicateLookup
{
public:
    explicit DuplicateLookup(const QSqlDatabase &db);
    // Ok when every statement is ready; else the first failure.
    DbResult<void> prepared() const;
    // The numbers (as text) of the customers other than `number` whose
    // `field` contains `value`.
    DbResult<QStringList> others(DuplicateField field, const QString &value, const QVariant &number);

private:
    std::array<QSqlQuery, kDuplicateFields> queries_;
    std::optional<QSqlError> failure_;
};

// Every statement this store runs, each once.
QStringList Statements();

} // namespace CustomerRegisterReads
