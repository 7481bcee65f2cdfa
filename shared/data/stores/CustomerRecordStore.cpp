#include "shared/data/stores/CustomerRecordStore.h"

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/data/stores/StoreSql.h"

#include <QDate>
#include <QSqlError>
#include <QVariant>

namespace CustomerRecordStore {
namespace {

using store_sql::table;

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
        quoted << CommonName(column);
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

// --- The statements ------------------------------------------------------------------

QString kund()
{
    return table(Schema::kKund);
}
QString kostnader()
{
    return table(Schema::kKostnader);
}

QString customerStatement()
{
    return "SELECT " + quotedList(kCustomerColumns) + " FROM " + kund() + " WHERE kundnr = ?";
}

QString costsStatement()
{
    return "SELECT " + quotedList(kCostColumns) + ", \"FAKTURA_DATUM\" FROM " + kostnader() +
        " WHERE kundnr = ? AND auktionsnamn = ?";
}

QString countriesStatement()
{
    return "SELECT DISTINCT land FROM " + kund() + " WHERE land IS NOT NULL";
}
QString categoriesStatement()
{
    return "SELECT DISTINCT typ FROM " + table(Schema::kKategori);
}
QString auctionNamesStatement()
{
    return "SELECT namn FROM " + table(Schema::kAuktion) + " ORDER BY rowid";
}

QString feesStatement()
{
    return "SELECT \"momsPåAv\", moms, slagavgift, kopareavgift FROM " + table(Schema::kAuktion) + " WHERE namn = ?";
}

// Only whole numbers count, and the number travels as text so that no driver
// narrows it.
QString neighbourStatement(Neighbour side)
{
    return side == Neighbour::Above ? "SELECT CAST(kundnr AS TEXT) FROM " + kund() +
            " WHERE typeof(kundnr) = 'integer' AND kundnr > ? ORDER BY kundnr LIMIT 1"
                                    : "SELECT CAST(kundnr AS TEXT) FROM " + kund() +
            " WHERE typeof(kundnr) = 'integer' AND kundnr < ? ORDER BY kundnr DESC LIMIT 1";
}

QString auctionCountStatement()
{
    return "SELECT count(*) FROM " + table(Schema::kAuktion) + " WHERE namn = ?";
}

QString costCountStatement()
{
    return "SELECT count(*) FROM " + kostnader() + " WHERE kundnr = ? AND auktionsnamn = ?";
}

QString costUpdateStatement()
{
    QStringList sets;
    for (const QString &column : kCostColumns)
        sets << CommonName(column) + " = ?";
    return "UPDATE " + kostnader() + " SET " + sets.join(QStringLiteral(", ")) +
        " WHERE kundnr = ? AND auktionsnamn = ?";
}

QString costInsertStatement()
{
    return "INSERT INTO " + kostnader() + " (\"KUNDNR\", \"AUKTIONSNAMN\", " + quotedList(kCostColumns) +
        ") VALUES (?, ?" + QStringLiteral(", ?").repeated(kCostColumns.size()) + ")";
}

// The test for a taken number and the insert are one statement, run under
// the write lock, so another workstation cannot slip in between.
QString insertStatement()
{
    return "INSERT INTO " + kund() + " (" + quotedList(kCustomerColumns) + ") SELECT ?" +
        QStringLiteral(", ?").repeated(kCustomerColumns.size() - 1) + " WHERE NOT EXISTS (SELECT 1 FROM " + kund() +
        " WHERE kundnr = ?)";
}

QString numberCountStatement()
{
    return "SELECT count(*) FROM " + kund() + " WHERE kundnr = ?";
}
QString highestStatement()
{
    return "SELECT max(kundnr) FROM " + kund();
}

// An import leaves the mail flag and the country, the last two columns, null.
QStringList importColumns()
{
    return kCustomerColumns.mid(0, kCustomerColumns.size() - 2);
}

QString importStatement()
{
    const QStringList columns = importColumns();
    return "INSERT INTO " + kund() + " (" + quotedList(columns) + ") VALUES (?" +
        QStringLiteral(", ?").repeated(columns.size() - 1) + ")";
}

QString updateStatement()
{
    QStringList sets;
    for (qsizetype i = 2; i < kCustomerColumns.size(); ++i)
        sets << CommonName(kCustomerColumns[i]) + " = ?";
    return "UPDATE " + kund() + " SET " + sets.join(QStringLiteral(", ")) + " WHERE kundnr = ?";
}

// --- Running them --------------------------------------------------------------------

// Runs a query that lists one text column.
DbResult<QStringList> readTexts(const QSqlDatabase &db, const QString &sql)
{
    Statement query(db);
    if (!query.run(sql))
        return query.lastError();
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    return texts;
}

// Inserts or updates the cost row of (number, auction). Writes nothing when
// no auction has that name: costs under it would belong to no auction, and
// no list would ever show them. False then.
DbResult<bool> writeCosts(const QSqlDatabase &db, qint64 number, const QString &auction, const CustomerCosts &costs)
{
    Statement auctions(db);
    if (!auctions.run(auctionCountStatement(), {auction}) || !auctions.next())
        return auctions.lastError();
    if (auctions.value(0).toLongLong() == 0)
        return false;
    auctions.finish();

    Statement count(db);
    if (!count.run(costCountStatement(), {number, auction}) || !count.next())
        return count.lastError();
    const bool exists = count.value(0).toLongLong() > 0;
    count.finish();

    Statement write(db);
    if (exists) {
        QVariantList values = costValues(costs);
        values << number << auction;
        if (!write.run(costUpdateStatement(), values))
            return write.lastError();
        return true;
    }
    QVariantList values{number, auction};
    values << costValues(costs);
    if (!write.run(costInsertStatement(), values))
        return write.lastError();
    return true;
}

// True when a category is named `name` (see InsertCustomer).
DbResult<bool> categoryExists(const QSqlDatabase &db, const QString &name)
{
    const DbResult<qint64> named = CustomerCategoryStore::CountCategoriesNamed(db, text(name).toString());
    if (!named)
        return named.error();
    return *named != 0;
}

// The costs of an auction the customer is saved with; a save without an
// auction has none to write (true).
DbResult<bool> writeCostsOfAuction(const QSqlDatabase &db, qint64 number, const QString &auction,
                                   const CustomerCosts &costs)
{
    if (auction.isEmpty())
        return true;
    return writeCosts(db, number, auction, costs);
}

} // namespace

DbResult<std::optional<CustomerRecord>> ReadCustomerRecord(const QSqlDatabase &db, qint64 number)
{
    Statement query(db);
    if (!query.run(customerStatement(), {number}))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return std::optional<CustomerRecord>();
    }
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
    return std::optional<CustomerRecord>(c);
}

