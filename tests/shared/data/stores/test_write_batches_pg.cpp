// The writes that put many rows into one statement (an import's objects, a
// payment's receipt lines and paid marks), on both engines: past the rows
// one statement takes, every row is written once, in the given order, and
// nothing else is touched.

#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/ReceiptStore.h"
#include "shared/data/stores/RegistrationStore.h"
#include "shared/data/stores/StoreSql.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");
// Two full statements and one row more.
constexpr int kRows = int(2 * store_sql::kRowsPerStatement + 1);

// The first column of `sql`'s rows, as texts.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    Statement query(gblConnection());
    QStringList texts;
    if (!query.run(sql, values))
        return {query.lastError().text()};
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

} // namespace

class WriteBatchesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    TestEnvironment env;

public:
    explicit WriteBatchesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init() { OPEN_UPGRADED_ON(env, engine_); }

    void importedObjectsComeOnceInSheetOrder()
    {
        QStringList expected;
        {
            DbTransaction transaction;
            ObjectStore::ObjectInserter inserter(gblConnection());
            // The sheet's order is not the numbers' order.
            for (int i = 0; i < kRows; ++i) {
                ObjectRow row;
                row.auction = kAuction;
                row.number = double(kRows - i);
                row.description = QStringLiteral("Föremål %1").arg(i);
                row.paid = QStringLiteral("Nej");
                expected << row.description;
                const DbResult<void> inserted = inserter.insert(row);
                QVERIFY2(inserted.ok(), qPrintable(inserted.errorText()));
            }
            // Rows gathered but not yet written are not in the table.
            QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(2 * store_sql::kRowsPerStatement));
            const DbResult<void> finished = inserter.finish();
            QVERIFY2(finished.ok(), qPrintable(finished.errorText()));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(column("SELECT beskrivning FROM objekt ORDER BY rowid"), expected);
        QCOMPARE(column("SELECT count(DISTINCT objektnr) FROM objekt WHERE auktionsnamn = ?", {kAuction}),
                 QStringList{QString::number(kRows)});
    }

    void receiptLinesComeOnceInOrder()
    {
        QList<ReceiptLine> lines;
        QStringList expected;
        for (int i = 0; i < kRows; ++i) {
            ReceiptLine line;
            line.kvittonr = 12;
            line.auktionsnamn = kAuction;
            line.kundnrKöp = QStringLiteral("7");
            line.kundnrSälj = QString::number(100 + i);
            line.txt = QStringLiteral("Pris: %1.   Vas").arg(i);
            lines << line;
            expected << line.txt;
        }
        const DbResult<void> written =
            ReceiptStore::InsertReceiptLines(gblConnection(), lines, QDateTime(QDate(2024, 5, 1), QTime(12, 30)));
        QVERIFY2(written.ok(), qPrintable(written.errorText()));
        QCOMPARE(column("SELECT txt FROM kvitto ORDER BY rowid"), expected);
        QCOMPARE(column("SELECT DISTINCT datum || ' ' || tid || ' ' || kvittonr || ' ' || kundnr_köp FROM kvitto"),
                 QStringList{QStringLiteral("2024-05-01 12:30:00 12 7")});
    }

    void paidMarksTakeEveryNumberAndNothingElse()
    {
        // Buyer 7's objects 1 to kRows and one paid before; buyer 8 has the
        // same numbers in the same auction's other half, and 7 the same in
        // another auction.
        ExecOrFail(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO objekt (auktionsnamn, objektnr, kundnr_köp, betald) "
                                  "SELECT ?, i, '7', 'Nej' FROM n")
                       .arg(kRows + 1),
                   {kAuction});
        ExecOrFail("UPDATE objekt SET betald = 'Ja' WHERE objektnr = ?", {double(kRows + 1)});
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, kundnr_köp, betald) VALUES (?, 5, '8', 'Nej')",
                   {kAuction});
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, kundnr_köp, betald) VALUES ('Höstauktion', 5, '7', "
                   "'Nej')");
        QList<double> numbers;
        for (int i = 1; i <= kRows + 1; ++i)
            numbers << double(i);
        {
            DbTransaction transaction;
            const DbResult<void> paid = RegistrationStore::MarkObjectsPaid(
                gblConnection(), kAuction, QStringLiteral("7"), numbers, QDateTime(QDate(2024, 5, 1), QTime(13, 0)));
            QVERIFY2(paid.ok(), qPrintable(paid.errorText()));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Ja' AND betald_datum = '2024-05-01 13:00:00'"),
                 qint64(kRows));
        // Paid before: its date stays unset.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Ja' AND betald_datum IS NULL"), qint64(1));
        QCOMPARE(column("SELECT kundnr_köp || ' ' || auktionsnamn FROM objekt WHERE betald = 'Nej' ORDER BY 1"),
                 (QStringList{QStringLiteral("7 Höstauktion"), QStringLiteral("8 ") + kAuction}));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(WriteBatchesTest)
#include "test_write_batches_pg.moc"
