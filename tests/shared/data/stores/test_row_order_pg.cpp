// Where the programs settle a tie by the order rows were stored (SQLite's
// rowid), a row that was changed keeps its place, on the server as on the
// SQLite file: the dictionary's first of two words alike, the telephone bids
// on an object, two advance bids of the same amount, and every list whose
// order key can repeat (auctions of one date, objects of one number, one
// customer's telephone bids on one object).

#include "shared/data/modAccessHandler.h"
#include "shared/data/modLanguage.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/PrintedListReads.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>
#include <tuple>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

// A read of a list, as the texts that tell its rows apart.
using ListRead = std::function<DbResult<QStringList>()>;

// Turns a read of several rows into one text per row, kept in the order the read returned them, so
// the order itself is what gets compared; a failed read passes its error on rather than an empty
// list, which would otherwise look like a list that found no rows.
template <class Row, class Text> DbResult<QStringList> textsOf(const DbResult<QList<Row>> &rows, Text text)
{
    if (!rows)
        return rows.error();
    QStringList texts;
    for (const Row &row : *rows)
        texts << text(row);
    return texts;
}

// The same for a read of at most one row: a found row gives a one-element list and no row an empty
// one, so an expected {"ett"} fails both when the wrong row of a tie is returned and when none is.
template <class Row, class Text> DbResult<QStringList> textOf(const DbResult<std::optional<Row>> &row, Text text)
{
    if (!row)
        return row.error();
    return *row ? QStringList{text(**row)} : QStringList();
}

// Ties in every list: three auctions of one date after a newer one stored
// between them, objects numbered 5 ("ett", "två", "tre") beside 4 ("fyra"),
// objects numbered 8 of the types A, B and C bought by 81, 82 and 83, a
// bid on 1 linked to 8, three telephone bids of one customer on 5 and two
// rows of the dictionary for "bord". Then the first row of each tie is
// written again: on the server that moves it to the end of the table.
void storeTies()
{
    // Höst is inserted between Vår 1 and Vår 2, and the three Vår auctions share one date, so a
    // list ordered by date alone can only keep them 1, 2, 3 by falling back to the order they were
    // stored in.
    for (const auto &[name, date] : {std::pair{"Vår 1", "2026-03-01"}, std::pair{"Höst", "2026-09-01"},
                                     std::pair{"Vår 2", "2026-03-01"}, std::pair{"Vår 3", "2026-03-01"}})
        ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, moms) VALUES (?, ?, '25')"),
                   {QString::fromUtf8(name), QString::fromLatin1(date)});
    // The seller, price, paid mark and the other fixed columns are the same for every object, so
    // nothing but number, description, type and buyer can separate the rows of one number.
    const QString object = QStringLiteral(
        "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, typ, kundnr_köp, kundnr_sälj, pris, betald, "
        "återköp, utropspris, kassa) VALUES (?, ?, ?, ?, ?, '3', '0', 'Nej', '0', '100', 'K1')");
    // Object 4 comes first, then three of number 5 and three of number 8; the eights differ in
    // type and buyer so the neighbour searches and the linked-purchase read can show which of the
    // three they returned.
    for (const auto &[number, description, type, buyer] :
         {std::tuple{4.0, "fyra", "V", "7"}, std::tuple{5.0, "ett", "V", "7"}, std::tuple{5.0, "två", "V", "7"},
          std::tuple{5.0, "tre", "V", "7"}, std::tuple{8.0, "A", "A", "81"}, std::tuple{8.0, "B", "B", "82"},
          std::tuple{8.0, "C", "C", "83"}})
        ExecOrFail(
            object,
            {kAuction, number, QString::fromUtf8(description), QString::fromLatin1(type), QString::fromLatin1(buyer)});
    // An advance bid on object 1 with ref_objektnummer 8; asked about object 1, the
    // linked-purchase case expects the buyers 81, 82 and 83 of the eights.
    ExecOrFail(QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn, ref_objektnummer) "
                              "VALUES ('9', 1, '500', ?, 8)"),
               {kAuction});
    // Three telephone bids of customer 3 on object 5, told apart only by their note.
    for (const char *note : {"ett", "två", "tre"})
        QVERIFY(BidStore::AddPhoneBid(gblConnection(), kAuction, 3, 5, QString::fromUtf8(note)).ok());
    // Two dictionary rows with the same first word "bord"; the word read expects the first of
    // them, "table".
    for (const char *english : {"table", "desk"})
        ExecOrFail(QStringLiteral("INSERT INTO språk (lang_1, lang_2) VALUES ('bord', ?)"),
                   {QString::fromLatin1(english)});

    // The first rewrite of a tie: Vår 1 is the first stored of the shared date, and every auction
    // list below still expects it before Vår 2 and Vår 3.
    ExecOrFail(QStringLiteral("UPDATE auktion SET moms = '12' WHERE namn = ?"), {QStringLiteral("Vår 1")});
    // Clerked and clerked again: a new buyer is a change of an indexed
    // column, which the server writes as a new row version in every index.
    for (const auto &[description, buyer] : {std::pair{"ett", "7"}, std::pair{"A", "81"}})
        for (const char *clerked : {"99", buyer})
            ExecOrFail(QStringLiteral("UPDATE objekt SET kundnr_köp = ? WHERE beskrivning = ?"),
                       {QString::fromLatin1(clerked), QString::fromUtf8(description)});
    // The first telephone bid's note becomes "ett!", so the customer's telephone bids case sees
    // both that this row was rewritten and that it still comes first.
    ExecOrFail(QStringLiteral("UPDATE TELEFON_BUD SET NOTERING = 'ett!' WHERE NOTERING = 'ett'"));
    // Giving the "table" row a lang_3 word rewrites the first "bord" row while leaving lang_1 and
    // lang_2, the columns the dictionary cases read, as they were.
    ExecOrFail(QStringLiteral("UPDATE språk SET lang_3 = 'Tisch' WHERE lang_2 = 'table'"));
}