DbResult<std::optional<CustomerCosts>> ReadCustomerCosts(const QSqlDatabase &db, qint64 number, const QString &auction)
{
    Statement query(db);
    if (!query.run(costsStatement(), {number, text(auction)}))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return std::optional<CustomerCosts>();
    }
    auto v = [&query](int i) { return query.value(i).toString(); };
    return std::optional<CustomerCosts>(
        CustomerCosts{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)});
}

DbResult<QStringList> ReadCustomerCountries(const QSqlDatabase &db)
{
    return readTexts(db, countriesStatement());
}

DbResult<QStringList> ReadCategoryNames(const QSqlDatabase &db)
{
    return readTexts(db, categoriesStatement());
}

DbResult<QStringList> ReadAuctionNames(const QSqlDatabase &db)
{
    return readTexts(db, auctionNamesStatement());
}

DbResult<std::optional<AuctionFeeTexts>> ReadAuctionFees(const QSqlDatabase &db, const QString &auction)
{
    Statement query(db);
    if (!query.run(feesStatement(), {text(auction)}))
        return query.lastError();
    if (!query.next()) {
        if (query.lastError().isValid())
            return query.lastError();
        return std::optional<AuctionFeeTexts>();
    }
    return std::optional<AuctionFeeTexts>(AuctionFeeTexts{qint16(query.value(0).toString().trimmed().toInt()),
                                                          query.value(1).toString(), query.value(2).toString(),
                                                          query.value(3).toString()});
}

