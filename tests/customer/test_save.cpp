// Saving from the customer window: new and updated customers with their
// costs, the checks in their order with their messages, and what another
// workstation may do meanwhile.

#include "tests/customer/CustomerWindowFixture.h"
#include "tests/support/FileProbes.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>

using customer::frmRedigeraKund;

namespace {

// These three texts are compared whole against the messages the save shows, not only as prefixes.
const QString kIllegal = QStringLiteral("Olovligt tecken har används: '");
const QString kDigit = QStringLiteral("Olovligt tecken har används som 'siffra': '");
const QString kCategory = QStringLiteral("Den kategori som du angett finns inte registrerad. Du måste välja en "
                                         "kategori från listan. Sparning avbruten!");

// The column name is quoted into the SQL and the number is bound. The tests compare a null value
// against "<null>", which keeps it apart from an empty text.
QString kundColumn(const QString &column, qint64 number)
{
    return StoredText(QStringLiteral("SELECT \"%1\" FROM kund WHERE kundnr = ?").arg(column), {number});
}

QString costColumn(const QString &column, qint64 number, const QString &auction)
{
    return StoredText(QStringLiteral("SELECT \"%1\" FROM kostnader WHERE KUNDNR = ? AND AUKTIONSNAMN = ?").arg(column),
                      {number, auction});
}

// Cost rows are counted over all auctions for the number, so one row means the save neither
// doubled a row nor used another auction's name.
qint64 costRows(qint64 number)
{
    return QueryCount(QStringLiteral("SELECT count(*) FROM kostnader WHERE KUNDNR = ?"), {number});
}

qint64 customerRows(qint64 number)
{
    return QueryCount(QStringLiteral("SELECT count(*) FROM kund WHERE kundnr = ?"), {number});
}

// Every box of the window filled with a value of its own.
void fillEveryBox(frmRedigeraKund *w)
{
    w->tboxAttension->setText(QStringLiteral("Kalle"));
    w->tboxFöretag->setText(QStringLiteral("Berg AB"));
    w->tboxFörnamn->setText(QStringLiteral("Anna"));
    w->tboxEfternamn->setText(QStringLiteral("Berg"));
    w->tboxAdress->setPlainText(QStringLiteral("Storgatan 1\nLgh 3"));
    w->tboxPostnr->setText(QStringLiteral("123 45"));
    w->tboxOrt->setText(QStringLiteral("Ystad"));
    w->tboxpersonnr->setText(QStringLiteral("19700101-1234"));
    w->tboxTelefonnr->setText(QStringLiteral("0411-1"));
    w->tboxMobilnr->setText(QStringLiteral("070-2"));
    w->tboxTelearb->setText(QStringLiteral("0411-3"));
    w->tboxFaxnr->setText(QStringLiteral("0411-4"));
    w->tboxEpost->setText(QStringLiteral("a@b.se"));
    w->check_SEND_EMAIL->setChecked(true);
    w->Combo1->setEditText(QStringLiteral("säljare"));
    w->tboxOvrigt->setPlainText(QStringLiteral("Ring först"));
    w->CheckPublishOnWWW->setChecked(true);
    w->tboxProvision->setText(QStringLiteral("12,5"));
    w->tboxSlagavgift->setText(QStringLiteral("30"));
    w->tboxCountry->setEditText(QStringLiteral("Sverige"));
    w->tboxStadning->setText(QStringLiteral("100"));
    w->tboxFörskott->setText(QStringLiteral("2000"));
    w->tboxFrakt->setText(QStringLiteral("250"));
    w->tboxKost1->setText(QStringLiteral("75"));
    w->tboxKost1text->setText(QStringLiteral("Foto"));
    w->tboxKost2->setText(QStringLiteral("10"));
    w->tboxKost2text->setText(QStringLiteral("Porto"));
    w->tboxKost3->setText(QStringLiteral("5"));
    w->tboxKost3text->setText(QStringLiteral("Kaffe"));
    w->checkKatalog->setChecked(true);
}

// Checked boxes are stored as "1", the comma in the provision is kept, and the address keeps its
// line feed. The category is stored as typed, "säljare", though it was registered as "Säljare".
const QList<QPair<QString, QString>> kStoredCustomer{
    {"attension", "Kalle"},     {"företagsnamn", "Berg AB"}, {"förnamn", "Anna"},
    {"efternamn", "Berg"},      {"adress", "Storgatan 1\nLgh 3"}, {"postnr", "123 45"},
    {"ort", "Ystad"},           {"personnr", "19700101-1234"}, {"telefonnr", "0411-1"},
    {"mobilnr", "070-2"},       {"telearb", "0411-3"},       {"faxnr", "0411-4"},
    {"epost", "a@b.se"},        {"SEND_EMAIL", "1"},         {"kundtyp", "säljare"},
    {"ovrigt", "Ring först"},   {"PUBLISH_ON_WWW", "1"},     {"PROVISION", "12,5"},
    {"SLAGAVGIFT", "30"},       {"LAND", "Sverige"}};

// These are the cost-row columns filled from the same boxes. PAYED_CATALOUGE comes from
// checkKatalog.
const QList<QPair<QString, QString>> kStoredCosts{
    {"STADNING", "100"}, {"FORSKOTT", "2000"}, {"FRAKT", "250"},   {"KOST1", "75"},    {"KOST1_TEXT", "Foto"},
    {"KOST2", "10"},     {"KOST2_TEXT", "Porto"}, {"KOST3", "5"},  {"KOST3_TEXT", "Kaffe"}, {"PAYED_CATALOUGE", "1"}};

} // namespace

class SaveTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

    frmRedigeraKund *openWith(const QStringList &arguments)
    {
        // Messages from loading are cleared, so each test sees only what the save itself reports.
        if (f.open(arguments) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        f.messages.clear();
        return f.window.get();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(f.setUp());
        // Every test has the category "Säljare" and the auction "Höst" registered before the
        // window opens.
        AddCategory(QStringLiteral("Säljare"));
        AddAuction(QStringLiteral("Höst"));
    }
    void cleanup() { f.tearDown(); }

    void newCustomerWithHisCosts()
    {
        frmRedigeraKund *w = openWith({"60", "Höst"});
        QVERIFY(w);
        fillEveryBox(w);
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(customerRows(60), 1);
        for (const auto &[column, value] : kStoredCustomer)
            QCOMPARE(kundColumn(column, 60), value);
        // A new customer gets today's date in datum, written as yyyy-MM-dd.
        QCOMPARE(kundColumn(QStringLiteral("datum"), 60), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(costRows(60), 1);
        for (const auto &[column, value] : kStoredCosts)
            QCOMPARE(costColumn(column, 60, QStringLiteral("Höst")), value);

        // He exists now: the next save updates him and his cost row.
        w->tboxOrt->setText(QStringLiteral("Malmö"));
        w->tboxStadning->setText(QStringLiteral("150"));
        // The second save updates: still one customer row and one cost row, now holding the new
        // town and cleaning fee.
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(customerRows(60), 1);
        QCOMPARE(kundColumn(QStringLiteral("ort"), 60), QStringLiteral("Malmö"));
        QCOMPARE(costRows(60), 1);
        QCOMPARE(costColumn(QStringLiteral("STADNING"), 60, QStringLiteral("Höst")), QStringLiteral("150"));
    }

    void updatedCustomerGetsACostRowThenUpdatesIt()
    {
        AddCustomer(17, {{"datum", "2001-02-03"}, {"kundtyp", "Säljare"}});
        frmRedigeraKund *w = openWith({"17", "Höst"});
        QVERIFY(w);
        fillEveryBox(w);
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        for (const auto &[column, value] : kStoredCustomer)
            QCOMPARE(kundColumn(column, 17), value);
        // An update leaves datum as it was stored.
        QCOMPARE(kundColumn(QStringLiteral("datum"), 17), QStringLiteral("2001-02-03"));
        for (const auto &[column, value] : kStoredCosts)
            QCOMPARE(costColumn(column, 17, QStringLiteral("Höst")), value);

        // Unchecking the catalogue stores "0", and an own cost with decimals is accepted on an
        // update.
        w->checkKatalog->setChecked(false);
        w->tboxKost3->setText(QStringLiteral("12,5"));
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(costRows(17), 1);
        QCOMPARE(costColumn(QStringLiteral("PAYED_CATALOUGE"), 17, QStringLiteral("Höst")), QStringLiteral("0"));
        QCOMPARE(costColumn(QStringLiteral("KOST3"), 17, QStringLiteral("Höst")), QStringLiteral("12,5"));
    }

    // Klubbix names a new auction with two blanks before its date; Customer,
    // started with the number and the name as two arguments, saves the costs
    // under that very name.
    void costsLandUnderTheAuctionsOwnName_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<bool>("existing");
        // The name reaches the cost row exactly as passed as one argument, keeping a double blank,
        // a tab, or blanks at both ends.
        QTest::newRow("two blanks, new customer") << "Höstauktion  2026-12-14" << false;
        QTest::newRow("two blanks, update") << "Höstauktion  2026-12-14" << true;
        QTest::newRow("a tab") << "Vår\tauktion" << true;
        QTest::newRow("blanks at the ends") << " Jul " << false;
    }
    void costsLandUnderTheAuctionsOwnName()
    {
        QFETCH(QString, auction);
        QFETCH(bool, existing);
        AddAuction(auction);
        if (existing)
            AddCustomer(70);
        frmRedigeraKund *w = openWith({"70", auction});
        QVERIFY(w);
        QCOMPARE(w->auctionName(), auction);
        fillEveryBox(w);
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(costRows(70), 1);
        QCOMPARE(costColumn(QStringLiteral("FRAKT"), 70, auction), QStringLiteral("250"));
    }

    // A command line split by words gives a name no auction has: the
    // customer is stored, his costs are not, and the clerk is told.
    void costsAreNeverWrittenUnderAnAuctionThatDoesNotExist_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new customer") << false;
        QTest::newRow("update") << true;
    }
    void costsAreNeverWrittenUnderAnAuctionThatDoesNotExist()
    {
        QFETCH(bool, existing);
        AddAuction(QStringLiteral("Höstauktion  2026-12-14"));
        if (existing)
            AddCustomer(71);
        // Given as two arguments, the parts are joined by a single blank. The result matches no
        // registered auction, because the registered name has two blanks.
        frmRedigeraKund *w = openWith({"71", "Höstauktion", "2026-12-14"});
        QVERIFY(w);
        QCOMPARE(w->auctionName(), QStringLiteral("Höstauktion 2026-12-14"));
        fillEveryBox(w);
        w->cmdSpara->click();
        QCOMPARE(f.messageTexts(),
                 QStringList{QStringLiteral("Kunden är sparad, men inte hans kostnader: det finns ingen auktion med "
                                            "namnet \"Höstauktion 2026-12-14\".")});
        // The customer row is written with the typed town, and no cost row is written.
        QCOMPARE(customerRows(71), 1);
        QCOMPARE(kundColumn(QStringLiteral("ort"), 71), QStringLiteral("Ystad"));
        QCOMPARE(costRows(71), 0);
    }

    // A fresh install has one category; one made in the main program while
    // the window is open is in the list the next time the list opens.
    void theFirstCustomerOfAFreshInstallCanBeSaved()
    {
        // The delivered database holds exactly one category, with typ K and description Kund.
        QCOMPARE(SqliteProgram(TestEnvironment::deliveredDatabase(), "SELECT typ || '|' || beskrivning FROM kategori"),
                 QStringLiteral("K|Kund"));
        AddCategory(QStringLiteral("K"));
        frmRedigeraKund *w = openWith({"90"});
        QVERIFY(w);
        QVERIFY(w->Combo1->findText(QStringLiteral("K")) >= 0);
        AddCategory(QStringLiteral("Stamkund"));
        // A category added after the window opened is not in the list yet. Opening the popup
        // reloads the list and keeps the typed text.
        QCOMPARE(w->Combo1->findText(QStringLiteral("Stamkund")), -1);
        w->Combo1->setEditText(QStringLiteral("Ny"));
        w->Combo1->showPopup();
        w->Combo1->hidePopup();
        QVERIFY(w->Combo1->findText(QStringLiteral("Stamkund")) >= 0);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Ny")); // what was typed stays
        // Saving with the category picked from the list stores "K" in kundtyp.
        w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("K")));
        w->tboxFörnamn->setText(QStringLiteral("Först"));
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(kundColumn(QStringLiteral("kundtyp"), 90), QStringLiteral("K"));
    }

    void emptyAmountsBecomeZero_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new") << false;
        QTest::newRow("update") << true;
    }
    // The boxes show 0; a new customer and a new cost row are stored so,
    // while an existing customer's row keeps what it held where the clerk
    // typed nothing.
    void emptyAmountsBecomeZero()
    {
        QFETCH(bool, existing);
        if (existing)
            AddCustomer(61);
        frmRedigeraKund *w = openWith({"61", "Höst"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        // After the save, every empty amount box shows 0.
        for (QLineEdit *box : {w->tboxSlagavgift, w->tboxProvision, w->tboxStadning, w->tboxFörskott, w->tboxFrakt,
                               w->tboxKost1, w->tboxKost2, w->tboxKost3})
            QCOMPARE(box->text(), QStringLiteral("0"));
        // A new customer row stores 0. An existing row keeps null in SLAGAVGIFT and PROVISION,
        // which the test sees as "<null>".
        const QString stored = existing ? QStringLiteral("<null>") : QStringLiteral("0");
        QCOMPARE(kundColumn(QStringLiteral("SLAGAVGIFT"), 61), stored);
        QCOMPARE(kundColumn(QStringLiteral("PROVISION"), 61), stored);
        // The cost row is new in both cases, so its amounts are stored as 0.
        for (const char *column : {"STADNING", "FORSKOTT", "FRAKT", "KOST1", "KOST2", "KOST3"})
            QCOMPARE(costColumn(QString::fromLatin1(column), 61, QStringLiteral("Höst")), QStringLiteral("0"));
        // The descriptions stay empty texts, never null.
        QCOMPARE(costColumn(QStringLiteral("KOST2_TEXT"), 61, QStringLiteral("Höst")), QString());
    }

    void provisionTypedWithAPointIsStoredWithAComma()
    {
        frmRedigeraKund *w = openWith({"62"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        // A typed point turns into a comma as it is typed, and the cursor stays at the end, after
        // the four characters.
        QTest::keyClicks(w->tboxProvision, QStringLiteral("12.5"));
        QCOMPARE(w->tboxProvision->text(), QStringLiteral("12,5"));
        QCOMPARE(w->tboxProvision->cursorPosition(), 4);
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(kundColumn(QStringLiteral("PROVISION"), 62), QStringLiteral("12,5"));
    }

    // The refusals, in the order the checks run; nothing is written by any.
    void refusals_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        const int critical = QMessageBox::Critical;
        const int info = QMessageBox::Information;
        for (bool existing : {false, true}) {
            const char *path = existing ? "update" : "new";
            // Each row names a box by its object name, what is typed into it, and the expected
            // message, icon and title. The titles differ between the new and the update path:
            // "Olovligt tecken" only on the update path for digits, "INFO" only on the new path
            // for categories.
            QTest::addRow("%s: apostrophe in the address", path)
                << existing << "tboxAdress" << "Kungens väg 1'" << kIllegal << critical << "";
            QTest::addRow("%s: apostrophe in a cost text", path)
                << existing << "tboxKost2text" << "Fru O'Hara" << kIllegal << critical << "";
            QTest::addRow("%s: apostrophe in the country", path)
                << existing << "tboxCountry" << "Côte d'Ivoire" << kIllegal << critical << "";
            QTest::addRow("%s: letters in the hammer fee", path)
                << existing << "tboxSlagavgift" << "tio" << kDigit << critical << (existing ? "Olovligt tecken" : "");
            QTest::addRow("%s: a sign in the freight", path)
                << existing << "tboxFrakt" << "-3" << kDigit << critical << (existing ? "Olovligt tecken" : "");
            QTest::addRow("%s: a point in the provision", path)
                << existing << "tboxProvision" << "12.5" << kDigit << critical << (existing ? "Olovligt tecken" : "");
            QTest::addRow("%s: letters in the provision", path)
                << existing << "tboxProvision" << "tolv" << kDigit << critical << (existing ? "Olovligt tecken" : "");
            QTest::addRow("%s: an unregistered category", path)
                << existing << "Combo1" << "Okänd" << kCategory << info << (existing ? "" : "INFO");
            QTest::addRow("%s: an apostrophe in the category", path)
                << existing << "Combo1" << "Säljare'" << kCategory << info << (existing ? "" : "INFO");
        }
        // A decimal own cost: refused for a new customer only.
        QTest::newRow("new: decimals in own cost 1") << false << "tboxKost1" << "12,5" << kDigit << critical << "";
        QTest::newRow("new: a sign in own cost 2") << false << "tboxKost2" << "-3" << kDigit << critical << "";
        QTest::newRow("update: letters in own cost 3")
            << true << "tboxKost3" << "tre" << kDigit << critical << "Olovligt tecken";
    }
    void refusals()
    {
        QFETCH(bool, existing);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        if (existing)
            AddCustomer(63, {{"kundtyp", "Säljare"}, {"ort", "Lund"}});
        frmRedigeraKund *w = openWith({"63", "Höst"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        // The control is found by object name and filled through whichever of the three widget
        // kinds it is. A combo box such as Combo1 or tboxCountry gets its edit text set.
        QObject *control = w->findChild<QObject *>(box);
        QVERIFY2(control, qPrintable(box));
        if (auto *line = qobject_cast<QLineEdit *>(control))
            line->setText(typed);
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(control))
            lines->setPlainText(typed);
        else
            qobject_cast<QComboBox *>(control)->setEditText(typed);
        w->cmdSpara->click();
        // Exactly one message: the first failing check stops the save.
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().text, message);
        QCOMPARE(int(f.messages.first().icon), icon);
        QCOMPARE(f.messages.first().title, title);
        // A refused new customer leaves no row, a refused update leaves the stored row, and
        // neither writes a cost row.
        QCOMPARE(customerRows(63), existing ? 1 : 0);
        if (existing)
            QCOMPARE(kundColumn(QStringLiteral("ort"), 63), QStringLiteral("Lund"));
        QCOMPARE(costRows(63), 0);
    }

    // The checks run on what the clerk typed: a customer stored with an
    // apostrophe in his name and a hammer fee with decimals (the import
    // takes any text) is saved with a new town, both kept as stored; typed
    // anew, they are refused as ever.
    void checksRunOnWhatWasTyped()
    {
        AddCustomer(65, {{"kundtyp", "Säljare"}, {"efternamn", "O'Brien"}, {"SLAGAVGIFT", "12,5"}});
        frmRedigeraKund *w = openWith({"65", "Höst"});
        QVERIFY(w);
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        // The stored apostrophe and the stored decimal hammer fee are left alone, so the save
        // succeeds and both values stay as stored.
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(kundColumn(QStringLiteral("ort"), 65), QStringLiteral("Ystad"));
        QCOMPARE(kundColumn(QStringLiteral("efternamn"), 65), QStringLiteral("O'Brien"));
        QCOMPARE(kundColumn(QStringLiteral("SLAGAVGIFT"), 65), QStringLiteral("12,5"));

        w->tboxEfternamn->setText(QStringLiteral("O'Neill"));
        w->cmdSpara->click();
        w->tboxEfternamn->setText(QStringLiteral("O'Brien"));
        w->tboxSlagavgift->setText(QStringLiteral("12,75"));
        w->cmdSpara->click();
        // Each of the last two saves is refused with one message, in this order, and neither
        // changes the stored name or fee.
        QCOMPARE(f.messageTexts(), (QStringList{kIllegal, kDigit}));
        QCOMPARE(kundColumn(QStringLiteral("efternamn"), 65), QStringLiteral("O'Brien"));
        QCOMPARE(kundColumn(QStringLiteral("SLAGAVGIFT"), 65), QStringLiteral("12,5"));
    }

    void decimalsInOwnCostsAreAcceptedOnUpdate()
    {
        AddCustomer(64, {{"kundtyp", "Säljare"}});
        frmRedigeraKund *w = openWith({"64", "Höst"});
        QVERIFY(w);
        w->tboxKost1->setText(QStringLiteral("12,5"));
        // On an update both a decimal and a negative own cost are stored as typed.
        w->tboxKost2->setText(QStringLiteral("-3"));
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(costColumn(QStringLiteral("KOST1"), 64, QStringLiteral("Höst")), QStringLiteral("12,5"));
        QCOMPARE(costColumn(QStringLiteral("KOST2"), 64, QStringLiteral("Höst")), QStringLiteral("-3"));
    }

    void aNumberBoxThatIsNoNumberSavesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        QTest::newRow("an apostrophe") << "6'5";
        // A condition, an apostrophe, letters or nothing in the number box all give the same
        // message.
        QTest::newRow("a condition") << "5 OR kundnr=5";
        QTest::newRow("empty") << "";
    }
    void aNumberBoxThatIsNoNumberSavesNothing()
    {
        QFETCH(QString, typed);
        AddCustomer(5, {{"kundtyp", "Säljare"}, {"ort", "Lund"}});
        frmRedigeraKund *w = openWith({"5", "Höst"});
        QVERIFY(w);
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        w->tboxSaljnr->setText(typed);
        w->cmdSpara->click();
        QCOMPARE(f.messageTexts(), QStringList{"Felaktigt kundnr angivet!"});
        QCOMPARE(kundColumn(QStringLiteral("ort"), 5), QStringLiteral("Lund"));
        // No save writes anything: the table still holds its one customer, under its old town, and
        // no cost rows.
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kund")), 1);
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader")), 0);
    }

    void noAuctionGivesNoCostRow()
    {
        AddCustomer(17, {{"kundtyp", "Säljare"}});
        frmRedigeraKund *w = openWith({"17"});
        QVERIFY(w);
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        // Without an auction argument the customer is saved but no cost row is written.
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(kundColumn(QStringLiteral("ort"), 17), QStringLiteral("Ystad"));
        // After Command13, a save with only the category set stores a new customer under number
        // 18, still without a cost row.
        w->Command13->click();
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(customerRows(18), 1);
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader")), 0);
    }

    // The costs follow the window's auction: after the empty entry a new
    // customer gets none, though the fees of the last auction stay.
    void theEmptyAuctionEntryGivesANewCustomerNoCostRow()
    {
        AddCustomer(17, {{"kundtyp", "Säljare"}});
        frmRedigeraKund *w = openWith({"17", "Höst"});
        QVERIFY(w);
        // The last entry of cboAuktion is the empty one.
        w->cboAuktion->setCurrentIndex(w->cboAuktion->count() - 1);
        w->cboAuktion_Click();
        // gblCurrentAuction stays "Höst" after the empty entry is chosen, yet the new customer
        // gets no cost row.
        QCOMPARE(gblCurrentAuction, QStringLiteral("Höst"));
        w->Command13->click();
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(customerRows(18), 1);
        QCOMPARE(costRows(18), 0);
    }

    void aNumberTakenByAnotherWorkstationIsNotDoubled()
    {
        frmRedigeraKund *w = openWith({"70", "Höst"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->tboxFörnamn->setText(QStringLiteral("Här"));
        {
            // Between the window's choice of path and its insert.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("other"));
            other.setDatabaseName(QString::fromLatin1(kDataSourceName));
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery insert(other);
            QVERIFY(insert.exec(QStringLiteral("INSERT INTO kund (kundnr, förnamn) VALUES (70, 'Där')")));
            // The query and the connection handle go out of scope before removeDatabase, so no
            // handle to "other" is still alive when it is removed.
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // SaveNewCustomer is called directly and refuses with an information message. The other
        // workstation's row "Där" stays, and no cost row is written.
        w->SaveNewCustomer();
        QCOMPARE(f.messageTexts(), QStringList{"Det finns redan en kund med detta kundnr!"});
        QCOMPARE(int(f.messages.first().icon), int(QMessageBox::Information));
        QCOMPARE(customerRows(70), 1);
        QCOMPARE(kundColumn(QStringLiteral("förnamn"), 70), QStringLiteral("Där"));
        QCOMPARE(costRows(70), 0);
    }

    void anExistingNumberTypedWithoutEnterIsRefused()
    {
        AddCustomer(17, {{"kundtyp", "Säljare"}, {"ort", "Lund"}});
        AddCustomer(18, {{"kundtyp", "Säljare"}, {"ort", "Malmö"}});
        frmRedigeraKund *w = openWith({"17", "Höst"});
        QVERIFY(w);
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        // A number typed without Enter that belongs to another stored customer is refused. Neither
        // customer's row changes.
        w->tboxSaljnr->setText(QStringLiteral("18"));
        w->cmdSpara->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().text.startsWith(QStringLiteral("Kundnumret tillhör en annan kund")));
        QCOMPARE(kundColumn(QStringLiteral("ort"), 17), QStringLiteral("Lund"));
        QCOMPARE(kundColumn(QStringLiteral("ort"), 18), QStringLiteral("Malmö"));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader")), 0);

        // A new number typed without Enter saves a new customer.
        w->tboxSaljnr->setText(QStringLiteral("19"));
        f.messages.clear();
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(kundColumn(QStringLiteral("ort"), 19), QStringLiteral("Ystad"));
        QCOMPARE(kundColumn(QStringLiteral("ort"), 17), QStringLiteral("Lund"));
    }

    // A customer deleted at another workstation is not saved back to life:
    // the save says so and the window empties; typed in again, he is saved
    // as a new customer.
    void aCustomerDeletedMeanwhileIsNotSavedAgain()
    {
        AddCustomer(17, {{"kundtyp", "Säljare"}});
        frmRedigeraKund *w = openWith({"17", "Höst"});
        QVERIFY(w);
        // The row is deleted behind the open window, as another workstation would do.
        ExecOrFail(QStringLiteral("DELETE FROM kund WHERE kundnr = 17"));
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        w->cmdSpara->click();
        QCOMPARE(f.messageTexts(), QStringList{"Kunden har tagits bort på en annan arbetsplats sedan den visades. "
                                               "Ingenting har sparats."});
        QCOMPARE(customerRows(17), 0);
        QCOMPARE(costRows(17), 0);
        // The refused save empties the window's boxes.
        QCOMPARE(w->tboxOrt->text(), QString());

        f.messages.clear();
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->tboxOrt->setText(QStringLiteral("Ystad"));
        // With the category and town typed again, the save stores customer 17 anew.
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        QCOMPARE(kundColumn(QStringLiteral("ort"), 17), QStringLiteral("Ystad"));
    }

    // Boxes take what their columns take, typed or pasted, so long texts
    // save whole.
    void longTextsAreCutToTheirBoxes()
    {
        const QString longText(300, u'x');
        frmRedigeraKund *w = openWith({"80", "Höst"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        // 300 characters are pasted into three boxes, and 60 are typed into the country.
        QGuiApplication::clipboard()->setText(longText);
        w->tboxFörnamn->paste();
        w->tboxAdress->paste();
        w->tboxKost1text->clear();
        w->tboxKost1text->paste();
        QTest::keyClicks(w->tboxCountry->lineEdit(), QString(60, u'L'));
        w->cmdSpara->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        // The stored lengths show each box's limit: 254 for the name and the address, 50 for the
        // country, 250 for a cost text.
        QCOMPARE(kundColumn(QStringLiteral("förnamn"), 80).size(), 254);
        QCOMPARE(kundColumn(QStringLiteral("adress"), 80).size(), 254);
        QCOMPARE(kundColumn(QStringLiteral("LAND"), 80).size(), 50);
        QCOMPARE(costColumn(QStringLiteral("KOST1_TEXT"), 80, QStringLiteral("Höst")).size(), 250);
    }

    // A statement the database refuses rolls the whole save back.
    void aRefusedCostRowWritesNothing()
    {
        const QString tooLong(260, u'a');
        // A 260-character auction name is accepted when registered, but the save's cost row is
        // refused.
        AddAuction(tooLong);
        frmRedigeraKund *w = openWith({"81", tooLong});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->cmdSpara->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(!f.messages.first().text.isEmpty());
        // The refused cost row takes the customer row with it, and one message with some text
        // reports the failure.
        QCOMPARE(customerRows(81), 0);
        QCOMPARE(costRows(81), 0);
    }

    void anAuctionNameWithAnApostropheIsStored()
    {
        AddAuction(QStringLiteral("O'Haras"));
        frmRedigeraKund *w = openWith({"82", "O'Haras"});
        QVERIFY(w);
        w->Combo1->setEditText(QStringLiteral("Säljare"));
        w->tboxFrakt->setText(QStringLiteral("40"));
        w->cmdSpara->click();
        QVERIFY(f.messages.isEmpty());
        // An auction name with an apostrophe is stored in the cost row and found again under the
        // same name.
        QCOMPARE(costColumn(QStringLiteral("FRAKT"), 82, QStringLiteral("O'Haras")), QStringLiteral("40"));
    }
};

QTEST_MAIN(SaveTest)
#include "test_save.moc"