// One checked list: the name a failure is reported under, the read to run, and the texts it must
// return, in order.
struct ListCase {
    QString name;
    ListRead read;
    QStringList expected;
};

// Every list read with the rows storeTies leaves it, in the order they were
// stored.
QList<ListCase> listCases()
{
    QList<ListCase> cases;
    const auto description = [](const auto &row) { return row.description; };
    // Converts its field through QVariant to a QString before it is compared.
    const auto beskrivning = [](const auto &row) { return QVariant(row.beskrivning).toString(); };
    const auto type = [](const ObjectRow &row) { return row.type; };
    // All seven objects by number, each tie in the order stored: fyra (4), then ett, två, tre (5),
    // then A, B, C (8).
    const QStringList numberOrder{"fyra", "ett", "två", "tre", "A", "B", "C"};
    const QStringList fives{"ett", "två", "tre"};

    // Höst first because its date is the later one, then the three of the shared date in the order
    // stored, with Vår 1 first despite its rewrite.
    cases.append({"auction list", ListRead([] {
                      return textsOf(AuctionReads::ReadAuctions(gblConnection()),
                                     [](const AuctionRow &row) { return row.name; });
                  }),
                  QStringList{"Höst", "Vår 1", "Vår 2", "Vår 3"}});
    cases.append({"result page auctions",
                  ListRead([] { return ResultPageReads::ReadAuctionNamesNewestFirst(gblConnection()); }),
                  QStringList{"Höst", "Vår 1", "Vår 2", "Vår 3"}});
    // Here the expectation is plain storage order: Höst stays between Vår 1 and Vår 2, just where
    // it was inserted.
    cases.append({"customer window auctions",
                  ListRead([] { return CustomerRecordStore::ReadAuctionNames(gblConnection()); }),
                  QStringList{"Vår 1", "Höst", "Vår 2", "Vår 3"}});
    cases.append({"result page objects", ListRead([=] {
                      return textsOf(ResultPageReads::ReadResultPageObjects(gblConnection(), kAuction), beskrivning);
                  }),
                  numberOrder});
    cases.append({"object sheet", ListRead([=] {
                      return textsOf(ObjectStore::ReadSheetObjects(gblConnection(), kAuction), description);
                  }),
                  numberOrder});
    cases.append({"object list", ListRead([] {
                      QStringList texts;
                      const DbResult<qint64> read =
                          ObjectStore::ForEachListRow(gblConnection(), kAuction, [&texts](const ObjectRow &row) {
                              texts << row.description;
                              return true;
                          });
                      return read ? DbResult<QStringList>(texts) : DbResult<QStringList>(read.error());
                  }),
                  numberOrder});
    // Asked for number 5, each single-row read must return ett, the first stored of the three
    // fives, though ett was rewritten twice in storeTies.
    cases.append({"one list row",
                  ListRead([=] { return textOf(ObjectStore::ReadListRow(gblConnection(), kAuction, 5), description); }),
                  QStringList{"ett"}});
    cases.append({"one object",
                  ListRead([=] { return textOf(ObjectStore::ReadObject(gblConnection(), kAuction, 5), description); }),
                  QStringList{"ett"}});
    cases.append({"buyer's objects", ListRead([=] {
                      return textsOf(ObjectStore::ReadBuyerObjects(gblConnection(), kAuction, QStringLiteral("7")),
                                     description);
                  }),
                  QStringList{"fyra", "ett", "två", "tre"}});
    // Given 2 and 3, the page expected is entries three to five of numberOrder, so its first row
    // and its cut both fall inside or just after the tie of fives.
    cases.append({"object page", ListRead([=] {
                      return textsOf(ObjectStore::ReadObjectsPage(gblConnection(), kAuction, 2, 3), description);
                  }),
                  QStringList{"två", "tre", "A"}});
    // Given 3, the expected rows are the first three of numberOrder: the cut falls inside the tie
    // of fives and keeps ett and två.
    cases.append({"objects to sell", ListRead([=] {
                      return textsOf(ObjectStore::ReadObjectsToSell(gblConnection(), kAuction, 3), description);
                  }),
                  QStringList{"fyra", "ett", "två"}});
    cases.append({"ordinary object", ListRead([=] {
                      return textOf(ObjectStore::ReadOrdinaryObject(gblConnection(), kAuction, 5), description);
                  }),
                  QStringList{"ett"}});
    // Exact on 8 and Next from 7 both expect type A, the first stored of the eights, even after
    // A's two rewrites.
    cases.append({"object of a number", ListRead([=] {
                      return textOf(
                          ObjectStore::FindObject(gblConnection(), kAuction, 8, ObjectStore::Neighbour::Exact), type);
                  }),
                  QStringList{"A"}});
    cases.append({"next object", ListRead([=] {
                      return textOf(ObjectStore::FindObject(gblConnection(), kAuction, 7, ObjectStore::Neighbour::Next),
                                    type);
                  }),
                  QStringList{"A"}});
    // Walking back, the last stored of a number comes first.
    cases.append({"previous object", ListRead([=] {
                      return textOf(
                          ObjectStore::FindObject(gblConnection(), kAuction, 9, ObjectStore::Neighbour::Previous),
                          type);
                  }),
                  QStringList{"C"}});
    cases.append({"desk: buyer's objects", ListRead([=] {
                      return textsOf(PaymentStore::ReadBuyerObjects(gblConnection(), kAuction, 7, BuyerObjects::All),
                                     beskrivning);
                  }),
                  QStringList{"fyra", "ett", "två", "tre"}});
    // Both desk reads of number 5 expect all three fives, in the order stored.
    cases.append({"desk: unpaid object", ListRead([=] {
                      return textsOf(PaymentStore::ReadUnpaidObject(gblConnection(), kAuction, 5), beskrivning);
                  }),
                  fives});
    cases.append({"desk: object", ListRead([=] {
                      return textsOf(PaymentStore::ReadAuctionObject(gblConnection(), kAuction, 5), beskrivning);
                  }),
                  fives});
    cases.append({"cash-desk report", ListRead([=] {
                      return textsOf(PaymentStore::ReadCashDeskObjects(gblConnection(), kAuction, std::nullopt),
                                     beskrivning);
                  }),
                  numberOrder});
    cases.append({"printed auction list", ListRead([=] {
                      return textsOf(PrintedListReads::ReadAuctionListObjects(gblConnection(), kAuction, std::nullopt),
                                     description);
                  }),
                  numberOrder});
    // Given 5 and 8, number 4 (fyra) is left out, and the two ties follow one another, each in
    // stored order.
    cases.append({"labels", ListRead([=] {
                      return textsOf(PrintedListReads::ReadLabelObjects(gblConnection(), kAuction, 5, 8), description);
                  }),
                  QStringList{"ett", "två", "tre", "A", "B", "C"}});
    cases.append({"purchases of linked objects", ListRead([] {
                      return textsOf(BidStore::PurchasesOfLinkedObjects(gblConnection(), kAuction, 1),
                                     [](const Purchase &p) { return p.buyer; });
                  }),
                  QStringList{"81", "82", "83"}});
    // Expects "ett!" first: the rewritten bid keeps its place ahead of två and tre.
    cases.append({"customer's telephone bids", ListRead([] {
                      return textsOf(BidStore::PhoneBidsOfCustomer(gblConnection(), kAuction, 3),
                                     [](const PhoneBid &bid) { return bid.note; });
                  }),
                  QStringList{"ett!", "två", "tre"}});
    // ReadRows returns the whole dictionary; only rows whose first two texts are "bord" and
    // another word are kept, so any other rows the database holds do not enter the comparison.
    cases.append({"dictionary rows", ListRead([] {
                      const DbResult<QStringList> texts =
                          textsOf(DictionaryStore::ReadRows(gblConnection()),
                                  [](const DictionaryRow &row) { return row.texts[0] + u' ' + row.texts[1]; });
                      // On a failed read the DbResult is returned as it is, carrying the error
                      // into the report.
                      return texts ? DbResult<QStringList>(texts->filter(QRegularExpression(QStringLiteral("^bord "))))
                                   : texts;
                  }),
                  QStringList{"bord table", "bord desk"}});
    cases.append({"dictionary word", ListRead([] {
                      return textOf(DictionaryStore::ReadWord(gblConnection(), QStringLiteral("bord")),
                                    [](const DictionaryRow &row) { return row.texts[1]; });
                  }),
                  QStringList{"table"}});
    return cases;
}

} // namespace

