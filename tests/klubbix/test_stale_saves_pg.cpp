// Several desks on one database, the SQLite file or the database server: a
// window that loaded a row writes back only what its user changed, a change
// another desk made meanwhile to another field is kept, one made to the same
// field refuses the save (named with its stored value, nothing stored, the
// window showing the row as stored), and a row deleted meanwhile stays
// deleted. The other desk is a real process: the Customer program (also as
// the main program starts it), the main program worked as a user works it,
// or the probe workstation (tests/support/klubbix_probe.cpp).
//
// Two classes of cases, each run on both engines (see main() at the end):
// StaleSavesTest for the customers, categories, the auction's settings and
// the dictionary; StaleObjectSavesTest for the object view, its receipt
// commands and the extra description.

#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/customers/frmKategori.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "shared/core/ChangedElsewhere.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace klubbix;

// --- Customers, categories, the auction's settings, the dictionary ----------------------

namespace {

const QString kSale = QStringLiteral("Vårauktion 2024");

// Settings every desk reads: Swedish, and the first own cost of a seller
// proposed as 50 kr "Katalog".
SettingsRecord deskSettings()
{
    SettingsRecord record;
    record.LanguageIndex = 1;
    record.UseDefaultSellerCost = -1;
    record.DefaultSellerCost = 50;
    record.DefaultSellerCostText = QStringLiteral("Katalog");
    return record;
}

// Customer 5 "Anna Berg" in the category every save checks, with `changes`.
void insertCustomer(QVariantMap changes)
{
    changes.insert(QStringLiteral("kundtyp"), QStringLiteral("Privat"));
    InsertCustomer(5, changes);
}

QString customerColumn(const char *column)
{
    return StoredText(QStringLiteral("SELECT %1 FROM kund WHERE kundnr = 5").arg(QString::fromUtf8(column)));
}

QString costColumn(const char *column)
{
    return StoredText(QStringLiteral("SELECT %1 FROM kostnader WHERE kundnr = 5 AND auktionsnamn = ?")
                          .arg(QString::fromUtf8(column)),
                      {kSale});
}

// A desk's Customer window for customer 5, shown and loaded.
bool customerShown(RunningProgram &desk)
{
    return desk.waitForTrace(QStringLiteral("WINDOW frmRedigeraKund"));
}

// Types into the boxes of a desk's window (control, text, control, text ...)
// and presses `button`.
bool typeAndPress(RunningProgram &desk, const QStringList &typed, const QString &button)
{
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        if (!desk.drive({QStringLiteral("type"), typed[i], typed[i + 1]}))
            return false;
    return desk.drive({QStringLiteral("click"), button});
}

// The probe workstation with the settings window of the sale open, loaded
// and waiting for `go` to type `text` into `box` and save.
bool startSettingsDesk(QProcess &desk, const QString &box, const QString &text, const QString &go)
{
    desk.start(QStringLiteral(KLUBBIX_PROBE), {QStringLiteral("settings-window"), kSale, box, text, go});
    return desk.waitForStarted() && desk.waitForReadyRead(60000) && desk.readLine().trimmed() == "ready";
}

// Lets the probe workstations waiting for `go` save, and gives what `desk` says.
QString settingsDeskSays(QProcess &desk, const QString &go)
{
    QFile(go).open(QIODevice::WriteOnly);
    if (!desk.waitForFinished(120000))
        return QStringLiteral("<no end>");
    return QString::fromUtf8(desk.readAllStandardOutput()).trimmed();
}

const QString kCustomerChanged = QStringLiteral(
    "Kunden har ändrats på en annan arbetsplats sedan den visades: %1. Ingenting har sparats; kunden visas nu "
    "som den är sparad.");

} // namespace

class StaleSavesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;

public:
    explicit StaleSavesTest(SqlEngine engine) : engine_(engine) {}

