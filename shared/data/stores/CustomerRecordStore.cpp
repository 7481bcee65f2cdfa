#include "shared/data/stores/CustomerRecordStore.h"

#include "shared/data/DbResult.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString table(const char *name) { return '"' + QString::fromUtf8(name) + '"'; }

// An empty text is stored as the empty text, never as null.
QVariant text(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

// The columns of `kund` the editor reads and writes, in one order for reading
// and inserting; kundnr and datum lead, so an update skips the first two.
const QStringList kCustomerColumns{
    "kundnr",    "datum",   "attension", "företagsnamn", "förnamn", "efternamn",      "adress",
    "postnr",    "ort",     "personnr",  "telefonnr",    "mobilnr", "telearb",        "faxnr",
    "epost",     "kundtyp", "ovrigt",    "PROVISION",    "SLAGAVGIFT", "PUBLISH_ON_WWW", "SEND_EMAIL",
    "LAND"};

const QStringList kCostColumns{"STADNING",   "FORSKOTT", "FRAKT",      "KOST1",          "KOST1_TEXT",
                               "KOST2",      "KOST2_TEXT", "KOST3",    "KOST3_TEXT",     "PAYED_CATALOUGE"};

QString quotedList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << '"' + column + '"';
    return quoted.join(QStringLiteral(", "));
}

QVariantList customerValues(const CustomerRecord &c)
{
    return {c.number,      text(c.datum),     text(c.attension),  text(c.foretagsnamn), text(c.fornamn),
            text(c.efternamn), text(c.adress), text(c.postnr),    text(c.ort),          text(c.personnr),
            text(c.telefonnr), text(c.mobilnr), text(c.telearb),  text(c.faxnr),        text(c.epost),
            text(c.kundtyp), text(c.ovrigt),  text(c.provision),  text(c.slagavgift),   text(c.publishOnWww),
            text(c.sendEmail), text(c.land)};
}

QVariantList costValues(const CustomerCosts &c)
{
    return {text(c.stadning), text(c.forskott),  text(c.frakt),     text(c.kost1),    text(c.kost1Text),
            text(c.kost2),    text(c.kost2Text), text(c.kost3),     text(c.kost3Text), text(c.payedCatalogue)};
}

bool fail(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = dbErrorText(query.lastError());
    return false;
}

// Runs a query that lists one text column.
bool readTexts(const QSqlDatabase &db, const QString &sql, QStringList &texts, QString *error)
{
    QSqlQuery query(db);
    if (!ExecBound(query, sql, {}))
        return fail(query, error);
    texts.clear();
    while (query.next())
        texts << query.value(0).toString();
    return true;
}

// Inserts or updates the cost row of (number, auction).
bool writeCosts(const QSqlDatabase &db, qint64 number, const QString &auction, const CustomerCosts &costs,
                QString *error)
{
    const QString costs_ = table(Schema::kKostnader);
    QSqlQuery count(db);
    if (!ExecBound(count, "SELECT count(*) FROM " + costs_ + " WHERE KUNDNR = ? AND AUKTIONSNAMN = ?",
                   {number, auction}) ||
        !count.next())
        return fail(count, error);
    const bool exists = count.value(0).toLongLong() > 0;
    count.finish();

    QSqlQuery write(db);
    if (exists) {
        QStringList sets;
        for (const QString &column : kCostColumns)
            sets << '"' + column + "\" = ?";
        QVariantList values = costValues(costs);
        values << number << auction;
        if (!ExecBound(write, "UPDATE " + costs_ + " SET " + sets.join(QStringLiteral(", ")) +
                                  " WHERE KUNDNR = ? AND AUKTIONSNAMN = ?",
                       values))
            return fail(write, error);
        return true;
    }
    QVariantList values{number, auction};
    values << costValues(costs);
    if (!ExecBound(write,
                   "INSERT INTO " + costs_ + " (\"KUNDNR\", \"AUKTIONSNAMN\", " + quotedList(kCostColumns) +
                       ") VALUES (?, ?" + QStringLiteral(", ?").repeated(kCostColumns.size()) + ")",
                   values))
        return fail(write, error);
    return true;
}