// QTEST_MAIN_ON_EACH_ENGINE builds the program around this class, and the constructor takes the
// engine that each run of its tests works on.
class RowOrderTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

public:
    explicit RowOrderTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    // Qt Test calls init before every test function, so each one opens env on engine_ before it
    // stores its own rows.
    void init() { OPEN_UPGRADED_ON(env, engine_); }

    // Every list is read and each mismatch collected, instead of stopping at the first, so one run
    // names every list whose ties came out in the wrong order, as "name: got instead of expected"
    // or "name: error".
    void tiesKeepTheOrderTheyWereStoredIn()
    {
        storeTies();
        QStringList wrong;
        for (const ListCase &list : listCases()) {
            const DbResult<QStringList> texts = list.read();
            if (!texts)
                wrong << QStringLiteral("%1: %2").arg(list.name, texts.errorText());
            else if (*texts != list.expected)
                wrong << QStringLiteral("%1: %2 instead of %3")
                             .arg(list.name, texts->join(u','), list.expected.join(u','));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Neither "stol" nor "STOL" is spelled as the word "Stol": the first row
    // of the two translates it, also after its other translations changed.
    void theDictionarysFirstMatchStaysFirst()
    {
        // Two words alike except for case; the first stored, "stol", then gets a lang_3
        // translation through SaveWord, which must report Updated, so the row that must stay first
        // is the rewritten one.
        QVERIFY(DictionaryStore::InsertWord(gblConnection(), {{"stol", "chair", "", "", ""}}).ok());
        QVERIFY(DictionaryStore::InsertWord(gblConnection(), {{"STOL", "seat", "", "", ""}}).ok());
        const DbResult<DictionaryStore::WordSave> saved =
            DictionaryStore::SaveWord(gblConnection(), {{"stol", "chair", "Stuhl", "", ""}});
        QVERIFY2(saved.ok() && saved->outcome == DictionaryStore::Saved::Updated, qPrintable(saved.errorText()));
        QString error;
        // "Stol" matches neither row exactly; both the single lookup here and the dictionary built
        // below must take "chair" from the first row, not "seat".
        QCOMPARE(TranslateWord(QStringLiteral("Stol"), QStringLiteral("LANG_2"), &error), QStringLiteral("chair"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const DescriptionDictionary dictionary(QStringLiteral("LANG_2"), NullTranslation::Empty, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dictionary.translateWord(QStringLiteral("Stol")), QStringLiteral("chair"));
    }

    void telephoneBidsKeepTheirOrder()
    {
        // Customers stored as 3, 1, 2, so the expected order cannot come from sorting by customer
        // number.
        for (const qint64 customer : {3, 1, 2})
            QVERIFY(BidStore::AddPhoneBid(gblConnection(), kAuction, customer, 5, QStringLiteral("ring")).ok());
        // Rewrites customer 3's bid, the first stored, which must still lead the list read below.
        ExecOrFail(QStringLiteral("UPDATE TELEFON_BUD SET NOTERING = ? WHERE KUNDNR = ?"),
                   {QStringLiteral("ring tidigt"), 3});
        const DbResult<QList<PhoneBid>> bids = BidStore::PhoneBidsOnObject(gblConnection(), kAuction, 5);
        QVERIFY2(bids.ok(), qPrintable(bids.errorText()));
        QStringList order;
        for (const PhoneBid &bid : *bids)
            order << bid.customer + u' ' + bid.note;
        QCOMPARE(order, (QStringList{"3 ring tidigt", "1 ring", "2 ring"}));
    }

    // Two bids of 500 rank in the order they were stored, below the bid of
    // 700, after the first of them was written again.
    void equalAdvanceBidsKeepTheirOrder()
    {
        // A bare object 5 for the three advance bids to refer to.
        ExecOrFail(QStringLiteral("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, ?)"), {5.0, kAuction});
        for (const auto &[customer, amount] : {std::pair{"4", "500"}, std::pair{"2", "500"}, std::pair{"9", "700"}})
            ExecOrFail(
                QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(customer), 5.0, QString::fromLatin1(amount), kAuction});
        // Setting customer 4's price to the 500 it already has writes the row again without
        // changing any value.
        ExecOrFail(QStringLiteral("UPDATE anbud SET pris = ? WHERE kundnr = ?"),
                   {QStringLiteral("500"), QStringLiteral("4")});
        const auto customers = [](const DbResult<QList<StoredBid>> &bids) {
            QStringList order;
            for (const StoredBid &bid : *bids)
                order << bid.customer;
            return order;
        };
        // The ranked read puts 9's 700 first, then the two 500s in stored order, 4 before 2.
        const DbResult<QList<StoredBid>> ranked = BidStore::BidsOnObject(gblConnection(), kAuction, 5);
        QVERIFY2(ranked.ok(), qPrintable(ranked.errorText()));
        QCOMPARE(customers(ranked), (QStringList{"9", "4", "2"}));
        // This read expects plain stored order, 4, 2, 9, with no ranking by amount.
        const DbResult<QList<StoredBid>> stored = BidStore::BidsOnExistingObject(gblConnection(), kAuction, 5);
        QVERIFY2(stored.ok(), qPrintable(stored.errorText()));
        QCOMPARE(customers(stored), (QStringList{"4", "2", "9"}));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(RowOrderTest)
#include "test_row_order_pg.moc"
