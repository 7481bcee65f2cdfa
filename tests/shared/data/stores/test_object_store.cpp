// The object store on the real driver: every column read back as written,
// null kept apart from empty, the hammer update writing its columns and no
// others, each read limited to its auction (and buyer), the list rows, the
// search, the neighbour lookup, and failures reported as the database's error.

#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The auction every test reads; its name has a non-ASCII letter, so it must round-trip unchanged
// through each query.
const QString kAuction = QStringLiteral("Vårauktion");
// The second auction's name holds an apostrophe, so it only works when passed as a value. Rows in
// it sit at the same numbers as kAuction's and must never show up in kAuction's reads.
const QString kOther = QStringLiteral("Höst'auktion");

// Every column with a value of its own.
ObjectRow fullRow(double number, const QString &auction)
{
    // Each field gets a value unlike any other field's, so a column read into the wrong field
    // fails the comparison.
    ObjectRow row;
    row.number = number;
    row.auction = auction;
    // A comma and a CRLF line break in one text; both must come back unchanged.
    row.description = QStringLiteral("Vas, blå\r\nmed lock");
    row.buyer = QStringLiteral("17");
    row.seller = QStringLiteral("100");
    row.price = QStringLiteral("1200");
    row.paid = QStringLiteral("Ja");
    row.buyBack = QStringLiteral("0");
    row.type = QStringLiteral("A");
    row.droitDeSuite = QStringLiteral("Droit De Suite");
    row.estimate = QStringLiteral("800");
    row.reserve = QStringLiteral("900");
    row.topBid = QStringLiteral("1200");
    row.date = QStringLiteral("2024-05-01 10:00:00");
    row.extraDescription = QStringLiteral("<b>extra</b>");
    row.condition = QStringLiteral("Repad");
    row.accounted = QStringLiteral("Ja");
    row.paidDate = QStringLiteral("2024-05-01 11:00:00");
    row.accountedDate = QStringLiteral("2024-05-02 09:00:00");
    row.till = QStringLiteral("K7");
    // The only integer field here; it is read back as std::optional<qint64>.
    row.tillTotal = 1537;
    row.startPrice = QStringLiteral("500");
    row.category = QStringLiteral("Glas");
    return row;
}

// Turns rows into their numbers as QString::number text, or "-" for a null number. Row order can
// then be compared as a plain string list; 0.1 + 0.2 shows as "0.3" at the default six digits.
QStringList numbersOf(const QList<ObjectRow> &rows)
{
    QStringList numbers;
    for (const ObjectRow &row : rows)
        numbers << (row.number ? QString::number(*row.number) : QStringLiteral("-"));
    return numbers;
}

} // namespace

class ObjectStoreTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;

