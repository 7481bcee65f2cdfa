// The activity list on a real database: the row kinds and their marks, the
// three choices, the auction filter and the number box's bad input.

#include "tests/customer/CustomerWindowFixture.h"

#include "platform/ui/FlexGrid.h"

using customer::frmRedigeraKund;

namespace {

// One grid row as text, cells joined by "|", and the paid cell's look.
struct ShownRow
{
    QString cells;
    QString mark; // "unpaid", "buyback" or ""
};

// Reads every row below the header (row 0) into text. It also names the style of the Betald column
// (index 4) so that a test can compare it as text. Red with white bold text reads as "unpaid", and
// white with red bold text as "buyback". Any other bold or non-black text reads as "other", so
// unexpected styling makes a comparison fail instead of passing as plain.
QList<ShownRow> shownRows(FlexGrid *grid)
{
    QList<ShownRow> rows;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells << grid->textMatrix(r, c);
        // The style getters take no coordinates, so this row and the Betald column are made
        // current first; otherwise every row would report the same cell's style.
        grid->setRow(r);
        grid->setCol(4);
        QString mark;
        if (grid->cellBackColor() == QColor(255, 0, 0) && grid->cellForeColor() == QColor(Qt::white) &&
            grid->cellFontBold())
            mark = QStringLiteral("unpaid");
        else if (grid->cellBackColor() == QColor(Qt::white) && grid->cellForeColor() == QColor(255, 0, 0) &&
                 grid->cellFontBold())
            mark = QStringLiteral("buyback");
        else if (grid->cellFontBold() || grid->cellForeColor() != QColor(Qt::black))
            mark = QStringLiteral("other");
        rows << ShownRow{cells.join(u'|'), mark};
    }
    return rows;
}

