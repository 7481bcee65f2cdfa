// Loading a customer with his costs into the customer window: the fields and
// their nulls, the costs over the default first own cost, the cost frame's
// caption, choosing an auction, emptying the window and a new number.

#include "tests/customer/CustomerWindowFixture.h"
#include "tests/support/ShownNames.h"

using customer::frmRedigeraKund;

namespace {

// Compares the label's active WindowText colour with pure red. A label coloured any other way, or
// red only in another colour group, counts as not red.
bool isRed(const QLabel *label)
{
    return label->palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

class LoadTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

    // Settings are written before the window opens because the load reads them. Any load result
    // other than Show gives null, so the caller's QVERIFY(w) fails instead of the test touching an
    // empty window.
    frmRedigeraKund *openWith(const QStringList &arguments, const SettingsRecord &settings = SettingsRecord())
    {
        f.writeSettings(settings);
        if (f.open(arguments) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        return f.window.get();
    }

    // Builds settings with a default first own cost of 150.5 and a padded text. As in the data
    // rows, `use` switches the default on with -1 and off with 0.
    static SettingsRecord defaultCost(qint16 use)
    {
        SettingsRecord settings;
        settings.DefaultSellerCost = 150.5;
        settings.DefaultSellerCostText = QStringLiteral("  Fotografering ");
        settings.UseDefaultSellerCost = use;
        return settings;
    }

private Q_SLOTS:
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void fillsEveryField()
    {
        // The category must exist before the customer is loaded, otherwise Combo1 has no "Säljare"
        // entry to show.
        AddCategory(QStringLiteral("Säljare"));
        AddCustomer(17, {{"attension", "Kalle"},    {"företagsnamn", "Berg AB"}, {"adress", "Storgatan 1\nLgh 3"},
                         {"postnr", "123 45"},      {"ort", "Ystad"},            {"personnr", "19700101-1234"},
                         {"telefonnr", "0411-1"},   {"mobilnr", "070-2"},        {"telearb", "0411-3"},
                         {"faxnr", "0411-4"},       {"epost", "a@b.se"},         {"SEND_EMAIL", "1"},
                         {"kundtyp", "Säljare"},    {"ovrigt", "Ring först"},    {"PUBLISH_ON_WWW", "1"},
                         {"SLAGAVGIFT", "30"},      {"PROVISION", "12,5"},       {"LAND", "Sverige"}});
        // The number is given as "017" and the box later shows "17", so the argument is read as a
        // number rather than shown as typed.
        frmRedigeraKund *w = openWith({"017"});
        QVERIFY(w);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("17"));
        // First and last name are not among the columns given above, so the expected Anna Berg
        // comes from what AddCustomer stores by itself. The last two pairs show the send tab
        // copying the e-mail address into TboxTo and putting "Fax: " before the fax number.
        const QList<QPair<QString, QString>> shown{
            {w->tboxAttension->text(), "Kalle"},       {w->tboxFöretag->text(), "Berg AB"},
            {w->tboxFörnamn->text(), "Anna"},          {w->tboxEfternamn->text(), "Berg"},
            {w->tboxAdress->toPlainText(), "Storgatan 1\nLgh 3"}, {w->tboxPostnr->text(), "123 45"},
            {w->tboxOrt->text(), "Ystad"},             {w->tboxpersonnr->text(), "19700101-1234"},
            {w->tboxTelefonnr->text(), "0411-1"},      {w->tboxMobilnr->text(), "070-2"},
            {w->tboxTelearb->text(), "0411-3"},        {w->tboxFaxnr->text(), "0411-4"},
            {w->tboxEpost->text(), "a@b.se"},          {w->Combo1->currentText(), "Säljare"},
            {w->tboxOvrigt->toPlainText(), "Ring först"}, {w->tboxSlagavgift->text(), "30"},
            {w->tboxProvision->text(), "12,5"},        {w->tboxCountry->currentText(), "Sverige"},
            {w->TboxTo->text(), "a@b.se"},             {w->Label36->text(), "Fax: 0411-4"}};
        for (const auto &[actual, expected] : shown)
            QCOMPARE(actual, expected);
        QVERIFY(w->check_SEND_EMAIL->isChecked());
        QVERIFY(w->CheckPublishOnWWW->isChecked());
        // isEnabledTo with the parent reads only the button's own enabled flag, so the result does
        // not depend on whether the tab around it is shown. With an e-mail address and a fax
        // number stored, both send buttons are on.
        QVERIFY(w->Command3->isEnabledTo(w->Command3->parentWidget()));
        QVERIFY(w->Command2->isEnabledTo(w->Command2->parentWidget()));
    }

    void nullColumnsShowEmptyAndUnchecked()
    {
        AddCustomer(17, {{"SEND_EMAIL", QVariant()}, {"PUBLISH_ON_WWW", ""}, {"LAND", QVariant()},
                         {"epost", QVariant()}, {"faxnr", ""}});
        // Customer 18 is loaded first with a checked e-mail box, a country and an address.
        // Switching to 17 then shows whether the null and empty columns clear those values instead
        // of leaving 18's in place.
        AddCustomer(18, {{"SEND_EMAIL", "1"}, {"LAND", "Norge"}, {"epost", "x@y.se"}});
        frmRedigeraKund *w = openWith({"18"});
        QVERIFY(w);
        // Typing the number and calling the Enter handler loads 17 into the already open window.
        w->tboxSaljnr->setText(QStringLiteral("17"));
        w->tboxSaljnr_Enter();
        QVERIFY(f.messages.isEmpty());
        // A null SEND_EMAIL and an empty PUBLISH_ON_WWW both leave their boxes unchecked.
        QVERIFY(!w->check_SEND_EMAIL->isChecked());
        QVERIFY(!w->CheckPublishOnWWW->isChecked());
        QCOMPARE(w->tboxEpost->text(), QString());
        QCOMPARE(w->tboxCountry->currentText(), QString());
        // With a null e-mail address and an empty fax number, both send buttons are off.
        QVERIFY(!w->Command3->isEnabledTo(w->Command3->parentWidget()));
        QVERIFY(!w->Command2->isEnabledTo(w->Command2->parentWidget()));
    }

    // The default first own cost is filled in only while the settings switch
    // it on; a stored row fills what it holds over it.
    void costsOverTheDefault_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("costRow");
        QTest::addColumn<QString>("kost1");
        QTest::addColumn<QString>("kost1Text");
        QTest::addColumn<QString>("kost2");
        QTest::addColumn<bool>("red");
        // With the default on and no stored row, 150.5 is shown with a decimal comma as "150,5".
        // The padded "  Fotografering " is trimmed, and both labels turn red.
        QTest::newRow("on, no row") << -1 << false << "150,5" << "Fotografering" << "" << true;
        QTest::newRow("off, no row") << 0 << false << "" << "" << "" << false;
        // The stored row has an empty KOST1, so the default 150,5 stays in the amount box. The
        // row's null KOST1_TEXT still empties the default text, and KOST2 comes from the row as
        // "80".
        QTest::newRow("on, row with empty own cost 1") << -1 << true << "150,5" << "" << "80" << true;
        // With the default off, nothing fills own cost 1 and the labels are not red, while the row
        // still gives KOST2.
        QTest::newRow("off, row with empty own cost 1") << 0 << true << "" << "" << "80" << false;
    }
    void costsOverTheDefault()
    {
        QFETCH(int, use);
        QFETCH(bool, costRow);
        QFETCH(QString, kost1);
        QFETCH(QString, kost1Text);
        QFETCH(QString, kost2);
        QFETCH(bool, red);
        // Costs are looked up under the auction passed as the second argument, so that auction is
        // added first.
        AddAuction(QStringLiteral("Höst"));
        AddCustomer(17);
        if (costRow)
            AddCosts(17, QStringLiteral("Höst"), {{"KOST1", ""}, {"KOST1_TEXT", QVariant()}, {"KOST2", "80"}});
        frmRedigeraKund *w = openWith({"17", "Höst"}, defaultCost(qint16(use)));
        QVERIFY(w);
        QCOMPARE(w->tboxKost1->text(), kost1);
        QCOMPARE(w->tboxKost1text->text(), kost1Text);
        QCOMPARE(w->tboxKost2->text(), kost2);
        // No row stores STADNING, so that box stays empty in every case.
        QCOMPARE(w->tboxStadning->text(), QString());
        // Label17 and Label8 turn red exactly when the default is switched on, whether or not a
        // row was stored.
        QCOMPARE(isRed(w->Label17), red);
        QCOMPARE(isRed(w->Label8), red);
    }