private:
    RunningProgram *startDesk(std::unique_ptr<RunningProgram> &desk, const QString &program,
                              const QStringList &arguments = {})
    {
        desk = std::make_unique<RunningProgram>(env->home(), *folder, program, arguments);
        return desk.get();
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        WriteSettingsFile(env->databaseFolder(), deskSettings());
        QVERIFY(LoadSettings());
        folder = std::make_unique<TestProgramFolder>(env->root(), false,
                                                     QStringList{QStringLiteral("Customer"), QStringLiteral("Klubbix")});
        messages.clear();
        messages.install();
        ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Privat', 'Privatperson')"));
        ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, \"momsPåAv\", kopareavgift, moms, slagavgift) "
                                  "VALUES (?, '2024-05-01', '0', '20', '25', '0')"),
                   {kSale});
    }
    void cleanup()
    {
        SetMessageHook({});
        folder.reset();
        CloseDatabaseConnection();
        env.reset();
    }

    // Two desks show customer 5; one saves his town, the other then his
    // mobile number: both are kept, and nothing else is emptied.
    void twoDesksKeepEachOthersChangesToACustomer()
    {
        insertCustomer({{"ort", "Sundsvall"}, {"telefonnr", "060-1"}});
        std::unique_ptr<RunningProgram> first, second;
        QVERIFY(customerShown(*startDesk(first, QStringLiteral("Customer"), {"5"})));
        QVERIFY(customerShown(*startDesk(second, QStringLiteral("Customer"), {"5"})));

        QVERIFY2(typeAndPress(*first, {"tboxOrt", "Uppsala"}, "cmdSpara"), qPrintable(first->trace()));
        QVERIFY2(typeAndPress(*second, {"tboxMobilnr", "070-5"}, "cmdSpara"), qPrintable(second->trace()));

        QCOMPARE(customerColumn("ort"), QStringLiteral("Uppsala"));
        QCOMPARE(customerColumn("mobilnr"), QStringLiteral("070-5"));
        QCOMPARE(customerColumn("telefonnr"), QStringLiteral("060-1"));
        QCOMPARE(customerColumn("efternamn"), QStringLiteral("Berg"));
        QCOMPARE(first->shownMessages(), QStringList());
        QCOMPARE(second->shownMessages(), QStringList());
        // The second desk shows the first one's town once it has saved.
        QCOMPARE(second->value(QStringLiteral("tboxOrt")), QStringLiteral("Uppsala"));
    }

    // Both desks change his town: the second save stores nothing of him, says
    // what the town is now, and its window shows him as stored.
    void theSecondChangeOfOneFieldIsRefused()
    {
        insertCustomer({{"ort", "Sundsvall"}});
        std::unique_ptr<RunningProgram> first, second;
        QVERIFY(customerShown(*startDesk(first, QStringLiteral("Customer"), {"5"})));
        QVERIFY(customerShown(*startDesk(second, QStringLiteral("Customer"), {"5"})));

        QVERIFY(typeAndPress(*first, {"tboxOrt", "Uppsala"}, "cmdSpara"));
        QVERIFY(typeAndPress(*second, {"tboxOrt", "Lund", "tboxMobilnr", "070-5"}, "cmdSpara"));

        QCOMPARE(second->shownMessages(), QStringList{QStringLiteral("1: ") + kCustomerChanged.arg("Ort Uppsala")});
        QCOMPARE(customerColumn("ort"), QStringLiteral("Uppsala"));
        QCOMPARE(customerColumn("mobilnr"), QStringLiteral("<null>"));
        QCOMPARE(second->value(QStringLiteral("tboxOrt")), QStringLiteral("Uppsala"));
        QCOMPARE(second->value(QStringLiteral("tboxMobilnr")), QString());
    }

    // A customer deleted at another desk is not saved back to life.
    void aDeletedCustomerIsNotSavedAgain()
    {
        insertCustomer({{"ort", "Sundsvall"}});
        std::unique_ptr<RunningProgram> desk;
        QVERIFY(customerShown(*startDesk(desk, QStringLiteral("Customer"), {"5", kSale})));
        ExecOrFail(QStringLiteral("DELETE FROM kund WHERE kundnr = 5"));

        QVERIFY(typeAndPress(*desk, {"tboxOrt", "Uppsala", "tboxFrakt", "100"}, "cmdSpara"));

        QCOMPARE(desk->shownMessages(),
                 QStringList{QStringLiteral("1: Kunden har tagits bort på en annan arbetsplats sedan den visades. "
                                            "Ingenting har sparats.")});
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kund WHERE kundnr = 5")), 0);
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader WHERE kundnr = 5")), 0);
        QCOMPARE(desk->value(QStringLiteral("tboxOrt")), QString());
    }

    // The main program's customer form (the Customer program as it starts
    // it) saves his costs in the sale, which makes his cost row; meanwhile
    // the invoice is made for him, and another desk that showed him without
    // costs saves his address and cleaning cost: one cost row holding both
    // desks' costs and the invoice date, and his new address.
    void costsAndAddressFromTwoDesksMeet()
    {
        insertCustomer({{"adress", "Torget 1"}});
        std::unique_ptr<RunningProgram> clerk, office;
        QVERIFY(customerShown(*startDesk(clerk, QStringLiteral("Customer"), CustomerEditorArguments("5", kSale))));
        QVERIFY(customerShown(*startDesk(office, QStringLiteral("Customer"), {"5", kSale})));

        QVERIFY(typeAndPress(*clerk, {"tboxFrakt", "250"}, "cmdSpara"));
        ExecOrFail(QStringLiteral("UPDATE kostnader SET faktura_datum = '2024-05-02' WHERE kundnr = 5"));
        QVERIFY(typeAndPress(*office, {"tboxAdress", "Storgatan 9\n123 45 Ort", "tboxStadning", "300"}, "cmdSpara"));

        QCOMPARE(clerk->shownMessages(), QStringList());
        QCOMPARE(office->shownMessages(), QStringList());
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kostnader WHERE kundnr = 5")), 1);
        QCOMPARE(costColumn("frakt"), QStringLiteral("250"));
        QCOMPARE(costColumn("stadning"), QStringLiteral("300"));
        QCOMPARE(costColumn("kost1"), QStringLiteral("50"));
        QCOMPARE(costColumn("faktura_datum"), QStringLiteral("2024-05-02"));
        QCOMPARE(customerColumn("adress"), QStringLiteral("Storgatan 9\n123 45 Ort"));
        QCOMPARE(office->value(QStringLiteral("tboxFrakt")), QStringLiteral("250"));
    }

    // One desk shows a category while the main program at another changes
    // its description: this desk's save that changes the description too is
    // refused, and a rename alone keeps the other desk's description.
    void aCategorysDescriptionChangedElsewhereIsKept()
    {
        ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla kunder')"));
        InsertCustomer(5, {{"kundtyp", "Stamkund"}});
        frmKategori *window = frmKategori::Show();
        window->List1->setCurrentItem(
            window->List1->findItems(QStringLiteral("Stamkund - Gamla kunder"), Qt::MatchExactly).value(0));
        QCOMPARE(window->g_old_typ, QStringLiteral("Stamkund"));

        std::unique_ptr<RunningProgram> other;
        QVERIFY(startDesk(other, QStringLiteral("Klubbix"))->waitForTrace(QStringLiteral("WINDOW frmStart")));
        QVERIFY(other->drive({"click", "Toolbar1_5"}));
        QVERIFY(other->drive({"select", "frmKategori/List1", "Stamkund - Gamla kunder"}));
        QVERIFY2(typeAndPress(*other, {"frmKategori/tboxBeskr", "Trogna kunder"}, "frmKategori/Command1"),
                 qPrintable(other->trace()));
        QCOMPARE(StoredText(QStringLiteral("SELECT beskrivning FROM kategori WHERE typ = 'Stamkund'")),
                 QStringLiteral("Trogna kunder"));

        window->tboxKategori->setText(QStringLiteral("Stamkunder"));
        window->tboxBeskr->setPlainText(QStringLiteral("Gamla och trogna"));
        messages.answers << QMessageBox::Yes;
        window->Command1_Click();
        QCOMPARE(messages.texts().constLast(),
                 QStringLiteral("Kategorin har ändrats på en annan arbetsplats sedan den visades: Beskrivning "
                                "\"Trogna kunder\". Ingenting har sparats; kategorin visas nu som den är sparad."));
        QCOMPARE(StoredText(QStringLiteral("SELECT beskrivning FROM kategori WHERE typ = 'Stamkund'")),
                 QStringLiteral("Trogna kunder"));
        QCOMPARE(customerColumn("kundtyp"), QStringLiteral("Stamkund"));
        QCOMPARE(window->tboxKategori->text(), QStringLiteral("Stamkund"));
        QCOMPARE(window->tboxBeskr->toPlainText(), QStringLiteral("Trogna kunder"));

        window->tboxKategori->setText(QStringLiteral("Stamkunder"));
        messages.answers << QMessageBox::Yes;
        window->Command1_Click();
        QCOMPARE(StoredText(QStringLiteral("SELECT beskrivning FROM kategori WHERE typ = 'Stamkunder'")),
                 QStringLiteral("Trogna kunder"));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kategori WHERE typ = 'Stamkund'")), 0);
        QCOMPARE(customerColumn("kundtyp"), QStringLiteral("Stamkunder"));
        window->close();
    }

    // The settings window at three desks: the VAT saved at one and a
    // language name at another, while this one shows them, are kept when it
    // saves the buyer's fee, and it sells on with that VAT; a buyer's fee
    // saved over one changed meanwhile is refused with the stored fee.
    void theSalesSettingsFromSeveralDesksMeet()
    {
        gblCurrentAuction = kSale;
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("20");
        gblHammerFee = QStringLiteral("0");
        const QString go = env->root() + QStringLiteral("/go");
        QProcess vat, name;
        QVERIFY(startSettingsDesk(vat, QStringLiteral("tboxMoms"), QStringLiteral("12"), go));
        QVERIFY(startSettingsDesk(name, QStringLiteral("tboxLANG_1"), QStringLiteral("Engelska"), go));
        frmInstallningar *window = frmInstallningar::Open(nullptr, false);
        QCOMPARE(settingsDeskSays(vat, go), QStringLiteral("saved"));
        QCOMPARE(settingsDeskSays(name, go), QStringLiteral("saved"));

        window->tboxKöpareAvg->setText(QStringLiteral("15"));
        QVERIFY2(window->Command1_Click(), qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(StoredText(QStringLiteral("SELECT moms FROM auktion")), QStringLiteral("12"));
        QCOMPARE(StoredText(QStringLiteral("SELECT kopareavgift FROM auktion")), QStringLiteral("15"));
        QCOMPARE(StoredText(QStringLiteral("SELECT lang_2_def FROM inställningar")), QStringLiteral("Engelska"));
        QCOMPARE(gblVatPercent, QStringLiteral("12"));

        QFile::remove(go);
        QProcess late;
        QVERIFY(startSettingsDesk(late, QStringLiteral("tboxKöpareAvg"), QStringLiteral("18"), go));
        window = frmInstallningar::Open(nullptr, false);
        window->tboxKöpareAvg->setText(QStringLiteral("16"));
        QVERIFY(window->Command1_Click());
        QCOMPARE(settingsDeskSays(late, go),
                 QStringLiteral("refused: Auktionens inställningar har ändrats på en annan arbetsplats sedan de "
                                "visades: Köpareavgift 16. Ingenting har sparats; inställningarna visas nu som de är "
                                "sparade."));
        QCOMPARE(StoredText(QStringLiteral("SELECT kopareavgift FROM auktion")), QStringLiteral("16"));
    }

    // The dictionary editor at two desks: a translation changed at the other
    // desk refuses this desk's change of the same one, and this desk's
    // change of another translation keeps it.
    void aWordsTranslationChangedElsewhereIsKept()
    {
        ExecOrFail(QStringLiteral("INSERT INTO språk (lang_1, lang_2, lang_3, lang_4, lang_5) "
                                  "VALUES ('stol', '', '', '', '')"));
        frmSprakAdmin *window = frmSprakAdmin::ShowModeless();
        window->List1->setCurrentRow(0);
        window->List1_Click();

        std::unique_ptr<RunningProgram> other;
        QVERIFY(startDesk(other, QStringLiteral("Klubbix"))->waitForTrace(QStringLiteral("WINDOW frmStart")));
        QVERIFY(other->drive({"click", "mnuSpråk"}));
        QVERIFY(other->drive({"select", "frmSpråkAdmin/List1", "stol"}));
        QVERIFY2(typeAndPress(*other, {"frmSpråkAdmin/tboxLANG_2", "chair"}, "frmSpråkAdmin/Command1"),
                 qPrintable(other->trace()));

        window->tboxLANG_2->setText(QStringLiteral("seat"));
        window->Command1_Click();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Ordet har ändrats på en annan arbetsplats sedan det visades: Språk 1 "
                                            "chair. Ingenting har sparats; ordet visas nu som det är sparat.")});
        QCOMPARE(window->tboxLANG_2->text(), QStringLiteral("chair"));

        window->tboxLANG_3->setText(QStringLiteral("Stuhl"));
        window->Command1_Click();
        QCOMPARE(StoredText(QStringLiteral("SELECT lang_2 || ' ' || lang_3 FROM språk")),
                 QStringLiteral("chair Stuhl"));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM språk")), 1);
        window->close();
    }
};