DbResult<std::optional<qint64>> NeighbourCustomerNumber(const QSqlDatabase &db, qint64 number, Neighbour side)
{
    Statement query(db);
    if (!query.run(neighbourStatement(side), {number}))
        return query.lastError();
    if (query.next())
        return std::optional<qint64>(query.value(0).toString().toLongLong());
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<qint64>();
}

DbResult<InsertOutcome> InsertCustomer(const QSqlDatabase &db, const CustomerRecord &customer, const QString &auction,
                                       const CustomerCosts &costs)
{
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    const DbResult<bool> category = categoryExists(db, customer.kundtyp);
    if (!category)
        return category.error();
    if (!*category)
        return InsertOutcome::NoSuchCategory;
    CustomerRecord dated = customer;
    dated.datum = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList values = customerValues(dated);
    values << customer.number;
    Statement insert(db);
    if (!insert.run(insertStatement(), values)) {
        // The server's key on the number refused what the test let through.
        if (insert.dialect().isUniqueKeyRefusal(insert.lastError()))
            return InsertOutcome::NumberTaken;
        return insert.lastError();
    }
    if (insert.numRowsAffected() != 1)
        return InsertOutcome::NumberTaken;
    const DbResult<bool> costsWritten = writeCostsOfAuction(db, customer.number, auction, costs);
    if (!costsWritten)
        return costsWritten.error();
    if (!transaction.commit())
        return transaction.lastError();
    return *costsWritten ? InsertOutcome::Inserted : InsertOutcome::InsertedWithoutCosts;
}

DbResult<qint64> ImportCustomer(const QSqlDatabase &db, const CustomerRecord &customer)
{
    qint64 number = customer.number;
    Statement count(db);
    if (!count.run(numberCountStatement(), {number}) || !count.next())
        return count.lastError();
    if (count.value(0).toLongLong() > 0) {
        Statement highest(db);
        if (!highest.run(highestStatement()) || !highest.next())
            return highest.lastError();
        number = highest.value(0).toLongLong() + 1;
    }
    count.finish();

    CustomerRecord row = customer;
    row.number = number;
    row.datum = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    row.publishOnWww = QStringLiteral("0");
    const QVariantList values = customerValues(row).mid(0, importColumns().size());
    Statement insert(db);
    if (!insert.run(importStatement(), values))
        return insert.lastError();
    return number;
}

DbResult<CostsOutcome> UpdateCustomer(const QSqlDatabase &db, const CustomerRecord &customer, const QString &auction,
                                      const CustomerCosts &costs)
{
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    const DbResult<bool> category = categoryExists(db, customer.kundtyp);
    if (!category)
        return category.error();
    if (!*category)
        return CostsOutcome::NoSuchCategory;
    QVariantList values = customerValues(customer).mid(2);
    values << customer.number;
    Statement update(db);
    if (!update.run(updateStatement(), values))
        return update.lastError();
    const DbResult<bool> costsWritten = writeCostsOfAuction(db, customer.number, auction, costs);
    if (!costsWritten)
        return costsWritten.error();
    if (!transaction.commit())
        return transaction.lastError();
    return *costsWritten ? CostsOutcome::Written : CostsOutcome::NoSuchAuction;
}

QStringList Statements()
{
    return {customerStatement(),
            costsStatement(),
            countriesStatement(),
            categoriesStatement(),
            auctionNamesStatement(),
            feesStatement(),
            neighbourStatement(Neighbour::Above),
            neighbourStatement(Neighbour::Below),
            auctionCountStatement(),
            costCountStatement(),
            costUpdateStatement(),
            costInsertStatement(),
            insertStatement(),
            numberCountStatement(),
            highestStatement(),
            importStatement(),
            updateStatement()};
}

QStringList WriteLockStatements()
{
    return {auctionCountStatement(), costCountStatement(), costUpdateStatement(),
            costInsertStatement(),   insertStatement(),    numberCountStatement(),
            highestStatement(),      importStatement(),    updateStatement()};
}

} // namespace CustomerRecordStore
