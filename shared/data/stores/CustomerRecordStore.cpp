#include "shared/data/stores/CustomerRecordStore.h"

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/CustomerCategoryStore.h"
#include "shared/data/stores/RowFields.h"
#include "shared/data/stores/StoreSql.h"

#include <QDate>
#include <QSqlError>
#include <QVariant>

namespace CustomerRecordStore {
namespace {

using store_sql::table;

// An empty text is stored as the empty text, never as null.
QVariant text(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

// The columns of `kund` the editor edits, with the field each fills, in the
// order of the row.
const TextColumn<CustomerRecord> kEditedCustomerColumns[] = {
    {"attension", &CustomerRecord::attension},   {"företagsnamn", &CustomerRecord::foretagsnamn},
    {"förnamn", &CustomerRecord::fornamn},       {"efternamn", &CustomerRecord::efternamn},
    {"adress", &CustomerRecord::adress},         {"postnr", &CustomerRecord::postnr},
    {"ort", &CustomerRecord::ort},               {"personnr", &CustomerRecord::personnr},
    {"telefonnr", &CustomerRecord::telefonnr},   {"mobilnr", &CustomerRecord::mobilnr},
    {"telearb", &CustomerRecord::telearb},       {"faxnr", &CustomerRecord::faxnr},
    {"epost", &CustomerRecord::epost},           {"kundtyp", &CustomerRecord::kundtyp},
    {"ovrigt", &CustomerRecord::ovrigt},         {"PROVISION", &CustomerRecord::provision},
    {"SLAGAVGIFT", &CustomerRecord::slagavgift}, {"PUBLISH_ON_WWW", &CustomerRecord::publishOnWww},
    {"SEND_EMAIL", &CustomerRecord::sendEmail},  {"LAND", &CustomerRecord::land},
};

// The columns of `kostnader` the editor edits, with their fields.
const TextColumn<CustomerCosts> kEditedCostColumns[] = {
    {"STADNING", &CustomerCosts::stadning},   {"FORSKOTT", &CustomerCosts::forskott},
    {"FRAKT", &CustomerCosts::frakt},         {"KOST1", &CustomerCosts::kost1},
    {"KOST1_TEXT", &CustomerCosts::kost1Text}, {"KOST2", &CustomerCosts::kost2},
    {"KOST2_TEXT", &CustomerCosts::kost2Text}, {"KOST3", &CustomerCosts::kost3},
    {"KOST3_TEXT", &CustomerCosts::kost3Text}, {"PAYED_CATALOUGE", &CustomerCosts::payedCatalogue},
};

template <class Columns> QStringList namesOf(const Columns &columns)
{
    QStringList names;
    for (const auto &column : columns)
        names << QString::fromUtf8(column.column);
    return names;
}

// The columns of `kund` the editor reads and inserts, in one order; kundnr
// and datum lead.
const QStringList kCustomerColumns = QStringList{"kundnr", "datum"} + namesOf(kEditedCustomerColumns);
const QStringList kCostColumns = namesOf(kEditedCostColumns);

QString quotedList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << CommonName(column);
    return quoted.join(QStringLiteral(", "));
}

QVariantList customerValues(const CustomerRecord &c)
{
    QVariantList values{c.number, text(c.datum)};
    for (const TextColumn<CustomerRecord> &column : kEditedCustomerColumns)
        values << text(c.*column.field);
    return values;
}

QVariantList costValues(const CustomerCosts &c)
{
    QVariantList values;
    for (const TextColumn<CustomerCosts> &column : kEditedCostColumns)
        values << text(c.*column.field);
    return values;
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
// narrows it. The text has a name of its own: the server would otherwise name
// it after the column, and its ORDER BY would then sort the text (17 before 6).
QString neighbourStatement(Neighbour side)
{
    return side == Neighbour::Above ? "SELECT CAST(kundnr AS TEXT) AS nummer FROM " + kund() +
            " WHERE typeof(kundnr) = 'integer' AND kundnr > ? ORDER BY kundnr LIMIT 1"
                                    : "SELECT CAST(kundnr AS TEXT) AS nummer FROM " + kund() +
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

QString customerKey() { return CommonName("kundnr"); }
QStringList costKey() { return {CommonName("KUNDNR"), CommonName("AUKTIONSNAMN")}; }

// The forms of the guarded writes of the customer's row and of his costs.
QStringList editStatements()
{
    return RowEditStatements(kund(), {customerKey()}, ColumnNames(kEditedCustomerColumns), {}) +
        RowEditStatements(kostnader(), costKey(), ColumnNames(kEditedCostColumns), {});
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

// Where his costs in `auction` stand: no auction has that name (costs under
// it would belong to no auction, and no list would ever show them), he has
// no cost row there, or he has one (several, in an older database, are told
// by the row edit, which writes none of them).
enum class CostRow { NoAuction, Missing, Exists };
DbResult<CostRow> costRowOf(const QSqlDatabase &db, qint64 number, const QString &auction)
{
    Statement auctions(db);
    if (!auctions.run(auctionCountStatement(), {auction}) || !auctions.next())
        return auctions.lastError();
    if (auctions.value(0).toLongLong() == 0)
        return CostRow::NoAuction;
    auctions.finish();

    Statement count(db);
    if (!count.run(costCountStatement(), {number, auction}) || !count.next())
        return count.lastError();
    return count.value(0).toLongLong() > 0 ? CostRow::Exists : CostRow::Missing;
}

DbResult<void> insertCosts(const QSqlDatabase &db, qint64 number, const QString &auction, const CustomerCosts &costs)
{
    QVariantList values{number, auction};
    values << costValues(costs);
    Statement insert(db);
    if (!insert.run(costInsertStatement(), values))
        return insert.lastError();
    return {};
}

// Inserts or updates the cost row of (number, auction). Writes nothing when
// no auction has that name: false then.
DbResult<bool> writeCosts(const QSqlDatabase &db, qint64 number, const QString &auction, const CustomerCosts &costs)
{
    const DbResult<CostRow> row = costRowOf(db, number, auction);
    if (!row)
        return row.error();
    if (*row == CostRow::NoAuction)
        return false;
    if (*row == CostRow::Missing) {
        const DbResult<void> inserted = insertCosts(db, number, auction, costs);
        if (!inserted)
            return inserted.error();
        return true;
    }
    QVariantList values = costValues(costs);
    values << number << auction;
    Statement update(db);
    if (!update.run(costUpdateStatement(), values))
        return update.lastError();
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

RowEdit customerEdit(const CustomerEdit &edit)
{
    return RowEdit{kund(), {{customerKey(), edit.number}},
                   ShownRowEdits(kEditedCustomerColumns, edit.loaded, edit.shown, edit.written), {}};
}

// His cost row as loaded: a row made meanwhile by another workstation is
// compared with what the window showed, as if it had made it.
RowEdit costEdit(const CustomerEdit &edit, const QString &auction)
{
    const CustomerCosts &loaded = edit.loadedCosts ? *edit.loadedCosts : edit.shownCosts;
    return RowEdit{kostnader(), {{costKey()[0], edit.number}, {costKey()[1], auction}},
                   ShownRowEdits(kEditedCostColumns, loaded, edit.shownCosts, edit.writtenCosts), {}};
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
    int i = 2;
    for (const TextColumn<CustomerRecord> &column : kEditedCustomerColumns)
        c.*column.field = v(i++);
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
    CustomerCosts costs;
    int i = 0;
    for (const TextColumn<CustomerCosts> &column : kEditedCostColumns)
        costs.*column.field = query.value(i++).toString();
    costs.invoiceDate = query.value(i).toString();
    return std::optional<CustomerCosts>(costs);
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

QList<CustomerField> EditedCustomerFields() { return FieldsOf(kEditedCustomerColumns); }

QList<CostField> EditedCostFields() { return FieldsOf(kEditedCostColumns); }

DbResult<SaveResult> UpdateCustomer(const QSqlDatabase &db, const QString &auction, const CustomerEdit &edit)
{
    // Leaving without the commit rolls back whatever was written.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    if (!SameStoredValue(edit.shown.kundtyp, edit.written.kundtyp)) {
        const DbResult<bool> category = categoryExists(db, edit.written.kundtyp);
        if (!category)
            return category.error();
        if (!*category)
            return SaveResult{SaveOutcome::NoSuchCategory, {}, {}};
    }

    SaveResult result;
    const DbResult<RowEditResult> customer = WriteRowEdit(db, customerEdit(edit));
    if (!customer)
        return customer.error();
    if (customer->outcome == RowEditOutcome::Gone)
        return SaveResult{SaveOutcome::CustomerGone, {}, {}};
    // An older database may hold his number twice: neither row is written.
    if (customer->outcome == RowEditOutcome::Several)
        return SaveResult{SaveOutcome::SeveralCustomers, {}, {}};
    result.staleCustomer = StaleTexts(kEditedCustomerColumns, customer->stale);

    // His costs are written, or their stale fields gathered, even when his
    // row is stale: the message names every field that collided.
    bool costsWritten = true;
    if (!auction.isEmpty()) {
        const DbResult<CostRow> row = costRowOf(db, edit.number, auction);
        if (!row)
            return row.error();
        costsWritten = *row != CostRow::NoAuction;
        if (*row == CostRow::Exists) {
            const DbResult<RowEditResult> costs = WriteRowEdit(db, costEdit(edit, auction));
            if (!costs)
                return costs.error();
            // Several cost rows of his in the auction (an older database):
            // neither is written.
            if (costs->outcome == RowEditOutcome::Several)
                return SaveResult{SaveOutcome::SeveralCosts, {}, {}};
            result.staleCosts = StaleTexts(kEditedCostColumns, costs->stale);
        } else if (*row == CostRow::Missing && edit.loadedCosts) {
            // Never written back to life.
            return SaveResult{SaveOutcome::CostsGone, {}, {}};
        } else if (*row == CostRow::Missing) {
            const DbResult<void> inserted = insertCosts(db, edit.number, auction, edit.writtenCosts);
            if (!inserted)
                return inserted.error();
        }
    }
    if (!result.staleCustomer.isEmpty() || !result.staleCosts.isEmpty()) {
        result.outcome = SaveOutcome::Stale;
        return result;
    }
    if (!transaction.commit())
        return transaction.lastError();
    result.outcome = costsWritten ? SaveOutcome::Written : SaveOutcome::NoSuchAuction;
    return result;
}

QStringList Statements()
{
    return QStringList{customerStatement(),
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
            importStatement()} +
        editStatements();
}

QStringList WriteLockStatements()
{
    return QStringList{auctionCountStatement(), costCountStatement(), costUpdateStatement(),
            costInsertStatement(),   insertStatement(),    numberCountStatement(),
            highestStatement(),      importStatement()} +
        editStatements();
}

} // namespace CustomerRecordStore
