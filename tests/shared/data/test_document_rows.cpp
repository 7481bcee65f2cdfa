// The rows a document leaves behind, on the real driver: each kind's lines
// as the documents word them, written once per copy with an invoice's date
// before them, nothing for 0 copies, and a failure that stops at the first
// statement and says why.

#include "shared/data/DocumentData.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ReceiptStore.h"
#include "tests/support/ProgramState.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

// Builds one object row for the document. The number is a double so that a fractional object
// number (2.5 below) can be passed; the expected receipt lines never show it.
BuyerObjectRow Object(double number, const QString &price, const QString &description, const QString &seller)
{
    BuyerObjectRow row;
    row.objektnr = number;
    row.pris = price;
    row.beskrivning = description;
    row.kundnrSälj = seller;
    return row;
}

// Every `kvitto` row in the order written: "number|auction|buyer|seller|text".
QStringList ReceiptRows()
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    // Only the first five columns go into each row's text. Every row's date and time must also
    // match the test's fixed moment, or the whole list becomes one "wrong time" entry showing the
    // stored values. A failed query yields a lone "failed" entry, so it can never equal an
    // expected list, the empty one included.
    if (!query.exec(QStringLiteral("SELECT kvittonr, auktionsnamn, kundnr_köp, kundnr_sälj, txt, datum, tid "
                                   "FROM kvitto ORDER BY rowid")))
        return {QStringLiteral("failed")};
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < 5; ++column)
            values << query.value(column).toString();
        rows << values.join(u'|');
        if (query.value(5).toString() != u"2024-05-01" || query.value(6).toString() != u"18:30:05")
            return {QStringLiteral("wrong time: ") + query.value(5).toString() + u' ' + query.value(6).toString()};
    }
    return rows;
}

} // namespace

class DocumentRowsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // The one moment every document is given. ReceiptRows and the kostnader query in the tests
    // both compare against this same date and time in text form.
    const QDateTime now{QDate(2024, 5, 1), QTime(18, 30, 5)};

private slots:
    void initTestCase() { QVERIFY(env.openUpgradedDatabase()); }

    // Both tables are emptied before every data row, so each row's counts start from zero rather
    // than adding up across rows.
    void init()
    {
        ResetProgramState();
        ExecOrFail(QStringLiteral("DELETE FROM kvitto"));
        ExecOrFail(QStringLiteral("DELETE FROM kostnader"));
    }

    void eachKindWritesItsLinesOncePerCopy_data()
    {
        QTest::addColumn<int>("kind"); // 0 receipt, 1 list, 2 invoice, 3 one-object receipt, 4 cash receipt
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("invoiceDated");
        // One line per object, in object order: receipt number 12, auction, buyer 7, the object's
        // seller, then the price and description after three spaces. The cash receipt's lines
        // below differ: buyer 0 and two spaces.
        const QStringList receipt{"12|Vårauktion|7|100|Pris: 1200.   Vas, blå", "12|Vårauktion|7|101|Pris: 50.   Lampa"};
        QTest::newRow("receipt, two copies") << 0 << 2 << receipt + receipt << false;
        QTest::newRow("receipt, no copy") << 0 << 0 << QStringList{} << false;
        QTest::newRow("list") << 1 << 1 << receipt << false;
        QTest::newRow("invoice, three copies") << 2 << 3 << receipt + receipt + receipt << true;
        QTest::newRow("invoice, no copy") << 2 << 0 << QStringList{} << false;
        QTest::newRow("one object, no buyer")
            << 3 << 1 << QStringList{"12|Vårauktion||100|Pris: 1200.   Vas, blå", "12|Vårauktion||101|Pris: 50.   Lampa"}
            << false;
        QTest::newRow("cash receipt")
            << 4 << 1 << QStringList{"12|Vårauktion|0|100|Pris: 1200.  Vas, blå", "12|Vårauktion|0|101|Pris: 50.  Lampa"}
            << false;
    }

    void eachKindWritesItsLinesOncePerCopy()
    {
        QFETCH(int, kind);
        QFETCH(int, copies);
        QFETCH(QStringList, lines);
        QFETCH(bool, invoiceDated);
        const QList<BuyerObjectRow> objects{Object(1, "1200", "Vas, blå", "100"), Object(2.5, "50", "Lampa", "101")};
        ReceiptStore::DocumentRows rows;
        // A cash receipt is built from its own data type, which is given no customer. The test
        // expects 0 in its buyer column.
        if (kind == 4) {
            CashReceiptData cash;
            cash.auction = kAuction;
            cash.now = now;
            cash.receiptNumber = 12;
            cash.objects = objects;
            rows = DocumentRowsOf(cash);
        } else {
            BuyerDocumentData data;
            data.auction = kAuction;
            data.now = now;
            data.receiptNumber = 12;
            data.objects = objects;
            // Kinds 0 and 3 both map to Receipt. The one-object receipt differs only by leaving
            // the customer unset, which the expected lines show as an empty buyer column.
            data.kind = kind == 2 ? BuyerDocumentKind::Invoice
                        : kind == 1 ? BuyerDocumentKind::List
                                    : BuyerDocumentKind::Receipt;
            if (kind != 3)
                data.customer = 7;
            rows = DocumentRowsOf(data);
        }
        QString error;
        // With 0 copies the write must still succeed, while writing no lines and no invoice date.
        QVERIFY2(WriteDocumentRows(rows, copies, &error), qPrintable(error));
        QCOMPARE(ReceiptRows(), lines);
        // Only an invoice with at least one copy leaves a kostnader row. Three copies give 1, not
        // 3, because the next check counts every row in the table.
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader WHERE kundnr = 7 AND auktionsnamn = ? AND "
                                           "faktura_datum = '2024-05-01 18:30:05'"),
                            {kAuction}),
                 invoiceDated ? 1 : 0);
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader")), invoiceDated ? 1 : 0);
    }

    void committedRowsStayAndAFailureLeavesNone()
    {
        BuyerDocumentData data;
        data.auction = kAuction;
        data.now = now;
        data.kind = BuyerDocumentKind::Invoice;
        data.customer = 7;
        data.objects = {Object(1, "1200", "Vas", "100")};
        QString error;
        // One object written as two copies gives exactly two kvitto rows.
        QVERIFY2(CommitDocumentRows(DocumentRowsOf(data), 2, &error), qPrintable(error));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kvitto")), 2);

        // The lines' table gone: the invoice date written before the first
        // line goes back with it, and the reason is the database's.
        ExecOrFail(QStringLiteral("DELETE FROM kostnader"));
        // With kvitto renamed, inserting the lines fails after the invoice date has been written.
        // Because kostnader was just emptied, a count of 0 afterwards shows the date was taken
        // back.
        ExecOrFail(QStringLiteral("ALTER TABLE kvitto RENAME TO kvitto_borta"));
        const bool written = CommitDocumentRows(DocumentRowsOf(data), 1, &error);
        // The table is restored before any check, so an early return from a failing check cannot
        // leave kvitto missing for the later tests.
        ExecOrFail(QStringLiteral("ALTER TABLE kvitto_borta RENAME TO kvitto"));
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("kvitto")), qPrintable(error));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader")), 0);
        // The two rows committed earlier survive the failed commit.
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kvitto")), 2);
    }
};

QTEST_GUILESS_MAIN(DocumentRowsTest)
#include "test_document_rows.moc"
