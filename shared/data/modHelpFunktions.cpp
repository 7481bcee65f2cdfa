/*
 * Implements the shared checks, counts and lookups by handing each one to a store, or to a direct
 * statement on gblConnection(), and turning the DbResult into the caller's form. Failures leave in
 * one of two ways: countText, ReassignCustomerCategory, NextCustomerNumber and FirstObjectNumber
 * show a Notify message themselves, while tell copies a DbResult's failure into the optional
 * *error for the caller to handle. singleValue is the helper for a raw one-value query here, used
 * for the first object number of gblCurrentAuction.
 */
#include "shared/data/modHelpFunktions.h"
#include "shared/data/CommonSql.h"

#include "platform/core/Numbers.h"
#include "platform/core/ProcessLauncher.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "platform/core/Notice.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/data/stores/CustomerRegisterReads.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/RowCounts.h"

#include <QSqlError>
#include <QVariant>

#include <limits>
#include <optional>

namespace {


// Runs a statement that gives one value; nullopt on a failure, with the
// description in *error.
std::optional<QVariant> singleValue(const QString &sql, const QVariantList &values, QString *error)
{
    Statement query(gblConnection());
    if (query.run(sql, values)) {
        if (query.next())
            return query.value(0);
        // A query that finds no row gives an engaged but null QVariant, which is distinct from
        // nullopt; FirstObjectNumber turns that null into "0".
        return QVariant();
    }
    if (error)
        *error = dbErrorText(query.lastError());
    return std::nullopt;
}

// The counts show their own failure and give the empty text.
QString countText(const DbResult<qint64> &count)
{
    if (!count) {
        Notify(count.errorText());
        return {};
    }
    return QString::number(*count);
}

// Gives the failure's description to *error when it is asked for.
template <typename T>
void tell(const DbResult<T> &result, QString *error)
{
    if (!result && error)
        *error = result.errorText();
}

} // namespace

bool IsDigitsOnly(const QString &text) { return IsDigitsText(text); }

QString RoundToFive(const QString &amount, bool *ok)
{
    if (ok)
        *ok = false;
    // Both the ordinary space and the no-break space (U+00A0) are removed, so "1 232" is read as
    // 1232.
    QString digits = amount;
    digits.remove(' ');
    digits.remove(QChar(0x00A0));
    // 18 digits always fit a 64-bit number, rounded up included.
    if (digits.isEmpty() || digits.size() > 18)
        return {};
    for (const QChar c : std::as_const(digits))
        if (c < u'0' || c > u'9')
            return {};
    // The checks above guarantee 1 to 18 plain digits, so this conversion cannot overflow and
    // leading zeros drop: "012" becomes 12.
    const qint64 value = digits.toLongLong();
    const qint64 last = value % 10;
    const qint64 tens = value - last;
    qint64 result;
    // Worked cases: 1232 has last 2 and tens 1230, giving 1230. 1237 gives 1230 + 5 = 1235. 1238
    // gives 1230 + 10 = 1240. A lone "9" gives 0 + 10 = 10.
    if (last <= 2)
        result = tens;
    else if (last <= 7)
        result = tens + 5;
    else
        result = tens + 10;
    if (ok)
        *ok = true;
    return QString::number(result);
}

bool CustomerCategoryExists(const QString &category, QString *error)
{
    const DbResult<qint64> count = CustomerCategoryStore::CountCategoriesNamed(gblConnection(), BoundText(category));
    tell(count, error);
    // A failed count also gives false; only *error tells a failure apart from an absent category.
    return count && *count != 0;
}