private slots:
    void initTestCase()
    {
        // Opened once for the whole class; init() below empties the tables before each test.
        QVERIFY(env.openUpgradedDatabase());
    }

    void init()
    {
        // Runs before every test function, so each one starts from a reset program state and no
        // objects, bids or other auction rows.
        ResetProgramState();
        EmptyAuctionTables();
    }

    void everyColumnReadsBackAsWritten()
    {
        // The same number 12.1 is also stored in kOther, so the read must filter on the auction as
        // well as the number.
        const ObjectRow written = fullRow(12.1, kAuction);
        InsertObject(written);
        InsertObject(fullRow(12.1, kOther));

        const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), kAuction, 12.1);
        QVERIFY2(read.ok(), qPrintable(read.errorText()));
        QVERIFY(read->has_value());
        // ColumnValues compares all columns in one go. The total and the auction are also checked
        // on their own below.
        QCOMPARE(ObjectStore::ColumnValues(**read), ObjectStore::ColumnValues(written));
        QCOMPARE((*read)->tillTotal, std::optional<qint64>(1537));
        QCOMPARE((*read)->auction, kAuction);
    }

    void nullStaysApartFromEmpty()
    {
        ObjectRow row = PlainObject(5, kAuction);
        // Null, empty and absent are set on purpose: the read must keep price null and topBid
        // empty, not fold one into the other.
        row.price = QString();    // null
        row.topBid = QString(""); // empty
        row.tillTotal.reset();
        InsertObject(row);

        const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), kAuction, 5);
        QVERIFY(read.ok() && read->has_value());
        QVERIFY((*read)->price.isNull());
        QVERIFY(!(*read)->topBid.isNull());
        QVERIFY((*read)->topBid.isEmpty());
        QVERIFY(!(*read)->tillTotal.has_value());
        // A field this row leaves unset is expected to read back null, not empty.
        QVERIFY((*read)->extraDescription.isNull());
    }

    void missingObjectIsNoFailure_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<double>("number");
        // 12.2 lies near the stored 12.1 and must not match, so the number is compared exactly.
        QTest::newRow("other number") << kAuction << 13.0;
        QTest::newRow("near number") << kAuction << 12.2;
        QTest::newRow("other auction") << QStringLiteral("Sommar") << 12.1;
        // An auction text that would widen the match if pasted into SQL must simply find nothing
        // and not fail.
        QTest::newRow("injection") << QStringLiteral("x' OR '1'='1") << 12.1;
    }
    void missingObjectIsNoFailure()
    {
        QFETCH(QString, auction);
        QFETCH(double, number);
        // Only 12.1 in kAuction exists, and each case misses it. A miss is ok() with an empty
        // optional, never an error.
        InsertObject(PlainObject(12.1, kAuction));
        const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), auction, number);
        QVERIFY(read.ok());
        QVERIFY(!read->has_value());
    }

    // The view's save as a row edit: the columns in which the wanted row
    // differs from the loaded one (and those held), each checked against the
    // loaded value, the change time stamped; the columns the view does not
    // own are never written, whatever the wanted row holds there.
    void hammerEditWritesWhatChangedOnly()
    {
        InsertObject(fullRow(7, kAuction));
        // The same row in kOther lets the end of the test check that an edit touches only its own
        // auction.
        InsertObject(fullRow(7, kOther));
        // As the view reads it: with its row's identity.
        const ObjectRow loaded = **ObjectStore::ReadObject(gblConnection(), kAuction, 7);
        QVERIFY(loaded.rowId.has_value());

        ObjectRow wanted = loaded;
        wanted.price = "350";
        wanted.topBid = "350";
        wanted.tillTotal = 420;
        wanted.paid = "Nej";
        wanted.paidDate = QString();
        wanted.condition = "";             // null and empty alike: "Repad" cleared
        wanted.category = "Glas";          // unchanged
        wanted.date = "2024-05-03 12:00:00";
        wanted.extraDescription = "ändrad"; // not the view's: never written
        wanted.accounted = "Nej";

        // buyer is passed as a held column: it is unchanged, yet kundnr_köp appears in the edits.
        // kategori is unchanged and absent. The extra description and the accounted mark are
        // changed but not the view's, and they are absent too.
        const RowEdit edit = ObjectStore::HammerEdit(loaded, wanted, {&ObjectRow::buyer});
        // The date and the till total are changed in wanted but are not among the checked columns.
        // After the write they still equal wanted's values (checked at 293).
        QStringList columns;
        for (const ColumnEdit &column : edit.edits)
            columns << column.column;
        // Bought-back is unchanged but checked: the paid mark is written,
        // and what sold the lot goes with it.
        QCOMPARE(columns,
                 QStringList({"betald", "betald_datum", "top_bud", "pris", "kundnr_köp", "återköp", "skick"}));
        // The time, and the total that goes with the price written.
        QCOMPARE(edit.stamps.size(), 2);
        // DerivedTotalEdit must report nothing for this edit.
        QVERIFY(!ObjectStore::DerivedTotalEdit(edit, loaded, wanted));

        {
            DbTransaction transaction;
            // Written inside a transaction that is committed only after the outcome is known to be
            // Written.
            const DbResult<RowEditResult> written = WriteRowEdit(gblConnection(), edit);
            QVERIFY2(written.ok(), qPrintable(written.errorText()));
            QCOMPARE(int(written->outcome), int(RowEditOutcome::Written));
            QVERIFY(transaction.commit());
        }
        const ObjectRow after = **ObjectStore::ReadObject(gblConnection(), kAuction, 7);
        ObjectRow expected = wanted;
        // The expected row is wanted, except for the two columns the view does not own, which keep
        // the loaded values.
        expected.extraDescription = loaded.extraDescription;
        expected.accounted = loaded.accounted;
        QCOMPARE(ObjectStore::ColumnValues(after), ObjectStore::ColumnValues(expected));
        // A cleared paid date is stored as null, not as empty text.
        QVERIFY(after.paidDate.isNull());
        // The same number in another auction is left alone.
        QCOMPARE(ObjectStore::ColumnValues(**ObjectStore::ReadObject(gblConnection(), kOther, 7)),
                 ObjectStore::ColumnValues(fullRow(7, kOther)));

        // Loaded again from before that save: the price and the paid mark it
        // wrote are another workstation's change now (a price is checked
        // with the paid mark, the sale's fields go together), and nothing of
        // this edit is stored.
        ObjectRow late = loaded;
        // late starts from the row as loaded before the first save, so its checks still expect
        // price 1200 and paid "Ja". The store now holds 350 and "Nej".
        late.price = "900";
        late.topBid = "900";
        // The description is changed only in this stale edit; 317 shows it never reached the row.
        late.description = "Ny";
        DbTransaction transaction;
        const DbResult<RowEditResult> refused =
            WriteRowEdit(gblConnection(), ObjectStore::HammerEdit(loaded, late));
        QVERIFY(refused.ok());
        // A stale edit is not a failure: ok() holds and the outcome says Stale.
        QCOMPARE(int(refused->outcome), int(RowEditOutcome::Stale));
        QStringList stale;
        for (const StaleColumn &column : refused->stale)
            stale << column.column + "=" + column.stored.toString();
        // The stale list gives each column's stored value. betald is listed although late did not
        // change it, because the paid mark is checked along with the price.
        QCOMPARE(stale, QStringList({"betald=Nej", "top_bud=350", "pris=350"}));
        QVERIFY(transaction.commit());
        QCOMPARE(ObjectStore::ReadObject(gblConnection(), kAuction, 7)->value().description, loaded.description);
    }

    void hammerEditOfAGoneObjectWritesNothing()
    {
        // The row is built but never inserted, and init() emptied the table, so the edit finds no
        // row to check against.
        ObjectRow loaded = fullRow(8, kAuction);
        ObjectRow wanted = loaded;
        wanted.price = "10";
        DbTransaction transaction;
        const DbResult<RowEditResult> written = WriteRowEdit(gblConnection(), ObjectStore::HammerEdit(loaded, wanted));
        QVERIFY(written.ok());
        QCOMPARE(int(written->outcome), int(RowEditOutcome::Gone));
        QVERIFY(transaction.commit());
        // A gone row is reported as Gone and is not created by the write.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(0));
    }

    void auctionAndBuyerObjects()
    {
        // Inserted out of order. Both 10 and 3 are present, so sorting must be numeric: as text,
        // "10" would come before "3".
        for (double number : {3.0, 1.0, 2.5, 10.0}) {
            ObjectRow row = PlainObject(number, kAuction);
            row.buyer = number == 2.5 || number == 10 ? "17" : "";
            InsertObject(row);
        }
        // The same buyer in kOther must not appear among kAuction's bought objects; 360 reads it
        // back from kOther alone.
        ObjectRow elsewhere = PlainObject(2, kOther);
        elsewhere.buyer = "17";
        InsertObject(elsewhere);

        // A number whose short text is not the stored number: the sheet gets
        // the stored one.
        ObjectRow odd = PlainObject(0.1 + 0.2, kAuction);
        odd.extraDescription = QString();
        InsertObject(odd);

        const DbResult<QList<ObjectRow>> all = ObjectStore::ReadSheetObjects(gblConnection(), kAuction);
        QVERIFY(all.ok());
        QCOMPARE(numbersOf(*all), QStringList({"0.3", "1", "2.5", "3", "10"}));
        QVERIFY(all->first().number == 0.1 + 0.2);
        // A null extra description comes out of the sheet read as empty text, not null.
        QVERIFY(!all->first().extraDescription.isNull() && all->first().extraDescription.isEmpty());
        // Index 1 is number 1; "Vas" is the description that PlainObject gives it.
        QCOMPARE(all->at(1).description, QString("Vas"));

        const DbResult<QList<ObjectRow>> bought = ObjectStore::ReadBuyerObjects(gblConnection(), kAuction, "17");
        QVERIFY(bought.ok());
        QCOMPARE(numbersOf(*bought), QStringList({"2.5", "10"}));
        QCOMPARE(numbersOf(*ObjectStore::ReadBuyerObjects(gblConnection(), kOther, "17")), QStringList({"2"}));
        // A buyer with no objects gives an empty list, not a failure.
        QVERIFY(ObjectStore::ReadBuyerObjects(gblConnection(), kAuction, "18")->isEmpty());

        // Five = the four numbered rows plus the 0.1 + 0.2 row; the kOther row is not counted, and
        // an auction with no rows counts 0.
        QCOMPARE(*ObjectStore::CountObjects(gblConnection(), kAuction), qint64(5));
        QCOMPARE(*ObjectStore::CountObjects(gblConnection(), "Tom"), qint64(0));
    }

    void categoriesOnceEachSortedWithoutNull()
    {
        // Numbers 1 to 3 go to kAuction ("Möbler", "Glas", null) and 4 to 5 to kOther ("Glas",
        // ""). The read spans both auctions, keeps "Glas" once, drops the null, keeps the empty
        // text, and sorts "" first.
        const QList<QVariant> categories = {"Möbler", "Glas", QVariant(), "Glas", ""};
        double number = 0;
        for (const QVariant &category : categories) {
            ++number;
            ObjectRow row = PlainObject(number, number > 3 ? kOther : kAuction);
            row.category = category.isNull() ? QString() : category.toString();
            InsertObject(row);
        }
        const DbResult<QStringList> read = ObjectStore::ReadCategories(gblConnection());
        QVERIFY(read.ok());
        QCOMPARE(*read, QStringList({"", "Glas", "Möbler"}));
    }

    void neighbours_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("found");
        using N = ObjectStore::Neighbour;
        // Stored numbers are 12, 12.1 and 13 in kAuction, plus 12.5 in kOther, which must never be
        // found. Next from 12 stops at the decimal 12.1.
        QTest::newRow("next after whole") << 12.0 << int(N::Next) << "12.1";
        QTest::newRow("next after decimal") << 12.1 << int(N::Next) << "13";
        // The starting number 12.05 need not exist; the next stored number above it is 12.1.
        QTest::newRow("next between") << 12.05 << int(N::Next) << "12.1";
        // Stepping past either end gives an empty optional, shown as "-".
        QTest::newRow("next after last") << 13.0 << int(N::Next) << "-";
        QTest::newRow("previous") << 13.0 << int(N::Previous) << "12.1";
        QTest::newRow("previous before first") << 12.0 << int(N::Previous) << "-";
        QTest::newRow("exact") << 12.1 << int(N::Exact) << "12.1";
        QTest::newRow("exact missing") << 12.2 << int(N::Exact) << "-";
    }
    void neighbours()
    {
        QFETCH(double, from);
        QFETCH(int, which);
        QFETCH(QString, found);
        for (double number : {13.0, 12.0, 12.1}) {
            ObjectRow row = PlainObject(number, kAuction);
            // Only 12.1 has type "A", so the check at 412 shows the whole found row comes back,
            // not just its number.
            row.type = number == 12.1 ? "A" : "V";
            InsertObject(row);
        }
        InsertObject(PlainObject(12.5, kOther));
        const DbResult<std::optional<ObjectRow>> next =
            ObjectStore::FindObject(gblConnection(), kAuction, from, ObjectStore::Neighbour(which));
        QVERIFY(next.ok());
        QCOMPARE(next->has_value() ? QString::number(*(*next)->number) : QString("-"), found);
        if (found == "12.1")
            QCOMPARE((*next)->type, QString("A"));
    }

    void listRows()
    {
        ObjectRow first = PlainObject(2, kAuction);
        // Unit and record separator control characters inside the text must reach the list row
        // unchanged.
        first.description = QStringLiteral("Vas\x1f med\x1e lock");
        first.buyer = QString(); // null reads as empty in the list
        // Like the buyer, a null category reads as empty text in the list.
        first.category = QString();
        InsertObject(first);
        InsertObject(PlainObject(1, kAuction));
        InsertObject(PlainObject(3, kAuction));
        // 1.5 in kOther falls between kAuction's 1 and 2; it must be skipped by the list and not
        // found by ReadListRow at 458.
        InsertObject(PlainObject(1.5, kOther));

        QList<ObjectRow> listed;
        const DbResult<qint64> handed = ObjectStore::ForEachListRow(gblConnection(), kAuction, [&](const ObjectRow &row) {
            listed << row;
            return true;
        });
        QVERIFY(handed.ok());
        // The returned count is the number of rows handed to the callback.
        QCOMPARE(*handed, qint64(3));
        QCOMPARE(numbersOf(listed), QStringList({"1", "2", "3"}));
        const ObjectRow &two = listed[1];
        QCOMPARE(two.description, QString("Vas\x1f med\x1e lock"));
        QVERIFY(!two.buyer.isNull() && two.buyer.isEmpty());
        QVERIFY(!two.category.isNull() && two.category.isEmpty());
        QCOMPARE(two.seller, QString("100"));
        // These are the list's values for a row built by PlainObject.
        QCOMPARE(two.price, QString("0"));
        QCOMPARE(two.paid, QString("Nej"));
        QCOMPARE(two.buyBack, QString("0"));
        QCOMPARE(two.type, QString("V"));
        // Columns the list does not show are not read.
        QVERIFY(two.date.isNull());

        int calls = 0;
        // Returning false from the callback ends the walk after the first row; exactly one call is
        // made.
        const DbResult<qint64> stopped = ObjectStore::ForEachListRow(gblConnection(), kAuction, [&](const ObjectRow &) {
            ++calls;
            return false;
        });
        QVERIFY(stopped.ok());
        QCOMPARE(calls, 1);

        const DbResult<std::optional<ObjectRow>> one = ObjectStore::ReadListRow(gblConnection(), kAuction, 2);
        QVERIFY(one.ok() && one->has_value());
        // Reading one list row gives the same columns as that row's entry in the full list.
        QCOMPARE(ObjectStore::ColumnValues(**one), ObjectStore::ColumnValues(two));
        QVERIFY(!ObjectStore::ReadListRow(gblConnection(), kAuction, 1.5)->has_value());
    }

    void advanceBidMarks()
    {
        InsertObject(PlainObject(1, kAuction));
        InsertObject(PlainObject(2, kAuction));
        // Two bids on number 2 in kAuction and one on number 1 in kOther. The set holds 2 once,
        // and number 1 counts as having bids only in kOther.
        InsertBid("200", 2, "500", kAuction);
        InsertBid("201", 2, "600", kAuction);
        InsertBid("202", 1, "500", kOther);

        const DbResult<QSet<double>> marked = ObjectStore::ObjectsWithAdvanceBids(gblConnection(), kAuction);
        QVERIFY(marked.ok());
        QCOMPARE(*marked, QSet<double>({2.0}));
        QCOMPARE(*ObjectStore::HasAdvanceBids(gblConnection(), kAuction, 2), true);
        QCOMPARE(*ObjectStore::HasAdvanceBids(gblConnection(), kAuction, 1), false);
        QCOMPARE(*ObjectStore::HasAdvanceBids(gblConnection(), kOther, 1), true);
    }

    void searchByDescription()
    {
        // Paired by index with the descriptions below. For example, kAuction 10 is "Tavla, olja"
        // and kOther 3 is "tavla"; "Kaffeservis" lies in kOther only.
        const QList<std::pair<QString, double>> objects = {
            {kAuction, 10}, {kAuction, 2}, {kOther, 3}, {kOther, 1}, {kAuction, 4}};
        const QStringList descriptions = {"Tavla, olja", "Öl", "tavla", "Kaffeservis", "Ölglas"};
        for (qsizetype i = 0; i < objects.size(); ++i) {
            ObjectRow row = PlainObject(objects[i].second, objects[i].first);
            row.description = descriptions[i];
            InsertObject(row);
        }
        // Gathers "auction|number|description" per hit. With stopAfter 0 it never stops; otherwise
        // the callback returns false once that many hits are in. It gives {"failed"} when the call
        // fails or its count differs from the hits gathered.
        auto search = [&](const std::optional<QString> &auction, const QString &pattern, int stopAfter = 0) {
            QStringList hits;
            const DbResult<qint64> handed =
                ObjectStore::SearchDescriptions(gblConnection(), auction, pattern, [&](const ObjectRow &row) {
                    hits << row.auction + u'|' + QString::number(*row.number) + u'|' + row.description;
                    return stopAfter == 0 || hits.size() < stopAfter;
                });
            if (!handed.ok() || *handed != hits.size())
                return QStringList{"failed"};
            return hits;
        };
        // By auction name, then number; upper case with å ä ö folded.
        QCOMPARE(search(std::nullopt, "%TAVLA%"),
                 QStringList({kOther + "|3|tavla", kAuction + "|10|Tavla, olja"}));
        // The upper-case pattern matches "Öl" and "Ölglas", so Ö folds with ö. The kOther rows are
        // left out by the auction filter.
        QCOMPARE(search(kAuction, "ÖL%"), QStringList({kAuction + "|2|Öl", kAuction + "|4|Ölglas"}));
        // The only "servis" text lies in kOther, so the kAuction search finds nothing.
        QCOMPARE(search(kAuction, "%SERVIS"), QStringList());
        // "%" matches every row, and the callback stop caps the result at two hits.
        QCOMPARE(search(std::nullopt, "%", 2).size(), 2);
    }

    // A long search is read in chunks: every hit comes exactly once and in
    // the order of one plain query, also when equal keys or null keys meet a
    // chunk's end, and a stop takes effect at once.
    void searchInChunksLosesAndRepeatsNothing()
    {
        struct Case {
            const char *name;
            // A null number or a null auction name in a pair is stored as null.
            QList<std::pair<QString, std::optional<double>>> objects; // auction and number, in insert order
            std::optional<QString> auction;
        };
        // Whole numbers from to to, both ends included, all in one auction.
        auto numbered = [](const QString &auction, int from, int to) {
            QList<std::pair<QString, std::optional<double>>> objects;
            for (int n = from; n <= to; ++n)
                objects.append({auction, double(n)});
            return objects;
        };
        // times copies of the same key, so many rows tie on auction and number.
        auto repeated = [](const QString &auction, std::optional<double> number, int times) {
            return QList<std::pair<QString, std::optional<double>>>(times, {auction, number});
        };
        // Hit counts: 324, 270, 63, 90 and 81. Every tenth inserted row is no hit, counted over
        // all the rows of a case, so each case passes the check at 566.
        const QList<Case> cases = {
            {"several chunks, all auctions", numbered(kOther, 1, 180) + numbered(kAuction, 1, 180), std::nullopt},
            {"several chunks, one auction", numbered(kOther, 1, 100) + numbered(kAuction, 1, 300), kAuction},
            {"equal keys across a chunk's end", numbered(kAuction, 1, 40) + repeated(kAuction, 45.0, 30), kAuction},
            {"null numbers across a chunk's end", repeated(kAuction, std::nullopt, 70) + numbered(kAuction, 1, 30),
             kAuction},
            {"null auctions across a chunk's end", repeated(QString(), 5.0, 60) + numbered(kOther, 1, 30),
             std::nullopt},
        };
        for (const Case &c : cases) {
            EmptyAuctionTables();
            {
                // A case's rows are inserted in one transaction and committed before any read.
                DbTransaction transaction;
                int i = 0;
                for (const auto &[auction, number] : c.objects) {
                    ObjectRow row = PlainObject(number.value_or(0), auction);
                    // Number and auction are set again from the case, so nulls stay null instead
                    // of the 0 given to PlainObject.
                    row.number = number;
                    row.auction = auction;
                    // Every tenth is no hit; each hit is told apart by its text.
                    row.description = (i % 10 == 9 ? QStringLiteral("Stol %1") : QStringLiteral("Vas %1")).arg(i);
                    InsertObject(row);
                    ++i;
                }
                QVERIFY(transaction.commit());
            }
            const QString pattern = QStringLiteral("VAS%");

            // The same hits read by one plain query.
            QStringList expected;
            QSqlQuery plain(gblConnection());
            // The plain query gives the order the chunked search must match: auction, number, then
            // rowid to settle ties. Null keys fall wherever this same engine sorts them.
            QVERIFY(plain.prepare(QStringLiteral("SELECT auktionsnamn, objektnr, beskrivning FROM objekt WHERE ") +
                                  (c.auction ? QStringLiteral("auktionsnamn = ? AND ") : QString()) +
                                  QStringLiteral("beskrivning LIKE ? ORDER BY auktionsnamn, objektnr, rowid")));
            if (c.auction)
                plain.addBindValue(*c.auction);
            plain.addBindValue(pattern);
            QVERIFY(plain.exec());
            while (plain.next())
                expected << plain.value(0).toString() + u'|' +
                                (plain.value(1).isNull() ? QString() : QString::number(plain.value(1).toDouble())) +
                                u'|' + plain.value(2).toString();
            QVERIFY2(expected.size() > 60, c.name);

            QStringList hits;
            const DbResult<qint64> handed =
                ObjectStore::SearchDescriptions(gblConnection(), c.auction, pattern, [&](const ObjectRow &row) {
                    hits << row.auction + u'|' + (row.number ? QString::number(*row.number) : QString()) + u'|' +
                                row.description;
                    return true;
                });
            QVERIFY2(handed.ok(), c.name);
            QCOMPARE(*handed, qint64(hits.size()));
            // Finds the first index where the two lists part, for the failure message;
            // QStringList::value gives empty text past the end.
            qsizetype differ = 0;
            while (differ < hits.size() && differ < expected.size() && hits[differ] == expected[differ])
                ++differ;
            QVERIFY2(hits == expected, qPrintable(QStringLiteral("%1: %2 hits, %3 expected, first apart at %4: %5 / %6")
                                                      .arg(QString::fromUtf8(c.name))
                                                      .arg(hits.size())
                                                      .arg(expected.size())
                                                      .arg(differ)
                                                      .arg(hits.value(differ), expected.value(differ))));

            // A stop in the second chunk ends the search there.
            int seen = 0;
            const DbResult<qint64> stopped =
                ObjectStore::SearchDescriptions(gblConnection(), c.auction, pattern, [&](const ObjectRow &) {
                    // The 55th call returns false. 55 calls and a count of 55 show that no row is
                    // handed on after the stop.
                    return ++seen < 55;
                });
            QVERIFY2(stopped.ok() && *stopped == 55 && seen == 55, c.name);
        }
    }

    // A big list is read in chunks, each starting after the last row of the
    // one before: no row lost or read twice where equal numbers, a number
    // whose short text is not the stored number, or numbers missing
    // altogether meet a chunk's border.
    void longListsKeepEveryRowOnceInOrder_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("number");
        // 12000 rows per auction. For example, i = 121 gives 12 (three-way ties at 120 to 122), i
        // = 125 gives 12 + 0.1 + 0.2, i = 126 gives 12.6, and i = 194, a multiple of 97, gives
        // null.
        QTest::newRow("ties and a long number") << 12000
                                                << "CASE WHEN i % 97 = 0 THEN NULL WHEN i % 10 < 3 THEN i / 10 "
                                                   "WHEN i % 10 = 5 THEN i / 10 + 0.1 + 0.2 ELSE i / 10.0 END";
        // The first 1200 rows have null numbers. The rest run downward in pairs, e.g. i = 1202 and
        // 1203 both give 2399, so number order is the reverse of insert order.
        QTest::newRow("numbers missing past the first chunk")
            << 3000 << "CASE WHEN i <= 1200 THEN NULL ELSE 3000 - i / 2 END";
    }
    void longListsKeepEveryRowOnceInOrder()
    {
        QFETCH(int, objects);
        QFETCH(QString, number);
        const QString series =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(objects);
        // Both auctions get identical rows, so any kOther row in the list would break the
        // comparison.
        for (const QString &auction : {kAuction, kOther})
            ExecOrFail(series + QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning) "
                                               "SELECT ?, %1, 'r' || i FROM n")
                                    .arg(number),
                       {auction});
        QStringList expected;
        QSqlQuery query(gblConnection());
        // The literal name equals kAuction; ordering by number, then rowid, gives the expected
        // order.
        QVERIFY(query.exec(QStringLiteral("SELECT beskrivning FROM objekt WHERE auktionsnamn = 'Vårauktion' "
                                          "ORDER BY objektnr, rowid")));
        while (query.next())
            expected << query.value(0).toString();
        QCOMPARE(expected.size(), objects);

        QStringList listed;
        const DbResult<qint64> handed = ObjectStore::ForEachListRow(gblConnection(), kAuction, [&](const ObjectRow &row) {
            listed << row.description;
            return true;
        });
        QVERIFY2(handed.ok(), qPrintable(handed.errorText()));
        QCOMPARE(*handed, qint64(objects));
        QCOMPARE(listed, expected);
    }

    void failuresComeBackAsTheDatabaseError()
    {
        InsertObject(PlainObject(1, kAuction));
        // With the connection closed, each call below must fail and return the database's error,
        // not a result.
        CloseDatabaseConnection();
        const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), kAuction, 1);
        const DbResult<RowEditResult> written = WriteRowEdit(
            gblConnection(), ObjectStore::HammerEdit(PlainObject(1, kAuction), PlainObject(2, kAuction)));
        const DbResult<QList<ObjectRow>> all = ObjectStore::ReadSheetObjects(gblConnection(), kAuction);
        const DbResult<qint64> listed = ObjectStore::ForEachListRow(gblConnection(), kAuction, [](const ObjectRow &) { return true; });
        // Reopened before the checks, so QueryCount at 653 can show that the failed write changed
        // nothing.
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        for (const QString &text : {read.errorText(), written.errorText(), all.errorText(), listed.errorText()})
            QVERIFY2(!text.isEmpty(), qPrintable(text));
        QVERIFY(!read.ok() && !written.ok() && !all.ok() && !listed.ok());
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(1));
    }

    void errorText_data()
    {
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("databaseText");
        QTest::addColumn<QString>("shown");
        // The database text comes first, then the driver text, joined by one space.
        QTest::newRow("both") << "QODBC: failed" << "near \"SELEKT\": syntax error"
                              << "near \"SELEKT\": syntax error QODBC: failed";
        // Blanks around the texts are trimmed. When nothing but blanks is left, the fixed text
        // "Okänt databasfel" is shown.
        QTest::newRow("blanks around") << "" << "  locked \n" << "locked";
        QTest::newRow("nothing") << "" << "" << "Okänt databasfel";
        QTest::newRow("blanks only") << " " << "" << "Okänt databasfel";
    }
    void errorText()
    {
        QFETCH(QString, driverText);
        QFETCH(QString, databaseText);
        QFETCH(QString, shown);
        const QSqlError error(driverText, databaseText, QSqlError::StatementError);
        QCOMPARE(dbErrorText(error), shown);
        // A DbResult built from the error gives the same text as dbErrorText.
        QCOMPARE(DbResult<int>(error).errorText(), shown);
    }
};

QTEST_GUILESS_MAIN(ObjectStoreTest)
#include "test_object_store.moc"
