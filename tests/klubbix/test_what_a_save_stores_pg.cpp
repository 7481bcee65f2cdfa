// What a save stores is what the clerk sees and did, on both engines: a text
// stored longer than its box takes, or with characters a box cannot show (a
// CR LF, a no-break space), stays byte for byte while its user leaves it
// alone; a category renamed at another desk neither refuses the save nor is
// emptied; a key held by several rows refuses the save, which writes
// nothing. The Customer program runs as a real process; the other desk is
// the main program's category window in the test's own process.
//
// CustomerSaveStoresTest: the Customer program and the settings window's bid
// text.

#include "klubbix/customers/frmKategori.h"
#include "klubbix/settings/frmInstallningar.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/Statement.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QTest>

#include <memory>

using namespace klubbix;

class CustomerSaveStoresTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;

public:
    explicit CustomerSaveStoresTest(SqlEngine engine) : engine_(engine) {}

private:
    // The Customer program's helpers, kept in the class so that it stands
    // beside other classes of cases in one file.
    static inline const QString kCostsSale = QStringLiteral("Höstauktion 2024");

    // The text of the first column of every row `sql` finds, in the order stored
    // ("<null>" for null).
    static QStringList storedTexts(const QString &sql, const QVariantList &values = {})
    {
        Statement query(gblConnection());
        if (!query.run(sql, values))
            return {QStringLiteral("<failed: ") + query.lastError().text() + u'>'};
        QStringList texts;
        while (query.next())
            texts << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
        return texts;
    }

    static QString customerColumn(qint64 number, const char *column)
    {
        return storedTexts(QStringLiteral("SELECT %1 FROM kund WHERE kundnr = ?").arg(QString::fromUtf8(column)),
                           {number})
            .value(0, QStringLiteral("<none>"));
    }

    static bool typeAndSave(RunningProgram &desk, const QStringList &typed)
    {
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
            if (!desk.drive({QStringLiteral("type"), typed[i], typed[i + 1]}))
                return false;
        return desk.drive({QStringLiteral("click"), QStringLiteral("cmdSpara")});
    }

    // A note and an address as the customer import stores them: longer than the
    // boxes let a clerk type (254), with a no-break space and CR LF line ends,
    // and characters outside Latin-1.
    static inline const QString kLongNote =
        QStringLiteral("Köper gärna ikoner – ") + QString(278, u'ö') + QStringLiteral(" slut");
    static inline const QString kImportedAddress =
        QStringLiteral("Storgatan\u00a012\r\nLgh 1101\r\n") + QString(230, u'x') + QStringLiteral("\r\nSkåne");

    // The Customer program at a desk of its own, showing `number` (with his
    // costs in `auction`), loaded.
    std::unique_ptr<RunningProgram> customerDesk(qint64 number, const QString &auction = QString())
    {
        QStringList arguments{QString::number(number)};
        if (!auction.isEmpty())
            arguments << auction;
        auto desk = std::make_unique<RunningProgram>(env->home(), *folder, QStringLiteral("Customer"), arguments);
        if (!desk->waitForTrace(QStringLiteral("WINDOW frmRedigeraKund")))
            return nullptr;
        return desk;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        SettingsRecord settings;
        settings.LanguageIndex = 1;
        WriteSettingsFile(env->databaseFolder(), settings);
        QVERIFY(LoadSettings());
        folder = std::make_unique<TestProgramFolder>(env->root(), false, QStringList{QStringLiteral("Customer")});
        messages.clear();
        messages.install();
        ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla kunder')"));
        ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, \"momsPåAv\", kopareavgift, moms, slagavgift, "
                                  "anbuds_txt) VALUES (?, '2024-10-01', '0', '20', '25', '0', '')"),
                   {kCostsSale});
    }
    void cleanup()
    {
        SetMessageHook({});
        folder.reset();
        CloseDatabaseConnection();
        env.reset();
    }

    // Customer 17 as the import stored him: only his mobile number changed
    // and saved, his note and address stay byte for byte, and the boxes show
    // them whole.
    void textsTheClerkLeftAloneStayAsStored()
    {
        InsertCustomer(17, {{"kundtyp", "Stamkund"}, {"ovrigt", kLongNote}, {"adress", kImportedAddress}});
        std::unique_ptr<RunningProgram> desk = customerDesk(17, kCostsSale);
        QVERIFY(desk);
        QCOMPARE(desk->value(QStringLiteral("tboxOvrigt")), kLongNote);
        // A box of several lines holds a line break as LF and a no-break
        // space as a space: what it shows is not what is stored.
        QCOMPARE(
            desk->value(QStringLiteral("tboxAdress")),
            QString(kImportedAddress).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\u00a0', u' '));

        QVERIFY2(typeAndSave(*desk, {"tboxMobilnr", "070-17 17 17"}), qPrintable(desk->trace()));
        QCOMPARE(desk->shownMessages(), QStringList());
        QCOMPARE(customerColumn(17, "mobilnr"), QStringLiteral("070-17 17 17"));
        QCOMPARE(customerColumn(17, "ovrigt"), kLongNote);
        QCOMPARE(customerColumn(17, "adress").toUtf8().toHex(), kImportedAddress.toUtf8().toHex());
        // Nothing the clerk left empty became 0 either.
        QCOMPARE(customerColumn(17, "SLAGAVGIFT"), QStringLiteral("<null>"));
        QCOMPARE(desk->value(QStringLiteral("tboxOvrigt")), kLongNote);

        // Changed, the note is written as the box holds it: whole.
        QVERIFY(typeAndSave(*desk, {"tboxOvrigt", kLongNote + QStringLiteral(" Ring först.")}));
        QCOMPARE(customerColumn(17, "ovrigt"), kLongNote + QStringLiteral(" Ring först."));
        QCOMPARE(customerColumn(17, "adress").toUtf8().toHex(), kImportedAddress.toUtf8().toHex());
    }

    // Customer 8 shown at one desk; at another the main program renames his
    // category, the customers moving with it. The clerk changes only his
    // town: saved, his category is the new name, and the window and its list
    // show what is stored. A category he chooses himself is still checked.
    void aCategoryRenamedElsewhereNeitherRefusesNorEmpties()
    {
        InsertCustomer(8, {{"kundtyp", "Stamkund"}, {"ort", "Sundsvall"}});
        std::unique_ptr<RunningProgram> desk = customerDesk(8);
        QVERIFY(desk);
        QCOMPARE(desk->value(QStringLiteral("Combo1")), QStringLiteral("Stamkund"));

        frmKategori *categories = frmKategori::Show();
        categories->List1->setCurrentItem(
            categories->List1->findItems(QStringLiteral("Stamkund - Gamla kunder"), Qt::MatchExactly).value(0));
        categories->tboxKategori->setText(QStringLiteral("Stamkunder"));
        messages.answers << QMessageBox::Yes;
        categories->Command1_Click();
        categories->close();
        QCOMPARE(customerColumn(8, "kundtyp"), QStringLiteral("Stamkunder"));

        QVERIFY2(typeAndSave(*desk, {"tboxOrt", "Härnösand"}), qPrintable(desk->trace()));
        QCOMPARE(desk->shownMessages(), QStringList());
        QCOMPARE(customerColumn(8, "ort"), QStringLiteral("Härnösand"));
        QCOMPARE(customerColumn(8, "kundtyp"), QStringLiteral("Stamkunder"));
        QCOMPARE(desk->value(QStringLiteral("Combo1")), QStringLiteral("Stamkunder"));
        // The list offers the new name, and the old no more.
        QVERIFY(desk->drive({"type", "Combo1", "-"}));
        QVERIFY(desk->drive({"select", "Combo1", "Stamkund"}));
        QCOMPARE(desk->value(QStringLiteral("Combo1")), QStringLiteral("-"));
        QVERIFY(desk->drive({"select", "Combo1", "Stamkunder"}));
        QCOMPARE(desk->value(QStringLiteral("Combo1")), QStringLiteral("Stamkunder"));

        QVERIFY(typeAndSave(*desk, {"Combo1", "Stamkund", "tboxOrt", "Kramfors"}));
        QCOMPARE(desk->shownMessages(),
                 QStringList{QStringLiteral("1: Den kategori som du angett finns inte registrerad. Du måste välja en "
                                            "kategori från listan. Sparning avbruten!")});
        QCOMPARE(customerColumn(8, "ort"), QStringLiteral("Härnösand"));
        QCOMPARE(customerColumn(8, "kundtyp"), QStringLiteral("Stamkunder"));
    }

    // An older database may hold a customer twice (the database server's
    // key keeps him once), or his costs in an auction twice: the save
    // refuses with one message and writes neither row.
    void aKeyHeldBySeveralRowsRefusesTheSave_data()
    {
        QTest::addColumn<bool>("customerTwice");
        QTest::addColumn<QString>("message");
        QTest::newRow("the customer twice")
            << true << "Kunden finns flera gånger i databasen under samma kundnummer. Ingenting har sparats.";
        QTest::newRow("his costs twice")
            << false << "Kundens kostnader i auktionen finns flera gånger i databasen. Ingenting har sparats.";
    }
    void aKeyHeldBySeveralRowsRefusesTheSave()
    {
        QFETCH(bool, customerTwice);
        QFETCH(QString, message);
        if (customerTwice && engine_ == SqlEngine::Server)
            QSKIP("The database server keeps one row a customer number.");
        InsertCustomer(8, {{"kundtyp", "Stamkund"}, {"mobilnr", "070-1"}});
        if (customerTwice)
            InsertCustomer(8, {{"kundtyp", "Stamkund"}, {"mobilnr", "070-2"}});
        const QString addCosts = QStringLiteral("INSERT INTO kostnader (kundnr, auktionsnamn, frakt) VALUES (8, ?, ?)");
        ExecOrFail(addCosts, {kCostsSale, QStringLiteral("100")});
        if (!customerTwice)
            ExecOrFail(addCosts, {kCostsSale, QStringLiteral("200")});
        const QString customers =
            QStringLiteral("SELECT coalesce(ort, '-') || ' ' || mobilnr FROM kund WHERE kundnr = 8");
        const QString costs = QStringLiteral("SELECT frakt FROM kostnader WHERE kundnr = 8");
        const QStringList customersBefore = storedTexts(customers);
        const QStringList costsBefore = storedTexts(costs);
        QCOMPARE(customersBefore.size() + costsBefore.size(), 3);

        std::unique_ptr<RunningProgram> desk = customerDesk(8, kCostsSale);
        QVERIFY(desk);
        QVERIFY2(typeAndSave(*desk, {"tboxMobilnr", "070-9", "tboxOrt", "Lund", "tboxFrakt", "300"}),
                 qPrintable(desk->trace()));
        QCOMPARE(desk->shownMessages(), QStringList{QStringLiteral("1: ") + message});
        QCOMPARE(storedTexts(customers), customersBefore);
        QCOMPARE(storedTexts(costs), costsBefore);
        // The window keeps what was typed.
        QCOMPARE(desk->value(QStringLiteral("tboxMobilnr")), QStringLiteral("070-9"));
    }

    // The settings window's bid text, stored longer than its box lets a
    // clerk type and with a CR LF: shown whole and kept byte for byte by a
    // save of the buyer's fee.
    void theBidTextOfTheSettingsWindowIsKeptWhole()
    {
        const QString bidText = QStringLiteral("Anbud före kl 18.\r\n") + QString(230, u'å') + QStringLiteral(" Tack!");
        QCOMPARE(bidText.size(), 255);
        ExecOrFail(QStringLiteral("UPDATE auktion SET anbuds_txt = ? WHERE namn = ?"), {bidText, kCostsSale});
        gblCurrentAuction = kCostsSale;
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("20");
        gblHammerFee = QStringLiteral("0");
        frmInstallningar *window = frmInstallningar::Open(nullptr, false);
        QCOMPARE(window->tboxAnbud->toPlainText(),
                 QString(bidText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        window->tboxKöpareAvg->setText(QStringLiteral("15"));
        QVERIFY2(window->Command1_Click(), qPrintable(messages.texts().join(u'\n')));
        QCOMPARE(storedTexts(QStringLiteral("SELECT kopareavgift FROM auktion")), QStringList{QStringLiteral("15")});
        QCOMPARE(storedTexts(QStringLiteral("SELECT anbuds_txt FROM auktion")).value(0).toUtf8().toHex(),
                 bidText.toUtf8().toHex());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    return ExecOnEachEngine<CustomerSaveStoresTest>(argc, argv);
}

#include "test_what_a_save_stores_pg.moc"
