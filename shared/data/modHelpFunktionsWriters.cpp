// The writing services of modHelpFunktions: auction rename, income rows, the
// mailing list and HTML message files.

#include "shared/data/modHelpFunktions.h"
#include "shared/data/CommonSql.h"

#include "platform/core/Cp1252.h"
#include "shared/core/modLang.h"
#include "platform/core/Notice.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"

#include <QDate>
#include <QSaveFile>
#include <QSqlError>
#include <QVariant>

#include <cstring>
#include <optional>

namespace {

// Files about customers in the shared program folder.
constexpr QFileDevice::Permissions kUserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;


void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The declared maximum length of a column (0: no limit).
int columnSize(const char *table, const char *column)
{
    // An unknown table or column gives 0, which the callers read as no limit, so the length check
    // is skipped.
    if (const Schema::Table *t = Schema::FindTable(table))
        for (const Schema::Column &c : t->columns)
            if (std::strcmp(c.name, column) == 0)
                return c.size;
    return 0;
}

// The tables that carry an auction's name, in the order they are renamed.
struct NameColumn {
    const char *table;
    const char *column;
};
// RenameAuction checks the new name's length against every entry before it starts the transaction,
// then updates the entries in this order.
constexpr NameColumn kAuctionNameColumns[] = {
    {Schema::kAuktion, "namn"},
    {Schema::kKostnader, "AUKTIONSNAMN"},
    {Schema::kKvitto, "auktionsnamn"},
    {Schema::kObjekt, "auktionsnamn"},
    {Schema::kAnbud, "auktionsnamn"},
    {Schema::kTelefonBud, "AUKTIONSNAMN"},
    {Schema::kInkomster, "AUKTIONSNAMN"},
    {Schema::kUtgifter, "AUKTIONSNAMN"},
    // The picture links follow too, so the pictures stay with the auction.
    {Schema::kObjektBilder, "auktionsnamn"},
};

// A whole amount in kronor, blanks between thousands removed; nullopt when it
// is anything else.
std::optional<qint64> wholeAmount(const QString &text)
{
    QString digits = text;
    digits.remove(' ');
    digits.remove(QChar(0x00A0));
    // At most one leading sign is accepted. "-12 500" gives -12500, while "+" alone leaves an
    // empty number and gives nullopt.
    const bool hasSign = digits.startsWith('-') || digits.startsWith('+');
    const QStringView number = QStringView(digits).sliced(hasSign ? 1 : 0);
    if (number.isEmpty())
        return std::nullopt;
    for (const QChar c : number)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    // The sign stays in the converted text; a number beyond 64 bits leaves ok false and gives
    // nullopt.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Runs the selection and writes its rows as the mailing list.
bool writeMailingList(const QString &filePath, const QString &sql, const QVariantList &values, QString *error)
{
    Statement query(gblConnection());
    if (!query.run(sql, values)) {
        setError(error, dbErrorText(query.lastError()));
        return false;
    }
    QByteArray content;
    while (query.next()) {
        QStringList fields;
        // The four values follow the selection's column order: efternamn, förnamn, företagsnamn,
        // epost.
        for (int i = 0; i < 4; ++i)
            fields << query.value(i).toString();
        content += ToCp1252(fields.join(';'));
        content += "\r\n";
    }
    // A valid error after the loop means reading stopped on a failure rather than at the last row,
    // so a partial list is never written.
    if (query.lastError().isValid()) {
        setError(error, dbErrorText(query.lastError()));
        return false;
    }
    // The file is replaced only when complete; a failure leaves the old one.
    // Names and e-mail addresses of customers: readable by the user alone.
    QSaveFile file(filePath);
    // Open, restrict permissions, write everything, then commit: any step failing stops the chain,
    // and the uncommitted QSaveFile leaves the target file untouched.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kUserOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

// A NULL send_email counts as not refused. A NULL epost fails the <> '' test, so customers without
// an address are left out either way.
const QString kMailingListSelection = QStringLiteral(
    "SELECT efternamn, förnamn, företagsnamn, epost FROM kund "
    "WHERE (send_email = '1' OR send_email IS NULL) AND epost <> ''");
// The customers in the order they were registered, on either engine.
const QString kMailingListOrder = QStringLiteral(" ORDER BY rowid");

} // namespace

bool RenameAuction(const QString &oldName, const QString &newName)
{
    // Other programs rely on auction names without apostrophes.
    if (newName.contains('\'')) {
        Notify(Translate(QStringLiteral("Olovligt tecken har används: '")), NoticeIcon::Critical);
        return false;
    }
    for (const NameColumn &c : kAuctionNameColumns) {
        const int size = columnSize(c.table, c.column);
        // With a column size of 50, a 51-character name is refused, and the message names the
        // first column in list order that is too short.
        if (size > 0 && newName.size() > size) {
            Notify(tooLongText(QString::fromUtf8(c.column), size));
            return false;
        }
    }

    QString failure;
    {
        // The test for a taken name and the renaming run under the write lock.
        DbWriteTransaction transaction;
        if (!transaction.isActive()) {
            failure = dbErrorText(transaction.lastError());
        } else {
            // Another auction of that name would be merged with this one.
            Statement exists(gblConnection());
            // The new name is compared without letter case, but the auction's own row is excluded,
            // so a rename that only changes case is allowed.
            if (!exists.run("SELECT count(*) FROM " + CommonName(Schema::kAuktion) +
                                " WHERE upper(namn) = upper(?) AND namn <> ?",
                            {BoundText(newName), BoundText(oldName)}) ||
                !exists.next()) {
                // Either a failed run or a missing count row ends here, and the updates below are
                // then skipped because failure is set.
                failure = dbErrorText(exists.lastError());
            } else if (exists.value(0).toLongLong() != 0) {
                // The count's result is closed before the rollback and the early return.
                exists.finish();
                transaction.rollback();
                Notify(Translate(QStringLiteral("Det finns redan en auktion med detta namn!")),
                       NoticeIcon::Information);
                return false;
            }
            exists.finish();
            for (const NameColumn &c : kAuctionNameColumns) {
                // The first failed update stops the loop, so later tables are not touched before
                // the rollback.
                if (!failure.isEmpty())
                    break;
                Statement update(gblConnection());
                const QString column = CommonName(c.column);
                // The table and column names come only from the fixed list; both names are bound
                // as values.
                if (!update.run("UPDATE " + CommonName(c.table) + " SET " + column + " = ? WHERE " + column + " = ?",
                                {BoundText(newName), BoundText(oldName)}))
                    failure = dbErrorText(update.lastError());
            }
            if (failure.isEmpty()) {
                // A failed commit still reaches the rollback at scope exit and shows the commit's
                // error.
                if (transaction.commit())
                    return true;
                failure = dbErrorText(transaction.lastError());
            }
        }
        // Leaving the scope rolls the transaction back before the message shows.
    }
    // The failure text is shown after the transaction has been rolled back.
    Notify(failure);
    return false;
}

bool InsertIncome(const QString &auctionName, const QString &buyerNumber, const QString &priceSum,
                  const QString &hammerFeeSum, const QString &buyerFeeSum, const QString &vatSum,
                  const QString &ddsSum, const QString &total, const QString &paymentKind,
                  const QString &description, QString *error, std::optional<qint64> objectRow)
{
    // The entries refer to the parameters themselves and are only used during this call.
    struct Amount {
        const QString &text;
        const char *column;
    };
    const Amount amounts[] = {{priceSum, "SUMMA_PRIS"},   {hammerFeeSum, "SUMMA_SLAG"},
                              {buyerFeeSum, "SUMMA_AVGIFT"}, {vatSum, "SUMMA_MOMS"},
                              {ddsSum, "SUMMA_DDS"},     {total, "TOTAL_SUMMA"}};
    QVariantList values;
    // All six amounts are checked before anything is written. "12,5" in priceSum stops with
    // "Ogiltigt belopp i SUMMA_PRIS".
    for (const Amount &amount : amounts) {
        const std::optional<qint64> value = wholeAmount(amount.text);
        if (!value) {
            setError(error, QStringLiteral("Ogiltigt belopp i %1: \"%2\"")
                                .arg(QString::fromUtf8(amount.column), amount.text));
            return false;
        }
        values << QVariant::fromValue(*value);
    }

    const struct {
        const QString &text;
        const char *column;
    } texts[] = {{auctionName, "AUKTIONSNAMN"}, {paymentKind, "TYP"}, {description, "BESKRIVNING"}};
    // Only these three texts are checked against column sizes; a size of 0 means no limit.
    for (const auto &t : texts) {
        const int size = columnSize(Schema::kInkomster, t.column);
        if (size > 0 && t.text.size() > size) {
            setError(error, tooLongText(QString::fromUtf8(t.column), size));
            return false;
        }
    }

    // A typed null qint64 binds as NULL. It stays NULL for an empty buyer number, non-digits, or a
    // number beyond 64 bits.
    QVariant buyer(QMetaType::fromType<qint64>());
    const QString trimmedBuyer = buyerNumber.trimmed();
    if (!trimmedBuyer.isEmpty() && IsDigitsOnly(trimmedBuyer)) {
        bool ok = false;
        const qint64 number = trimmedBuyer.toLongLong(&ok);
        if (ok)
            buyer = QVariant::fromValue(number);
    }

    Statement query(gblConnection());
    // The order must match the column list below: total (values.at(5)) comes after beskrivning,
    // and the date is bound as year-month-day text.
    const QVariantList bound = {BoundText(auctionName), buyer, values.at(0), values.at(1), values.at(2), values.at(3),
                                values.at(4), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                BoundText(paymentKind), BoundText(description), values.at(5),
                                objectRow ? QVariant(*objectRow) : QVariant(QMetaType::fromType<qint64>())};
    if (!query.run("INSERT INTO " + CommonName(Schema::kInkomster) +
                       " (auktionsnamn, \"KUNDNR_KÖP\", summa_pris, summa_slag, summa_avgift, summa_moms,"
                       " summa_dds, datum, typ, beskrivning, total_summa, " +
                       QString::fromLatin1(Schema::kLotKey).toLower() + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   bound)) {
        setError(error, dbErrorText(query.lastError()));
        return false;
    }
    return true;
}

bool ExportMailingList(const QString &filePath, QString *error)
{
    return writeMailingList(filePath, kMailingListSelection + kMailingListOrder, {}, error);
}

bool ExportMailingListByCountry(const QString &filePath, const QString &countryPattern, QString *error)
{
    // "%" means every customer who has a country at all.
    const QString sql = kMailingListSelection +
                        (countryPattern == QLatin1String("%") ? QStringLiteral(" AND land <> '' AND land LIKE ?")
                                                              : QStringLiteral(" AND land LIKE ?")) +
                        kMailingListOrder;
    return writeMailingList(filePath, sql, {BoundText(countryPattern)}, error);
}

bool WriteHtmlFile(const QString &filePath, const QString &text, QString *error)
{
    QString page = QStringLiteral("<html><body><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"1\">") +
                   text + QStringLiteral("</font></html>");
    // The replacements run on the whole wrapped page. The wrapper holds none of these characters,
    // and each replacement yields only ASCII that no later pair matches.
    static const char16_t *const replacements[][2] = {
        {u"\n", u"<br>"},      {u"å", u"&aring;"}, {u"ä", u"&auml;"},  {u"ö", u"&ouml;"},
        {u"Å", u"&Aring;"},    {u"Ä", u"&Auml;"},  {u"Ö", u"&Ouml;"},  {u"ü", u"&uuml;"},
        {u"Ü", u"&Uuml;"},     {u"€", u"&euro;"},  {u"£", u"&pound;"},
    };
    for (const auto &r : replacements)
        page.replace(QString::fromUtf16(r[0]), QString::fromUtf16(r[1]));

    // The page is converted to Windows-1252 first, then CR LF is appended as raw bytes.
    QByteArray content = ToCp1252(page);
    content += "\r\n";
    // A message to a customer: readable by the user alone.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kUserOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}