bool commit(DbTransaction &transaction, QString *error)
{
    if (transaction.commit())
        return true;
    if (error)
        *error = dbErrorText(transaction.lastError());
    return false;
}

} // namespace

bool ReadCustomerRecord(const QSqlDatabase &db, qint64 number, std::optional<CustomerRecord> &row, QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!ExecBound(query, "SELECT " + quotedList(kCustomerColumns) + " FROM " + table(Schema::kKund) +
                              " WHERE kundnr = ?",
                   {number}))
        return fail(query, error);
    if (!query.next())
        return true;
    auto v = [&query](int i) { return query.value(i).toString(); };
    CustomerRecord c;
    c.number = number;
    c.datum = v(1);
    c.attension = v(2);
    c.foretagsnamn = v(3);
    c.fornamn = v(4);
    c.efternamn = v(5);
    c.adress = v(6);
    c.postnr = v(7);
    c.ort = v(8);
    c.personnr = v(9);
    c.telefonnr = v(10);
    c.mobilnr = v(11);
    c.telearb = v(12);
    c.faxnr = v(13);
    c.epost = v(14);
    c.kundtyp = v(15);
    c.ovrigt = v(16);
    c.provision = v(17);
    c.slagavgift = v(18);
    c.publishOnWww = v(19);
    c.sendEmail = v(20);
    c.land = v(21);
    row = c;
    return true;
}

bool ReadCustomerCosts(const QSqlDatabase &db, qint64 number, const QString &auction,
                       std::optional<CustomerCosts> &row, QString *error)
{
    row.reset();
    QSqlQuery query(db);
    if (!ExecBound(query, "SELECT " + quotedList(kCostColumns) + ", \"FAKTURA_DATUM\" FROM " +
                              table(Schema::kKostnader) + " WHERE KUNDNR = ? AND AUKTIONSNAMN = ?",
                   {number, text(auction)}))
        return fail(query, error);
    if (!query.next())
        return true;
    auto v = [&query](int i) { return query.value(i).toString(); };
    row = CustomerCosts{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)};
    return true;
}

bool ReadCustomerCountries(const QSqlDatabase &db, QStringList &countries, QString *error)
{
    return readTexts(db, "SELECT DISTINCT LAND FROM " + table(Schema::kKund) + " WHERE LAND IS NOT NULL", countries,
                     error);
}

bool ReadCategoryNames(const QSqlDatabase &db, QStringList &categories, QString *error)
{
    return readTexts(db, "SELECT DISTINCT typ FROM " + table(Schema::kKategori), categories, error);
}

bool ReadAuctionNames(const QSqlDatabase &db, QStringList &names, QString *error)
{
    return readTexts(db, "SELECT namn FROM " + table(Schema::kAuktion), names, error);
}

bool ReadAuctionFees(const QSqlDatabase &db, const QString &auction, std::optional<AuctionFeeTexts> &fees,
                     QString *error)
{
    fees.reset();
    QSqlQuery query(db);
    if (!ExecBound(query,
                   "SELECT \"momsPåAv\", moms, slagavgift, kopareavgift FROM " + table(Schema::kAuktion) +
                       " WHERE namn = ?",
                   {text(auction)}))
        return fail(query, error);
    if (!query.next())
        return true;
    fees = AuctionFeeTexts{qint16(query.value(0).toString().trimmed().toInt()), query.value(1).toString(),
                       query.value(2).toString(), query.value(3).toString()};
    return true;
}

bool NeighbourCustomerNumber(const QSqlDatabase &db, qint64 number, Neighbour side, std::optional<qint64> &found,
                             QString *error)
{
    found.reset();
    // Only whole numbers count, and the number travels as text so that no
    // driver narrows it.
    const QString sql = side == Neighbour::Above
                            ? "SELECT CAST(kundnr AS TEXT) FROM " + table(Schema::kKund) +
                                  " WHERE typeof(kundnr) = 'integer' AND kundnr > ? ORDER BY kundnr LIMIT 1"
                            : "SELECT CAST(kundnr AS TEXT) FROM " + table(Schema::kKund) +
                                  " WHERE typeof(kundnr) = 'integer' AND kundnr < ? ORDER BY kundnr DESC LIMIT 1";
    QSqlQuery query(db);
    if (!ExecBound(query, sql, {number}))
        return fail(query, error);
    if (query.next())
        found = query.value(0).toString().toLongLong();
    return true;
}