std::optional<qint64> ParseCustomerNumber(const QString &text)
{
    const QStringView digits = TrimPlainBlanks(text);
    if (digits.isEmpty() || !IsDigitsText(digits))
        return std::nullopt;
    bool ok = false;
    // A digit string too long for 64 bits leaves ok false, so it gives nullopt rather than a
    // wrapped number.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<bool> CustomerExists(qint64 customer, QString *error)
{
    const DbResult<bool> exists = CustomerRegisterReads::CustomerExists(gblConnection(), customer);
    tell(exists, error);
    return exists ? std::optional<bool>(*exists) : std::nullopt;
}

bool ReassignCustomerCategory(const QString &oldCategory, const QString &newCategory)
{
    {
        // Rolled back when it goes out of scope uncommitted, before the message.
        DbTransaction transaction;
        // Short-circuiting means MoveCustomers runs only in an active transaction, and commit runs
        // only after the move succeeded.
        if (transaction.isActive() &&
            CustomerCategoryStore::MoveCustomers(gblConnection(), BoundText(oldCategory), BoundText(newCategory)) &&
            transaction.commit())
            return true;
    }
    Notify(Translate(QStringLiteral("Fel inträffade vid ändrig av typ!")), NoticeIcon::Critical,
           QStringLiteral("Fel"));
    return false;
}

QString CountAllObjects() { return countText(RowCounts::CountRows(gblConnection(), Schema::kObjekt)); }

QString CountAuctions() { return countText(RowCounts::CountRows(gblConnection(), Schema::kAuktion)); }

QString CountAuctionObjects(const QString &auctionName)
{
    return countText(ObjectStore::CountObjects(gblConnection(), BoundText(auctionName)));
}

void StartWebCheck() { StartProgram(QStringLiteral("Sidvakt.exe")); }

double GetDdsRate()
{
    // This message is shown again at every call while the setting stays 0.
    if (gblSettings.DdsPercent == 0) {
        Notify(Translate(QStringLiteral("Procentsats för DDS är för tillfället satt till 0%. Värdet ändarar du "
                                        "i systeminställningarna.")),
               NoticeIcon::Information);
        return 0;
    }
    // A setting of 25 gives 0.25.
    return gblSettings.DdsPercent / 100.0;
}

qint16 GetDdsThreshold()
{
    if (gblSettings.DdsThreshold == 0) {
        Notify(Translate(QStringLiteral("Gräns för DDS är för tillfället satt till 0. Värdet ändarar du i "
                                        "systeminställningarna.")),
               NoticeIcon::Information);
        return 0;
    }
    return gblSettings.DdsThreshold;
}

qint64 NextCustomerNumber()
{
    // Only whole numbers count: a customer row whose number was left as text
    // (an empty number, say) would otherwise sort above every number.
    const DbResult<std::optional<qint64>> read = CustomerRegisterReads::HighestCustomerNumber(gblConnection());
    if (!read) {
        Notify(read.errorText());
        return 0;
    }
    // An engaged result holding no number means no customer has a whole-number number yet.
    if (!*read)
        return 1;
    const qint64 highest = **read;
    // Adding 1 to the largest qint64 would overflow, so 0 is returned with a message instead.
    if (highest == std::numeric_limits<qint64>::max()) {
        Notify(Translate(QStringLiteral("Det högsta kundnumret är redan använt.")));
        return 0;
    }
    // A highest number of 0 or below still gives 1; 41 gives 42.
    return highest < 1 ? 1 : highest + 1;
}

QString FirstObjectNumber()
{
    QString error;
    // The typeof filter keeps text-stored numbers out, so ORDER BY compares numbers only and the
    // lowest numeric objektnr comes first.
    const std::optional<QVariant> value =
        singleValue("SELECT objektnr FROM " + CommonName(Schema::kObjekt) +
                        " WHERE auktionsnamn = ? AND typeof(objektnr) IN ('integer', 'real') "
                        "ORDER BY objektnr LIMIT 1",
                    {BoundText(gblCurrentAuction)}, &error);
    if (!value) {
        Notify(error);
        return {};
    }
    if (value->isNull())
        return QStringLiteral("0");
    // For example, 12.1 is shown as "12,1".
    return DoubleToSwedishText(value->toDouble());
}