    void aStoredCostRowFillsTheFrame()
    {
        AddAuction(QStringLiteral("Höst"));
        AddAuction(QStringLiteral("Vår"));
        AddCustomer(17);
        AddCosts(17, QStringLiteral("Höst"),
                 {{"STADNING", "100"}, {"FORSKOTT", "2000"}, {"FRAKT", "250"}, {"KOST1", "75"},
                  {"KOST1_TEXT", "Foto"}, {"KOST2", "10"}, {"KOST2_TEXT", "Porto"}, {"KOST3", "12,5"},
                  {"KOST3_TEXT", "Kaffe"}, {"PAYED_CATALOUGE", "1"}, {"FAKTURA_DATUM", "2024-05-03 12:00:00"}});
        // A row of another auction with a different STADNING must not leak in: the "Höst" value
        // 100 is expected, not 999.
        AddCosts(17, QStringLiteral("Vår"), {{"STADNING", "999"}});
        // The default is switched on here, yet the stored KOST1 of 75 replaces the 150,5 default.
        frmRedigeraKund *w = openWith({"17", "Höst"}, defaultCost(-1));
        QVERIFY(w);
        const QList<QPair<QString, QString>> shown{
            {w->tboxStadning->text(), "100"}, {w->tboxFörskott->text(), "2000"},  {w->tboxFrakt->text(), "250"},
            {w->tboxKost1->text(), "75"},     {w->tboxKost1text->text(), "Foto"}, {w->tboxKost2->text(), "10"},
            {w->tboxKost2text->text(), "Porto"}, {w->tboxKost3->text(), "12,5"}, {w->tboxKost3text->text(), "Kaffe"},
            {w->LabFakturerad->text(), "Fakturerad: 2024-05-03 12:00:00"}};
        for (const auto &[actual, expected] : shown)
            QCOMPARE(actual, expected);
        // PAYED_CATALOUGE "1" checks the catalogue box, and the stored invoice date is shown after
        // "Fakturerad: " in red.
        QVERIFY(w->checkKatalog->isChecked());
        QVERIFY(isRed(w->LabFakturerad));
    }