InsertOutcome InsertCustomer(const QSqlDatabase &db, const CustomerRecord &customer, const QString &auction,
                             const CustomerCosts &costs, QString *error)
{
    DbTransaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = dbErrorText(transaction.lastError());
        return InsertOutcome::Failed;
    }
    CustomerRecord dated = customer;
    dated.datum = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList values = customerValues(dated);
    values << customer.number;
    QSqlQuery insert(db);
    // The test for a taken number and the insert are one statement: the
    // database takes its write lock for both, so another workstation cannot
    // slip in between.
    if (!ExecBound(insert,
                   "INSERT INTO " + table(Schema::kKund) + " (" + quotedList(kCustomerColumns) + ") SELECT ?" +
                       QStringLiteral(", ?").repeated(kCustomerColumns.size() - 1) + " WHERE NOT EXISTS (SELECT 1 FROM " +
                       table(Schema::kKund) + " WHERE kundnr = ?)",
                   values)) {
        fail(insert, error);
        return InsertOutcome::Failed;
    }
    if (insert.numRowsAffected() != 1)
        return InsertOutcome::NumberTaken;
    if (!auction.isEmpty() && !writeCosts(db, customer.number, auction, costs, error))
        return InsertOutcome::Failed;
    return commit(transaction, error) ? InsertOutcome::Inserted : InsertOutcome::Failed;
}

bool ImportCustomer(const QSqlDatabase &db, const CustomerRecord &customer, qint64 *storedAs, QString *error)
{
    const QString kund = table(Schema::kKund);
    qint64 number = customer.number;
    QSqlQuery count(db);
    if (!ExecBound(count, "SELECT count(*) FROM " + kund + " WHERE kundnr = ?", {number}) || !count.next())
        return fail(count, error);
    if (count.value(0).toLongLong() > 0) {
        QSqlQuery highest(db);
        if (!ExecBound(highest, "SELECT max(kundnr) FROM " + kund, {}) || !highest.next())
            return fail(highest, error);
        number = highest.value(0).toLongLong() + 1;
    }
    count.finish();

    // Everything but the mail flag and the country, which stay null.
    const QStringList columns = kCustomerColumns.mid(0, kCustomerColumns.size() - 2);
    CustomerRecord row = customer;
    row.number = number;
    row.datum = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    row.publishOnWww = QStringLiteral("0");
    const QVariantList values = customerValues(row).mid(0, columns.size());
    QSqlQuery insert(db);
    if (!ExecBound(insert,
                   "INSERT INTO " + kund + " (" + quotedList(columns) + ") VALUES (?" +
                       QStringLiteral(", ?").repeated(columns.size() - 1) + ")",
                   values))
        return fail(insert, error);
    if (storedAs)
        *storedAs = number;
    return true;
}

bool UpdateCustomer(const QSqlDatabase &db, const CustomerRecord &customer, const QString &auction,
                    const CustomerCosts &costs, QString *error)
{
    DbTransaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = dbErrorText(transaction.lastError());
        return false;
    }
    QStringList sets;
    for (qsizetype i = 2; i < kCustomerColumns.size(); ++i)
        sets << '"' + kCustomerColumns[i] + "\" = ?";
    QVariantList values = customerValues(customer).mid(2);
    values << customer.number;
    QSqlQuery update(db);
    if (!ExecBound(update,
                   "UPDATE " + table(Schema::kKund) + " SET " + sets.join(QStringLiteral(", ")) + " WHERE kundnr = ?",
                   values))
        return fail(update, error);
    if (!auction.isEmpty() && !writeCosts(db, customer.number, auction, costs, error))
        return false;
    return commit(transaction, error);
}