// Each object gets number, auction and the description "Vas" by default. `more` overrides or adds
// columns, as "Lampa" does for object 12. The number is a double so that 14.5 can be stored.
void AddObject(double number, const QString &auction, const ColumnValues &more)
{
    ColumnValues values{{"objektnr", number}, {"auktionsnamn", auction}, {"beskrivning", "Vas"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        values[it.key()] = it.value();
    InsertRow(QStringLiteral("objekt"), values);
}

// The customer number goes in as text. A numeric `reference` makes the bid list as "Alt.bud" with
// "12 (Ref.11)", while a null double makes it a plain "Anbud" row.
void AddBid(const QString &customer, double number, const QVariant &reference, const QString &price,
            const QString &auction)
{
    InsertRow(QStringLiteral("anbud"), {{"kundnr", customer},
                                        {"objektnummer", number},
                                        {"ref_objektnummer", reference},
                                        {"pris", price},
                                        {"auktionsnamn", auction}});
}

} // namespace

class ActivityTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

    // Yields null for any start-up result other than Show, so the caller's QVERIFY(w) stops the
    // test.
    frmRedigeraKund *open(const QStringList &arguments)
    {
        if (f.open(arguments) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        return f.window.get();
    }

    // Customer 7's activity at two auctions, and a stranger's.
    static void fillWorld()
    {
        // Customer 7 buys 12 and 13 at Vår and 14.5 (no paid value) at Höst. Customer 7 also sells
        // 20 (price 0, listed as Återköp), 21 and 23 at Vår and 22 at Höst. Objects 30 and 31 and
        // bid 41 belong to customer 8 or to nobody, so they must never appear in 7's list.
        AddAuction(QStringLiteral("Vår"));
        AddAuction(QStringLiteral("Höst"));
        AddCustomer(7);
        AddCustomer(8);
        AddObject(12, "Vår", {{"kundnr_köp", "7"}, {"pris", "500"}, {"betald", "Nej"}, {"beskrivning", "Lampa"}});
        AddObject(13, "Vår", {{"kundnr_köp", "7"}, {"pris", "200"}, {"betald", "Ja"}});
        AddObject(14.5, "Höst", {{"kundnr_köp", "7"}, {"pris", "50"}});
        AddObject(20, "Vår", {{"kundnr_sälj", "7"}, {"återköp", "0"}, {"pris", "0"}, {"betald", "Nej"}});
        AddObject(21, "Vår", {{"kundnr_sälj", "7"}, {"kundnr_köp", "8"}, {"pris", "900"}, {"betald", "Nej"},
                              {"återköp", "0"}});
        AddObject(22, "Höst", {{"kundnr_sälj", "7"}, {"kundnr_köp", "8"}, {"pris", "300"}, {"betald", "Ja"}});
        AddObject(23, "Vår", {{"kundnr_sälj", "7"}, {"återköp", "1"}, {"pris", "10"}, {"betald", "Nej"}});
        AddObject(30, "Vår", {{"kundnr_köp", "8"}, {"pris", "1"}, {"betald", "Nej"}});
        AddObject(31, "Vår", {{"beskrivning", "Utan köpare"}});
        // A bid on 12 with reference 11 shows as "Alt.bud", while the bid on 40 at Höst has no
        // reference and shows as "Anbud".
        AddBid("7", 12, QVariant(11.0), "500", "Vår");
        AddBid("7", 40, QVariant(QMetaType(QMetaType::Double)), "700", "Höst");
        AddBid("8", 41, QVariant(QMetaType(QMetaType::Double)), "1", "Vår");
    }

private Q_SLOTS:
    // Each test function starts from a fresh upgraded database and settings file; QVERIFY ends the
    // test if the database cannot be set up.
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    // Before any click the list holds only its header, and all three choice boxes start checked.
    void startsWithTheHeaderOnly()
    {
        frmRedigeraKund *w = open({"7"});
        QVERIFY(w);
        QCOMPARE(w->MSFlexGrid1->rows(), 1);
        QCOMPARE(w->MSFlexGrid1->cols(), 6);
        QStringList header;
        for (int c = 0; c < 6; ++c)
            header << w->MSFlexGrid1->textMatrix(0, c).trimmed();
        QCOMPARE(header, QStringList({"Typ", "Objektnr", "Beskrivning", "Pris", "Betald", "Auktionsnamn"}));
        // Widths are compared in twips. For example, 700 twips round to 47 pixels at 15 twips a
        // pixel.
        const int widths[] = {700, 900, 3000, 700, 1000, 2000};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(w->MSFlexGrid1->colWidthTwips(c), widths[c]);
        for (QCheckBox *box : {w->CheckBuyObject, w->CheckSoldObject, w->CheckBid})
            QVERIFY(box->isChecked());
    }

    // The auction box text is the filter, and an empty text lists every auction. Rows come as
    // bought, then sold, then bids, each with its mark after "#".
    void listsEveryKindWithItsMark_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QStringList>("rows");
        const QStringList vår{
            "Köpt|12|Lampa|500|Nej|Vår#unpaid",
            "Köpt|13|Vas|200|Ja|Vår#",
            "Såld|20|Vas||Återköp|Vår#buyback",
            "Såld|21|Vas|900|Nej|Vår#unpaid",
            "Såld|23|Vas|10|Nej|Vår#unpaid",
            "Alt.bud|12 (Ref.11)|Bud:500|-|-|Vår#",
        };
        QTest::newRow("one auction") << "Vår" << vår;
        // Only with every auction do the Höst rows appear. Object 14.5 is written with a decimal
        // comma, and with no paid value it shows an empty cell yet the unpaid mark.
        QTest::newRow("all auctions") << "" << QStringList{
            "Köpt|12|Lampa|500|Nej|Vår#unpaid",
            "Köpt|13|Vas|200|Ja|Vår#",
            "Köpt|14,5|Vas|50||Höst#unpaid",
            "Såld|20|Vas||Återköp|Vår#buyback",
            "Såld|21|Vas|900|Nej|Vår#unpaid",
            "Såld|22|Vas|300|Ja|Höst#",
            "Såld|23|Vas|10|Nej|Vår#unpaid",
            "Alt.bud|12 (Ref.11)|Bud:500|-|-|Vår#",
            "Anbud|40|Bud:700|-|-|Höst#",
        };
        // The quoted text with an OR clause must match no auction name, so the list stays empty
        // and no message is shown.
        QTest::newRow("apostrophe finds nothing") << "Vår' OR '1'='1" << QStringList();
    }

    void listsEveryKindWithItsMark()
    {
        QFETCH(QString, auction);
        QFETCH(QStringList, rows);
        // The rows must exist before the window opens; the test then sets the filter and calls the
        // click handler directly rather than clicking.
        fillWorld();
        frmRedigeraKund *w = open({"7"});
        QVERIFY(w);
        w->cboAuktion->setEditText(auction);
        w->cmdShowActivity_Click();
        QStringList shown;
        for (const ShownRow &row : shownRows(w->MSFlexGrid1))
            shown << row.cells + u'#' + row.mark;
        QCOMPARE(shown, rows);
        QVERIFY(f.messages.isEmpty());
    }

    // With the Vår filter, customer 7 has two bought rows (12, 13), three sold rows (20, 21, 23)
    // and one bid row. Leading zeros and surrounding blanks still read as 7. Empty, blank,
    // lettered, quoted and oversized numbers give an empty list and no message.
    void choicesAndBadNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("choices"); // b, s, d for bought, sold, bids
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("bought only") << "7" << "b" << QStringList{"Köpt", "Köpt"};
        QTest::newRow("sold only") << "7" << "s" << QStringList{"Såld", "Såld", "Såld"};
        QTest::newRow("bids only") << "7" << "d" << QStringList{"Alt.bud"};
        QTest::newRow("all cleared") << "7" << "" << QStringList();
        QTest::newRow("leading zeros") << "007" << "b" << QStringList{"Köpt", "Köpt"};
        QTest::newRow("blanks around") << " 7 " << "b" << QStringList{"Köpt", "Köpt"};
        QTest::newRow("empty box") << "" << "bsd" << QStringList();
        QTest::newRow("blank box") << "   " << "bsd" << QStringList();
        QTest::newRow("letters") << "7a" << "bsd" << QStringList();
        QTest::newRow("quote") << "7'" << "bsd" << QStringList();
        QTest::newRow("too large") << "99999999999999999999" << "bsd" << QStringList();
    }

    void choicesAndBadNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, choices);
        QFETCH(QStringList, kinds);
        fillWorld();
        // The second argument picks Vår as the window's auction, which is why the counts above
        // hold only Vår rows.
        frmRedigeraKund *w = open({"7", "Vår"});
        QVERIFY(w);
        // A previous list is always emptied first.
        w->cmdShowActivity_Click();
        // Rows must be present here, or the empty expectations below would pass even if the list
        // were never emptied.
        QVERIFY(w->MSFlexGrid1->rows() > 1);
        w->tboxSaljnr->setText(number);
        w->CheckBuyObject->setChecked(choices.contains(u'b'));
        w->CheckSoldObject->setChecked(choices.contains(u's'));
        w->CheckBid->setChecked(choices.contains(u'd'));
        w->cmdShowActivity_Click();
        QStringList shown;
        // Only the kind in column 0 is compared; the rest of each row is covered by
        // listsEveryKindWithItsMark.
        for (int r = 1; r < w->MSFlexGrid1->rows(); ++r)
            shown << w->MSFlexGrid1->textMatrix(r, 0);
        QCOMPARE(shown, kinds);
        QVERIFY(f.messages.isEmpty());
    }

    // A tab in a stored description stays in its cell.
    void descriptionWithTabStaysInItsCell()
    {
        AddCustomer(7);
        AddObject(1, "Vår", {{"kundnr_köp", "7"}, {"pris", "5"}, {"betald", "Ja"}, {"beskrivning", "A\tB"}});
        frmRedigeraKund *w = open({"7"});
        QVERIFY(w);
        w->cmdShowActivity_Click();
        QCOMPARE(w->MSFlexGrid1->rows(), 2);
        QCOMPARE(w->MSFlexGrid1->textMatrix(1, 2), QStringLiteral("A\tB"));
        // The tab stays inside column 2 and the price 5 is still in column 3, so no cell was
        // shifted.
        QCOMPARE(w->MSFlexGrid1->textMatrix(1, 3), QStringLiteral("5"));
    }

    void translatedKindsAndPaidTexts()
    {
        AddCustomer(7);
        AddObject(1, "Vår", {{"kundnr_köp", "7"}, {"pris", "5"}, {"betald", "Ja"}});
        AddObject(2, "Vår", {{"kundnr_sälj", "7"}, {"återköp", "0"}});
        // With this language index the test expects English kinds and paid texts ("Bought", "Yes",
        // "Bought in"). The record is written before the window opens.
        SettingsRecord settings;
        settings.LanguageIndex = 2;
        f.writeSettings(settings);
        frmRedigeraKund *w = open({"7"});
        QVERIFY(w);
        w->cmdShowActivity_Click();
        const QList<ShownRow> rows = shownRows(w->MSFlexGrid1);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].cells, QStringLiteral("Bought|1|Vas|5|Yes|Vår"));
        QCOMPARE(rows[0].mark, QString()); // "Ja" as stored decides, not the shown text
        // The sold object with återköp 0 and no price shows its buy-back text in the Betald column
        // and an empty price.
        QCOMPARE(rows[1].cells, QStringLiteral("Sold|2|Vas||Bought in|Vår"));
    }

    void databaseErrorIsShownAndKeepsEarlierRows()
    {
        AddCustomer(7);
        AddObject(1, "Vår", {{"kundnr_köp", "7"}, {"pris", "5"}, {"betald", "Ja"}});
        frmRedigeraKund *w = open({"7"});
        QVERIFY(w);
        // The bids table is dropped after start-up, so only the bids query of the listing fails.
        ExecOrFail(QStringLiteral("DROP TABLE anbud"));
        w->cmdShowActivity_Click();
        // Header plus the one bought row: rows added before the failure stay in the list, and
        // exactly one message naming the table is shown.
        QCOMPARE(w->MSFlexGrid1->rows(), 2);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("anbud")), qPrintable(f.messages[0].text));
    }
};

// Builds main() to run this class's slots; the moc include is needed because the Q_OBJECT class
// lives in this .cpp.
QTEST_MAIN(ActivityTest)
#include "test_activity.moc"
