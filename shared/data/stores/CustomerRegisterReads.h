#pragma once
// Reads over the whole customer register (`kund`) that the customer windows
// and the shared customer checks make: whether a number is taken, the highest
// number, and the duplicate search. Read only. The customers' names for a
// list to choose from are CustomerNameReads.
//
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/Statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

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
    std::array<Statement, kDuplicateFields> queries_;
    std::optional<QSqlError> failure_;
};

// The quick search's condition "<column> LIKE ?" with `typed` + "%" bound:
// the values of the column that begin with the typed text, letters compared
// regardless of case (the database's LIKE, å ä ö included), "%" and "_"
// acting as its wildcards. Unless the text starts with a wildcard, a cheap
// test of the first character (which a match must share in one of its letter
// cases) comes first, so that the LIKE, which folds whole texts, runs only on
// rows that may match.
struct CustomerCondition {
    QString sql;         // for after WHERE
    QVariantList values; // bound in order
};
CustomerCondition BeginsWithCondition(const QString &column, const QString &typed);

// Every statement this store runs, each once (the quick search's once per
// column of the register).
QStringList Statements();

} // namespace CustomerRegisterReads