    void frameCaptionKeepsTwentyFiveCharacters_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QString>("caption");
        // "Vårauktionen i Ystad 2024" has exactly 25 characters, so it is kept whole.
        QTest::newRow("25") << "Vårauktionen i Ystad 2024" << "Vårauktionen i Ystad 2024";
        // One more character makes 26, so the caption keeps the first 25 and adds "...".
        QTest::newRow("26") << "Vårauktionen i Ystad 2024!" << "Vårauktionen i Ystad 2024...";
    }
    void frameCaptionKeepsTwentyFiveCharacters()
    {
        QFETCH(QString, auction);
        QFETCH(QString, caption);
        // Guards the data: both names must reach the 25-character limit, or the rows would not
        // exercise the cut.
        QCOMPARE(auction.size() >= 25, true);
        AddCustomer(17);
        // No auction row is added here, and the caption is built from the name as passed.
        frmRedigeraKund *w = openWith({"17", auction});
        QVERIFY(w);
        QCOMPARE(w->Frame2->title(), caption);
    }

    void anUnknownNumberEmptiesTheWindowAndKeepsTheBox()
    {
        AddCustomer(17, {{"LAND", "Norge"}, {"epost", "a@b.se"}});
        frmRedigeraKund *w = openWith({"17"});
        QVERIFY(w);
        // 4711 has no row, so the Enter handler empties the fields without any message and keeps
        // the typed number in the box.
        w->tboxSaljnr->setText(QStringLiteral("4711"));
        w->tboxSaljnr_Enter();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("4711"));
        QCOMPARE(w->tboxFörnamn->text(), QString());
        QCOMPARE(w->tboxEpost->text(), QString());
        QCOMPARE(w->TboxTo->text(), QString());
        // The country is left as it was.
        QCOMPARE(w->tboxCountry->currentText(), QStringLiteral("Norge"));
    }

    void anAuctionNameWithAnApostropheIsFound()
    {
        AddAuction(QStringLiteral("O'Haras auktion"));
        AddCustomer(17);
        AddCosts(17, QStringLiteral("O'Haras auktion"), {{"STADNING", "55"}});
        // The name arrives as two arguments split at the blank, and the expected gblCurrentAuction
        // shows the words after the number joined with one blank. The apostrophe must not stop the
        // stored STADNING of 55 from being found.
        frmRedigeraKund *w = openWith({"17", "O'Haras", "auktion"});
        QVERIFY(w);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w->tboxStadning->text(), QStringLiteral("55"));
        QCOMPARE(gblCurrentAuction, QStringLiteral("O'Haras auktion"));
    }

    void choosingAnAuctionReloadsWithItsCosts()
    {
        // Each auction carries its own moms, which the reload copies into gblVatPercent: 25 for
        // "Höst" and 12 for "Vår".
        AddAuction(QStringLiteral("Höst"), {{"moms", "25"}});
        AddAuction(QStringLiteral("Vår"), {{"moms", "12"}});
        AddCustomer(17);
        AddCosts(17, QStringLiteral("Höst"), {{"STADNING", "100"}});
        AddCosts(17, QStringLiteral("Vår"), {{"STADNING", "200"}});
        frmRedigeraKund *w = openWith({"17", "Höst"});
        QVERIFY(w);
        // Unsaved changes are dropped by the reload.
        w->tboxFörnamn->setText(QStringLiteral("Ändrad"));
        // The test selects "Vår" and then calls cboAuktion_Click itself, which reloads customer 17
        // with the costs of "Vår".
        w->cboAuktion->setCurrentIndex(w->cboAuktion->findText(QStringLiteral("Vår")));
        w->cboAuktion_Click();
        QCOMPARE(w->auctionName(), QStringLiteral("Vår"));
        QCOMPARE(w->tboxStadning->text(), QStringLiteral("200"));
        QCOMPARE(w->tboxFörnamn->text(), QStringLiteral("Anna"));
        QCOMPARE(w->Frame2->title(), QStringLiteral("Vår"));
        QCOMPARE(gblCurrentAuction, QStringLiteral("Vår"));
        QCOMPARE(gblVatPercent, QStringLiteral("12"));

        // The empty entry: no auction, the frame still names the last one, the
        // fees stay those of the last auction found.
        w->cboAuktion->setCurrentIndex(w->cboAuktion->count() - 1);
        // The empty entry is the last one in the list, at count() - 1. Choosing it leaves no
        // auction, so the stadning box and the invoice label are disabled.
        w->cboAuktion_Click();
        QCOMPARE(w->auctionName(), QString());
        QVERIFY(!w->tboxStadning->isEnabled());
        QVERIFY(!w->LabFakturerad->isEnabled());
        QCOMPARE(w->Frame2->title(), QStringLiteral("Vår"));
        QCOMPARE(gblCurrentAuction, QStringLiteral("Vår"));
        QVERIFY(f.messages.isEmpty());
    }

    // The lists of the auction, the country and the category show the ring
    // of Å and the dots of Ä and Ö.
    void listsShowNamesWhole_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("auction") << "cboAuktion";
        QTest::newRow("country") << "tboxCountry";
        QTest::newRow("category") << "Combo1";
    }
    // Each row checks one of the three lists, all filled from the names added below.
    void listsShowNamesWhole()
    {
        QFETCH(QString, box);
        AddAuction(QStringLiteral("Åsunda vår"));
        AddAuction(QStringLiteral("Ödeshög höst"));
        AddCategory(QStringLiteral("Återförsäljare"));
        AddCategory(QStringLiteral("Ägare"));
        // The countries Österrike and Åland are stored so that names with Ö and Å can appear in
        // the country list.
        AddCustomer(17, {{"LAND", "Österrike"}});
        AddCustomer(18, {{"LAND", "Åland"}});
        frmRedigeraKund *w = openWith({"17"});
        QVERIFY(w);
        // The window is shown and exposed before MarksCutIn looks at the list. An empty result
        // passes, and any lines it returns are printed on failure.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *combo = w->findChild<QComboBox *>(box);
        QVERIFY(combo);
        const QStringList cut = MarksCutIn(combo);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void clearingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("no") << int(QMessageBox::No) << "Anna";
        QTest::newRow("yes") << int(QMessageBox::Yes) << "";
    }
    void clearingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        AddCustomer(17, {{"LAND", "Norge"}, {"PUBLISH_ON_WWW", "1"}});
        frmRedigeraKund *w = openWith({"17"});
        QVERIFY(w);
        // The answer must be in place before the click, because the question is put while the
        // click is handled.
        f.answer = QMessageBox::StandardButton(answer);
        w->cmdRensa->click();
        // In both rows exactly one question is expected, with Yes and No as its only buttons.
        QCOMPARE(f.messageTexts(), QStringList{"Vill du ta bort all information för kunden?"});
        QCOMPARE(f.messages.first().buttons, QMessageBox::Yes | QMessageBox::No);
        // "No" keeps Anna and the checked web box, while "Yes" empties the name and unchecks the
        // box.
        QCOMPARE(w->tboxFörnamn->text(), name);
        QCOMPARE(w->CheckPublishOnWWW->isChecked(), !name.isEmpty());
        // Either way, the number and the country stay as they were.
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("17"));
        QCOMPARE(w->tboxCountry->currentText(), QStringLiteral("Norge"));
        // Clearing only empties the window: the stored row with Anna remains in kund even after
        // Yes.
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kund WHERE förnamn = 'Anna'")), 1);
    }

    void newCustomerTakesTheNextNumber()
    {
        // With 17 and 40 stored, the new number is 40 + 1 = 41. It is not the 18 after the opened
        // customer, and the gap below 40 is not used.
        AddCustomer(17);
        AddCustomer(40);
        frmRedigeraKund *w = openWith({"17"});
        QVERIFY(w);
        w->show();
        // The test starts on tab 0 and later checks that the new customer leaves the tab there.
        w->SSTab1->setCurrentIndex(0);
        w->Command13->click();
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("41"));
        QCOMPARE(w->tboxFörnamn->text(), QString());
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        // The focus may arrive only once events are processed, so the test waits up to 2000 ms for
        // it to reach tboxAttension.
        QVERIFY(QTest::qWaitFor([w] { return w->tboxAttension->hasFocus(); }, 2000));
    }

    void newCustomerOnAnEmptyRegisterIsOne()
    {
        frmRedigeraKund *w = openWith({"5"});
        QVERIFY(w);
        // No customer is stored at all, yet the window opens, and a new customer gets number 1.
        w->Command13_Click();
        QCOMPARE(w->tboxSaljnr->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(LoadTest)
#include "test_load.moc"