namespace {

// --- What every class of cases shares ---------------------------------------------

// Runs the other desk, a program of its own on the same data source, with
// `command` (see klubbix_probe.cpp), and gives the lines it printed once it
// has ended; when it could not run or failed, one line saying so with what
// it wrote.
QStringList RunOtherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    const bool ended = desk.waitForStarted() && desk.waitForFinished(120000);
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (!ended || desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0)
        return {QStringLiteral("the other desk failed (%1): %2 %3")
                    .arg(desk.exitCode())
                    .arg(lines.join(u' '), QString::fromUtf8(desk.readAllStandardError()))};
    return lines;
}

// The last line the other desk printed for `command`: what its action came to.
QString OtherDesk(const QStringList &command)
{
    const QStringList lines = RunOtherDesk(command);
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.last();
}

// What the save says when another desk changed what it wrote, naming `fields`.
QString ChangedElsewhere(const QString &fields)
{
    return QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: ") + fields +
           QStringLiteral(". Ingenting har sparats; objektet visas nu som det är sparat.");
}

// --- The objects -----------------------------------------------------------------------

using ov::kAuction;

QVariantMap objectRow(double number) { return ObjectColumns(number, kAuction); }

} // namespace

// The object view, its receipt commands and the extra description, each in
// this process while the other desk sells, pays, edits or deletes the same
// object. Lot 11 and 16 are unsold, lot 12 is sold for 2 000 to buyer 1,
// unpaid; fees 25 % VAT, 12,5 % buyer's fee, hammer fee 20.
class StaleObjectSavesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit StaleObjectSavesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        // The auction as the other desk reads it, and as this one has it open.
        desk.start(*env, QStringLiteral("12,5"), QStringLiteral("20"), {1, 4, 5, 100});
        InsertObject(11, {{"beskrivning", "Vas"}}, kAuction);
        InsertObject(12, {{"beskrivning", "Skiva"}, {"pris", "2000"}, {"top_bud", "2000"}, {"kundnr_köp", "1"}},
                     kAuction);
        InsertObject(16, {{"beskrivning", "Lampa"}}, kAuction);
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    // The auctioneer's desk sells the lot while the clerk's view shows it
    // unsold; the clerk saves a condition or a description: the sale stays,
    // the clerk's change is stored beside it, and the view shows the sale.
    void aSaleElsewhereSurvivesTheViewsSave_data()
    {
        QTest::addColumn<double>("lot");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("condition") << 11.0 << "700" << "5" << "tboxSkick" << "SKICK" << "Spricka i glaset";
        QTest::newRow("description") << 16.0 << "1600" << "4" << "tboxBeskrivning" << "beskrivning" << "Mässingslampa";
    }
    void aSaleElsewhereSurvivesTheViewsSave()
    {
        QFETCH(double, lot);
        QFETCH(QString, price);
        QFETCH(QString, buyer);
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, text);
        frmVisaObjekt *view = ov::openView(lot);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, QString::number(lot), "tboxPrisIKr=" + price,
                            "tboxAuktionsnr=" + buyer}),
                 QString("saved"));
        const QVariantMap sold = objectRow(lot);

        if (auto *line = view->findChild<QLineEdit *>(box))
            line->setText(text);
        else
            view->findChild<QPlainTextEdit *>(box)->setPlainText(text);
        QVERIFY(view->Command1_Click());
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));

        const QVariantMap stored = objectRow(lot);
        QCOMPARE(stored.value(column).toString(), text);
        for (const char *kept : {"pris", "top_bud", "kundnr_köp", "KASSA_TOT_SUMMA", "betald"})
            QCOMPARE(stored.value(kept), sold.value(kept));
        QCOMPARE(stored.value("pris").toString(), price);
        QCOMPARE(stored.value("kundnr_köp").toString(), buyer);
        // The view shows the row as stored once the save is done, and its
        // next save starts from it.
        QTRY_COMPARE(view->tboxPrisIKr->text(), price);
        QCOMPARE(view->tboxAuktionsnr->text(), buyer);
        QVERIFY(view->bSparat);
        view->tboxKassa->setText("K3");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(lot).value("KASSA").toString(), QString("K3"));
        QCOMPARE(objectRow(lot).value("pris").toString(), price);
    }

    // The payment desk takes lot 12's payment while the view shows it
    // unpaid; the view then saves a condition: the lot stays paid, and the
    // receipt's rows and the income are as the desk left them.
    void aPaymentElsewhereSurvivesTheViewsSave()
    {
        frmVisaObjekt *view = ov::openView(12);
        QVERIFY(view);
        QVERIFY(view->optNej->isChecked());
        const QString go = env->root() + "/go";
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(OtherDesk({"pay", kAuction, "1", "1", go}).startsWith("paid 1 "));
        const QVariantMap paid = objectRow(12);
        QCOMPARE(paid.value("betald").toString(), QString("Ja"));
        const QStringList receipts = TableRows("kvitto");
        const QStringList income = TableRows("inkomster");
        QVERIFY(!receipts.isEmpty());
        QCOMPARE(income.size(), 1);

        view->tboxSkick->setText("Repa på skivan");
        QVERIFY(view->Command1_Click());
        const QVariantMap stored = objectRow(12);
        QCOMPARE(stored.value("SKICK").toString(), QString("Repa på skivan"));
        QCOMPARE(stored.value("betald").toString(), QString("Ja"));
        QCOMPARE(stored.value("BETALD_DATUM"), paid.value("BETALD_DATUM"));
        QCOMPARE(TableRows("kvitto"), receipts);
        QCOMPARE(TableRows("inkomster"), income);
        QTRY_VERIFY(view->optJa->isChecked());
    }

    // The two desks change different fields of one lot: both are kept.
    void differentFieldsOfOneLotAreBothKept()
    {
        frmVisaObjekt *view = ov::openView(16);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, "16", "tboxKassa=K2", "cboCategory=Belysning"}), QString("saved"));
        view->tboxUtropspris->setText("500-700");
        view->TboxStartPrice->setText("300");
        QVERIFY(view->Command1_Click());
        const QVariantMap stored = objectRow(16);
        QCOMPARE(stored.value("KASSA").toString(), QString("K2"));
        QCOMPARE(stored.value("CATEGORY").toString(), QString("Belysning"));
        QCOMPARE(stored.value("utropspris").toString(), QString("500-700"));
        QCOMPARE(stored.value("START_PRICE").toString(), QString("300"));
        QTRY_COMPARE(view->tboxKassa->text(), QString("K2"));
        QCOMPARE(view->cboCategory->currentText(), QString("Belysning"));
        QCOMPARE(view->tboxUtropspris->text(), QString("500-700"));
    }

    // Both desks sell the same lot: the second save is refused, naming what
    // the first stored; nothing of it is stored (its condition neither), the
    // view shows the stored row, and the clerk's next save goes through.
    void theSameFieldChangedOnBothDesksIsRefusedAndNamed()
    {
        frmVisaObjekt *view = ov::openView(11);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, "11", "tboxPrisIKr=700", "tboxAuktionsnr=5"}), QString("saved"));
        const QVariantMap sold = objectRow(11);

        view->tboxPrisIKr->setText("900");
        view->tboxAuktionsnr->setText("4");
        view->tboxSkick->setText("Hel");
        QVERIFY(view->cmdRäknaOm_Click());
        QVERIFY(!view->Command1_Click());
        QCOMPARE(desk.messages.texts(), QStringList{ChangedElsewhere("Pris 700, KöpareNr 5")});
        QCOMPARE(objectRow(11), sold);
        QCOMPARE(view->tboxPrisIKr->text(), QString("700"));
        QCOMPARE(view->tboxAuktionsnr->text(), QString("5"));
        QCOMPARE(view->tboxSkick->text(), QString());
        // 700 with a fee of 12,5 % rounded half to even, as the other desk
        // stored it: 700 + 175 + 88 + 20.
        QCOMPARE(view->tboxPrisInkMoms->text(), QString("983"));
        QVERIFY(view->bSparat);

        desk.messages.clear();
        view->tboxSkick->setText("Hel");
        QVERIFY(view->Command1_Click());
        QVERIFY(desk.messages.shown.isEmpty());
        QCOMPARE(objectRow(11).value("SKICK").toString(), QString("Hel"));
        QCOMPARE(objectRow(11).value("pris").toString(), QString("700"));
        QCOMPARE(objectRow(11).value("kundnr_köp").toString(), QString("5"));
    }

    // The other desk deletes the lot before the view saves it: the save says
    // so and the lot is not written back to life.
    void aLotDeletedElsewhereStaysDeleted()
    {
        frmVisaObjekt *view = ov::openView(16);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"delete-object", kAuction, "16"}), QString("deleted"));
        view->tboxSkick->setText("Hel");
        QVERIFY(!view->Command1_Click());
        QCOMPARE(desk.messages.texts(), QStringList{DeletedElsewhereText(EditedRow::Object)});
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 16", {kAuction}),
                 qint64(0));
    }

    // The cash receipt (F9) sells the lot as the view shows it, without a
    // buyer: when the other desk sold it meanwhile, nothing is saved,
    // printed or booked; a change to another field lets it through.
    void theCashReceiptMeetsAnotherDesksChange_data()
    {
        QTest::addColumn<QStringList>("otherDesk");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sold elsewhere") << QStringList{"tboxPrisIKr=700", "tboxAuktionsnr=5"}
                                        << ChangedElsewhere("Pris 700, KöpareNr 5");
        QTest::newRow("described elsewhere") << QStringList{"tboxBeskrivning=Vas med lock"} << QString();
    }
    void theCashReceiptMeetsAnotherDesksChange()
    {
        QFETCH(QStringList, otherDesk);
        QFETCH(QString, refusal);
        frmVisaObjekt *view = ov::openView(11);
        QVERIFY(view);
        QCOMPARE(OtherDesk(QStringList{"view-save", kAuction, "11"} + otherDesk), QString("saved"));
        const QVariantMap before = objectRow(11);

        view->tboxPrisIKr->setText("300");
        QVERIFY(view->cmdRäknaOm_Click());
        view->mnuKvittoTillSkrivare->trigger();
        const QVariantMap stored = objectRow(11);
        if (!refusal.isEmpty()) {
            QCOMPARE(desk.messages.texts(), QStringList{refusal});
            QCOMPARE(stored, before);
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), qint64(0));
            QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), qint64(0));
            QVERIFY(desk.output.delivered().isEmpty());
            QCOMPARE(view->tboxAuktionsnr->text(), QString("5"));
            return;
        }
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(stored.value("betald").toString(), QString("Ja"));
        QCOMPARE(stored.value("pris").toString(), QString("300"));
        QCOMPARE(stored.value("beskrivning").toString(), QString("Vas med lock"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1"), qint64(1));
        QCOMPARE(TableRows("inkomster").size(), 1);
        QCOMPARE(QueryCount("SELECT total_summa FROM inkomster"), qint64(433));
        QCOMPARE(desk.output.delivered().size(), 1);
    }

    // The extra description: another desk's text is never overwritten
    // unseen; the window shows it, and the clerk's next save goes through.
    void anExtraDescriptionChangedElsewhereIsKept()
    {
        frmExtraText window;
        window.CurrentObno = "11";
        window.Form_Load();
        QCOMPARE(OtherDesk({"extra-text", kAuction, "11", "<b>Signerad</b>"}), QString("saved"));

        window.tboxExtratext->setPlainText("Äkta silver");
        window.Command1_Click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(desk.messages.texts(), QStringList{ChangedElsewhere("Extra beskrivning <b>Signerad</b>")});
        QCOMPARE(objectRow(11).value("BESKRIVNING_EXTRA").toString(), QString("<b>Signerad</b>"));
        QCOMPARE(window.tboxExtratext->toPlainText(), QString("<b>Signerad</b>"));

        window.tboxExtratext->setPlainText("Äkta silver");
        window.Command1_Click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(objectRow(11).value("BESKRIVNING_EXTRA").toString(), QString("Äkta silver"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    // Each class of cases runs on each engine in turn.
    return ExecOnEachEngine<StaleSavesTest>(argc, argv) + ExecOnEachEngine<StaleObjectSavesTest>(argc, argv);
}

#include "test_stale_saves_pg.moc"
