/*
 * Builds the SQL text of each read that the payment desk and the cash-desk report make. Each read
 * runs its text through store_sql's readFirst or readRows with bound values, and a small converter
 * turns every result row into a plain struct or text. The statement builders sit in the anonymous
 * namespace, so the reads, Statements() and WriteLockStatements() all get identical text from one
 * place. The cash-sale reads try the lot's key first and then fall back to rows of an earlier
 * release, matched by auction and by words. The reads share no state; each takes the open database
 * handle.
 */
#include "shared/data/stores/PaymentStore.h"

#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlQuery>

#include <algorithm>

namespace PaymentStore {

using store_sql::readFirst;
using store_sql::readRows;
using store_sql::table;
using store_sql::textOf;

namespace {

// --- The statements ------------------------------------------------------------------

// The columns of a BuyerObjectRow, in its order.
const QString kObjectColumns =
    QStringLiteral("objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, droitdesuit, ") +
    QString::fromLatin1(Schema::kRowKey);

QString addressStatement()
{
    // The column order must match indices 0 to 9 in ReadCustomerAddress; reordering a column here
    // means reordering the reads there.
    return "SELECT företagsnamn, förnamn, efternamn, adress, postnr, ort, telefonnr, mobilnr, attension, land "
           "FROM " +
        table(Schema::kKund) + " WHERE kundnr = ?";
}

QString invoiceDateStatement()
{
    // The marks bind kundnr first and the auction second, and only the first matching row is used.
    return "SELECT faktura_datum FROM " + table(Schema::kKostnader) + " WHERE kundnr = ? AND auktionsnamn = ?";
}

QString buyerObjectsStatement(BuyerObjects which)
{
    // For BuyerObjects::All, paid stays empty, so no betald condition is added.
    QString paid;
    // MarkedNej takes exactly 'Nej'. NotPaid takes any text other than 'Ja', an empty one
    // included. Under SQL rules, a NULL betald satisfies neither condition.
    if (which == BuyerObjects::MarkedNej)
        paid = QStringLiteral(" AND betald = 'Nej'");
    else if (which == BuyerObjects::NotPaid)
        paid = QStringLiteral(" AND betald <> 'Ja'");
    // Ordering by rowid after objektnr puts objects that share a number in the order they were
    // stored.
    return "SELECT " + kObjectColumns + " FROM " + table(Schema::kObjekt) +
        " WHERE auktionsnamn = ? AND kundnr_köp = ?" + paid + " ORDER BY objektnr, rowid";
}

QString unpaidObjectStatement()
{
    // The number binds as a double. Ordering by rowid puts the first stored row first when one
    // number occurs twice.
    return "SELECT " + kObjectColumns + " FROM " + table(Schema::kObjekt) +
        " WHERE auktionsnamn = ? AND betald <> 'Ja' AND objektnr = ? ORDER BY rowid";
}

QString auctionObjectStatement()
{
    return "SELECT " + kObjectColumns + " FROM " + table(Schema::kObjekt) +
        " WHERE auktionsnamn = ? AND objektnr = ? ORDER BY rowid";
}

QString cardStatement()
{
    // Fifteen columns, read by index 0 to 14 in ReadCustomerCardRow; the count there must follow
    // any change here.
    return "SELECT attension, företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, telefonnr, "
           "mobilnr, telearb, faxnr, epost, kundtyp, ovrigt FROM " +
        table(Schema::kKund) + " WHERE kundnr = ?";
}

QString otherKindsStatement()
{
    // trim drops kinds that are empty or blank. A NULL typ passes neither test, so it is also left
    // out.
    return "SELECT DISTINCT typ FROM " + table(Schema::kInkomster) +
        " WHERE typ NOT IN ('Kontant', 'Faktura', 'Check', 'Kort', 'Konto') AND trim(typ) <> ''";
}

QString deskNamesStatement()
{
    // The condition kassa <> '' also drops rows whose kassa is NULL.
    return "SELECT DISTINCT kassa FROM " + table(Schema::kObjekt) + " WHERE kassa <> '' AND auktionsnamn = ?";
}

// In number order, as the auction's index gives them.
QString deskObjectsStatement(bool oneDesk)
{
    // With oneDesk there is a second mark after the auction's, so the desk must be bound second.
    return "SELECT kassa, objektnr, beskrivning, droitdesuit, pris, kassa_tot_summa FROM " + table(Schema::kObjekt) +
        " WHERE auktionsnamn = ?" + (oneDesk ? QStringLiteral(" AND kassa = ?") : QString()) +
        " ORDER BY objektnr, rowid";
}

// The lot's key, as statements name the column.
QString lotKey()
{
    return QString::fromLatin1(Schema::kLotKey).toLower();
}

// As many marks as a word has forms: Swedish and each language of lang.sav.
QString wordMarks()
{
    return store_sql::repeated(QStringLiteral("?"), kTranslationColumns);
}

// `texts` (at least one) as the values of wordMarks(): each once, the last
// repeated.
QVariantList wordValues(const QStringList &texts)
{
    QVariantList values;
    for (qsizetype i = 0; i < kTranslationColumns; ++i)
        values << texts.value(std::min(i, texts.size() - 1));
    return values;
}

// The six columns are in the field order of PaymentAmounts, which paymentAmounts fills by index.
const QString kPaymentAmounts =
    QStringLiteral("SELECT summa_pris, summa_slag, summa_avgift, summa_moms, summa_dds, total_summa FROM ");

// A cash sale's payment row by the lot's key.
QString cashSalePaymentStatement()
{
    return kPaymentAmounts + table(Schema::kInkomster) + " WHERE " + lotKey() + " = ?";
}

// A cash sale's payment row of an earlier release: no key, no buyer, its
// description naming the object.
QString olderCashSalePaymentStatement()
{
    // The IS NULL conditions on the buyer column (named through CommonName) and on the lot key
    // keep only rows written without either value.
    return kPaymentAmounts + table(Schema::kInkomster) + " WHERE auktionsnamn = ? AND beskrivning = ? AND " +
        CommonName("KUNDNR_KÖP") + " IS NULL AND " + lotKey() + " IS NULL";
}

// A lot's receipt lines by its key: a cash receipt's have buyer "0", the
// payment desk's receipts a buyer and a number (its lists and invoices 0).
QString lotReceiptNumberStatement(LotReceipts which)
{
    // max() returns one row even when nothing matches, holding NULL; greatestNumber turns that
    // into nullopt. PaymentDesk leaves out buyer "0", the empty buyer and receipt numbers of 0 or
    // less.
    return "SELECT max(kvittonr) FROM " + table(Schema::kKvitto) + " WHERE " + lotKey() + " = ? AND " +
        (which == LotReceipts::CashSale ? QStringLiteral("kundnr_köp = '0'")
                                        : QStringLiteral("kundnr_köp <> '0' AND kundnr_köp <> '' AND kvittonr > 0"));
}

// A cash receipt's lines of an earlier release: no key, buyer "0", one line
// per object and copy.
QString olderCashReceiptNumberStatement()
{
    // Binding order: the auction, the seller, then one value for each word mark, as built by
    // wordValues.
    return "SELECT max(kvittonr) FROM " + table(Schema::kKvitto) +
        " WHERE auktionsnamn = ? AND kundnr_köp = '0' AND kundnr_sälj = ? AND txt IN (" + wordMarks() + ") AND " +
        lotKey() + " IS NULL";
}

// --- The rows ------------------------------------------------------------------------

BuyerObjectRow objectRow(const QSqlQuery &query)
{
    BuyerObjectRow r;
    // objektnr is read as a double; a value that does not convert becomes 0.
    r.objektnr = query.value(0).toDouble();
    r.beskrivning = textOf(query.value(1));
    r.kundnrKöp = textOf(query.value(2));
    r.kundnrSälj = textOf(query.value(3));
    r.pris = textOf(query.value(4));
    r.betald = textOf(query.value(5));
    r.droitdesuit = textOf(query.value(6));
    // Index 7 is the Schema::kRowKey column, which kObjectColumns appends last.
    r.rowId = query.value(7).toLongLong();
    return r;
}

QString firstText(const QSqlQuery &query)
{
    // Used by the two single-column reads; toString turns a NULL into the empty text.
    return query.value(0).toString();
}

} // namespace

DbResult<std::optional<CustomerAddress>> ReadCustomerAddress(const QSqlDatabase &db, qint64 kundnr)
{
    return readFirst(db, addressStatement(), {kundnr}, [](const QSqlQuery &query) {
        CustomerAddress a;
        a.företagsnamn = textOf(query.value(0));
        a.förnamn = textOf(query.value(1));
        a.efternamn = textOf(query.value(2));
        a.adress = textOf(query.value(3));
        a.postnr = textOf(query.value(4));
        a.ort = textOf(query.value(5));
        a.telefonnr = textOf(query.value(6));
        a.mobilnr = textOf(query.value(7));
        a.attension = textOf(query.value(8));
        a.land = textOf(query.value(9));
        return a;
    });
}

DbResult<QString> ReadInvoiceDate(const QSqlDatabase &db, qint64 kundnr, const QString &auction)
{
    // A database error passes through unchanged. A missing row becomes the empty text through
    // value_or.
    DbResult<std::optional<QString>> date = readFirst(db, invoiceDateStatement(), {kundnr, auction},
                                                      [](const QSqlQuery &query) { return textOf(query.value(0)); });
    if (!date)
        return date.error();
    return date->value_or(QString());
}

DbResult<QList<BuyerObjectRow>> ReadBuyerObjects(const QSqlDatabase &db, const QString &auction, qint64 buyer,
                                                 BuyerObjects which)
{
    // The buyer binds as text, so 42 is compared as "42", which is the form kundnr_köp is expected
    // to hold.
    return readRows(db, buyerObjectsStatement(which), {auction, QString::number(buyer)}, objectRow);
}

DbResult<QList<BuyerObjectRow>> ReadUnpaidObject(const QSqlDatabase &db, const QString &auction, double number)
{
    return readRows(db, unpaidObjectStatement(), {auction, number}, objectRow);
}

DbResult<QList<BuyerObjectRow>> ReadAuctionObject(const QSqlDatabase &db, const QString &auction, double number)
{
    return readRows(db, auctionObjectStatement(), {auction, number}, objectRow);
}

DbResult<std::optional<QStringList>> ReadCustomerCardRow(const QSqlDatabase &db, qint64 kundnr)
{
    return readFirst(db, cardStatement(), {kundnr}, [](const QSqlQuery &query) {
        QStringList values;
        // The bound 15 must equal the number of columns in cardStatement.
        for (int i = 0; i < 15; ++i)
            values << textOf(query.value(i));
        return values;
    });
}

DbResult<QStringList> ReadOtherPaymentKinds(const QSqlDatabase &db)
{
    return readRows(db, otherKindsStatement(), {}, firstText);
}

DbResult<QStringList> ReadCashDeskNames(const QSqlDatabase &db, const QString &auction)
{
    return readRows(db, deskNamesStatement(), {auction}, firstText);
}

DbResult<QList<CashDeskRow>> ReadCashDeskObjects(const QSqlDatabase &db, const QString &auction,
                                                 const std::optional<QString> &desk)
{
    // The desk goes after the auction to match the order of the marks in deskObjectsStatement.
    QVariantList values{auction};
    if (desk)
        values << *desk;
    return readRows(db, deskObjectsStatement(desk.has_value()), values, [](const QSqlQuery &query) {
        CashDeskRow r;
        // The columns stay QVariant, so a NULL remains distinct from an empty text or a zero.
        r.kassa = query.value(0);
        r.objektnr = query.value(1).toDouble();
        r.beskrivning = query.value(2);
        r.droitdesuit = query.value(3);
        r.pris = query.value(4);
        r.kassaTotSumma = query.value(5);
        return r;
    });
}

namespace {

PaymentAmounts paymentAmounts(const QSqlQuery &query)
{
    return PaymentAmounts{query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong(),
                          query.value(3).toLongLong(), query.value(4).toLongLong(), query.value(5).toLongLong()};
}

// The number a `max(kvittonr)` statement reads; nullopt for none.
DbResult<std::optional<qint64>> greatestNumber(const QSqlDatabase &db, const QString &statement,
                                               const QVariantList &values)
{
    // There are two empty cases: readFirst found no row, or the row's max() value is NULL. Both
    // become nullopt.
    DbResult<std::optional<QVariant>> greatest =
        readFirst(db, statement, values, [](const QSqlQuery &query) { return query.value(0); });
    if (!greatest)
        return greatest.error();
    if (!*greatest || (*greatest)->isNull())
        return std::optional<qint64>();
    return std::optional<qint64>((*greatest)->toLongLong());
}

} // namespace

DbResult<std::optional<CashSalePayment>> ReadCashSalePayment(const QSqlDatabase &db, qint64 objectRow,
                                                            const QString &auction, const QStringList &descriptions)
{
    // Search order: first the row that names the key (byKey true); then each description in turn,
    // where the first hit wins (byKey false). Any database error stops the search at once. With no
    // descriptions, a miss on the key gives nullopt.
    DbResult<std::optional<PaymentAmounts>> keyed =
        readFirst(db, cashSalePaymentStatement(), {objectRow}, paymentAmounts);
    if (!keyed)
        return keyed.error();
    if (*keyed)
        return std::optional<CashSalePayment>(CashSalePayment{**keyed, true});
    // One description at a time: each is found through the index (the
    // statement runs under the write lock).
    for (const QString &description : descriptions) {
        DbResult<std::optional<PaymentAmounts>> older =
            readFirst(db, olderCashSalePaymentStatement(), {auction, description}, paymentAmounts);
        if (!older)
            return older.error();
        if (*older)
            return std::optional<CashSalePayment>(CashSalePayment{**older, false});
    }
    return std::optional<CashSalePayment>();
}

DbResult<std::optional<qint64>> ReadLotReceiptNumber(const QSqlDatabase &db, qint64 objectRow, LotReceipts which)
{
    return greatestNumber(db, lotReceiptNumberStatement(which), {objectRow});
}

DbResult<std::optional<qint64>> ReadOlderCashReceiptNumber(const QSqlDatabase &db, const QString &auction,
                                                           const QString &seller, const QStringList &lines)
{
    // An empty list returns nullopt without querying, which also keeps wordValues from indexing
    // -1.
    if (lines.isEmpty())
        return std::optional<qint64>();
    return greatestNumber(db, olderCashReceiptNumberStatement(), QVariantList{auction, seller} + wordValues(lines));
}

QStringList Statements()
{
    // Lists every variant of each builder: the three BuyerObjects, both desk forms and both
    // LotReceipts, 17 texts in all.
    return {addressStatement(),
            invoiceDateStatement(),
            buyerObjectsStatement(BuyerObjects::All),
            buyerObjectsStatement(BuyerObjects::MarkedNej),
            buyerObjectsStatement(BuyerObjects::NotPaid),
            unpaidObjectStatement(),
            auctionObjectStatement(),
            cardStatement(),
            otherKindsStatement(),
            deskNamesStatement(),
            deskObjectsStatement(false),
            deskObjectsStatement(true),
            cashSalePaymentStatement(),
            olderCashSalePaymentStatement(),
            lotReceiptNumberStatement(LotReceipts::CashSale),
            lotReceiptNumberStatement(LotReceipts::PaymentDesk),
            olderCashReceiptNumberStatement()};
}

QStringList WriteLockStatements()
{
    // These eight texts come from the same builders as Statements(), so each one equals its entry
    // there character for character.
    return {addressStatement(), buyerObjectsStatement(BuyerObjects::NotPaid), unpaidObjectStatement(),
            auctionObjectStatement(), cashSalePaymentStatement(), olderCashSalePaymentStatement(),
            lotReceiptNumberStatement(LotReceipts::CashSale), lotReceiptNumberStatement(LotReceipts::PaymentDesk)};
}

} // namespace PaymentStore
