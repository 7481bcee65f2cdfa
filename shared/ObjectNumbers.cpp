/*
 * Converts object numbers between three forms: the stored double, the shown text with a decimal
 * comma, and the text with a decimal point used in SQL statements. It also builds zero-padded file
 * names from them, proposes the next number for a new object, and queries the object table. The
 * queries find the largest number in an auction and count the objects that carry a given number.
 * Statement texts and file names both derive from the shown text, so they agree with what the user
 * sees. Queries run forward only on gblConnection() and report failures through an optional error
 * string.
 */
#include "ObjectNumbers.h"

#include "Numbers.h"
#include "Schema.h"
#include "modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// Copies the query's last error into error when one is asked for, and gives the empty optional
// that callers return on failure.
std::optional<double> failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return std::nullopt;
}
} // namespace

QString ObjectNumberText(double number) { return DoubleToSwedishText(number); }

QString ObjectNumberStatementText(QStringView shownText)
{
    QString text = shownText.toString();
    // The shown form uses a decimal comma and SQL needs a point, so "12,5" becomes "12.5".
    text.replace(u',', u'.');
    return text;
}

QString ObjectNumberStatementText(double number) { return ObjectNumberStatementText(ObjectNumberText(number)); }

std::optional<double> ParseObjectNumber(QStringView text) { return ParseSwedishNumber(text.trimmed()); }

QString ObjectFileName(QStringView shownText, QStringView extension)
{
    // An empty text, or one longer than kObjectFileNameDigits, gives an empty name rather than a
    // truncated one.
    if (shownText.isEmpty() || shownText.size() > kObjectFileNameDigits)
        return {};
    // Pads with zeros in front, counting the comma as a digit, and then turns the comma into an
    // underscore. With kObjectFileNameDigits at 5, "12,5" and ".jpg" give "012,5.jpg" and then
    // "012_5.jpg".
    QString name(kObjectFileNameDigits - shownText.size(), u'0');
    name.append(shownText).append(extension);
    name.replace(u',', u'_');
    return name;
}

QString ObjectFileName(double number, QStringView extension)
{
    return ObjectFileName(ObjectNumberText(number), extension);
}

// Adds 1 to the largest number as it is, fraction included, so a largest of 2.1 proposes 3.1.
double NextFreeObjectNumber(std::optional<double> largest) { return largest ? *largest + 1 : 1; }

double NextNumberAfterStored(double stored) { return stored + 1; }

// Both list proposals start from 0 and only move up, so an auction whose
// numbers all lie at or below zero is proposed 1, as an empty one.
double NextNumberOnOpening(std::optional<double> largest)
{
    if (!largest || *largest <= 0)
        return 1;
    return VbInt(*largest) + 1;
}

double NextNumberOnReload(std::optional<double> largest)
{
    if (!largest || *largest <= 0)
        return 1;
    return RoundHalfEven(*largest) + 1;
}

std::optional<double> LargestObjectNumber(const QString &auction, bool *ok, QString *error)
{
    // ok turns true only once the query has run and returned its row. A null max, meaning no
    // objects in the auction, then gives nullopt with ok true, which tells an empty auction apart
    // from a failed query.
    if (ok)
        *ok = false;
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT max(objektnr) FROM %1 WHERE auktionsnamn = ?").arg(Schema::kObjekt)))
        return failed(query, error);
    query.addBindValue(auction);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    if (ok)
        *ok = true;
    const QVariant value = query.value(0);
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

qint64 CountObjectsWithNumber(const QString &auction, double number, QString *error)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE auktionsnamn = ? AND objektnr = ?").arg(Schema::kObjekt))) {
        failed(query, error);
        // A count is never negative, so -1 marks a failed prepare or exec.
        return -1;
    }
    query.addBindValue(auction);
    query.addBindValue(number);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}
