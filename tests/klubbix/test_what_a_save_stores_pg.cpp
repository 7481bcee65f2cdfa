// What a save stores is what the clerk sees and did, on both engines.
//
// ObjectSaveStoresTest, the object view and its cash receipts: one lot sold
// over the counter is booked once however many desks press F9 or F11 on it
// at the same instant; the total to pay the window shows is the one stored;
// a value nobody typed neither stops the save nor is emptied; the lot the
// clerk saw is the lot saved, however it was renumbered; a lot deleted
// elsewhere is said to be so once, and then left without questions. The
// other desks are real processes (tests/support/klubbix_probe.cpp).
//
// CustomerSaveStoresTest, the Customer program and the settings window's bid
// text: a text stored longer than its box takes, or with characters a box
// cannot show (a CR LF, a no-break space), stays byte for byte while its user
// leaves it alone; a category renamed at another desk neither refuses the
// save nor is emptied; a key held by several rows refuses the save, which
// writes nothing. The Customer program runs as a real process; the other desk
// is the main program's category window in the test's own process.
//
// SaveMessagesTest: a long value another workstation stored is named shortly,
// in a box on the screen; a settings conflict names each field apart from
// its value; several rows under one key (an older database) are refused and
// left as they were by every window that writes back a row; a row deleted
// elsewhere is told as deleted at another workstation and the window lets go
// of it; the language names are written to the other rows only as the first
// got them; and the database file alone holds the day while the room display
// keeps it open (SQLite's write-ahead log folded in when a program ends and
// after a payment).

#include "klubbix/customers/frmKategori.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/LanguageNameStore.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/klubbix/settings/SettingsWindowFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/FileProbes.h"
#include "tests/support/MessageBoxOnScreen.h"
#include "tests/support/Messages.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QTest>

#include <memory>

using namespace klubbix;

namespace {

namespace objectsave {

using ov::kAuction;

QString column(double lot, const char *name)
{
    return StoredText(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?")
                      .arg(QString::fromUtf8(name)),
                  {kAuction, lot});
}

// The other desk, a program of its own on the same data source, running
// `command` (klubbix_probe.cpp) to its end: the last line it printed.
QString otherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    if (!desk.waitForStarted() || !desk.waitForFinished(120000))
        return QStringLiteral("<the other desk did not end>");
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString::fromUtf8(desk.readAllStandardError()) : lines.last();
}

// The next line a running desk prints; empty when none comes.
QString nextLine(QProcess &desk)
{
    while (!desk.canReadLine())
        if (!desk.waitForReadyRead(120000))
            return QString();
    return QString::fromUtf8(desk.readLine()).trimmed();
}

QString changedElsewhere(const QString &fields)
{
    return QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: ") + fields +
           QStringLiteral(". Ingenting har sparats; objektet visas nu som det är sparat.");
}

} // namespace objectsave

} // namespace

// The auction: VAT 25 %, buyer's fee 20 %, hammer fee 25, royalty 5 % above
// 2 000 (as the probe desks have it). Customers 5, 12 and 100.
class ObjectSaveStoresTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit ObjectSaveStoresTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {5, 12, 100});
        gblSettings.DdsThreshold = 2000;
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    // Two desks press F9 (or F11) on one lot sold without a buyer number at
    // the same instant, twelve lots in a row: each lot is sold once, with
    // one receipt number and (F9) one income row; the other desk is told
    // that it was paid meanwhile, and prints nothing.
    void oneLotIsSoldOnceFromTwoDesks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("F9") << "F9";
        QTest::newRow("F11") << "F11";
    }
    void oneLotIsSoldOnceFromTwoDesks()
    {
        using namespace objectsave;
        QFETCH(QString, key);
        constexpr int kFirst = 101, kLast = 112;
        for (int lot = kFirst; lot <= kLast; ++lot)
            InsertObject(lot, {{"beskrivning", QString("Sak %1").arg(lot)}, {"pris", "500"}, {"top_bud", "500"}},
                         kAuction);
        const QString go = env->root() + "/go";
        QProcess first, second;
        for (QProcess *desk : {&first, &second})
            desk->start(QStringLiteral(KLUBBIX_PROBE),
                        {"cash-sales", kAuction, QString::number(kFirst), QString::number(kLast), key, go});
        const QString paidMeanwhile = changedElsewhere("Betalat Ja");
        for (int lot = kFirst; lot <= kLast; ++lot) {
            const QString ready = QString("ready %1").arg(lot);
            QCOMPARE(nextLine(first), ready);
            QCOMPARE(nextLine(second), ready);
            QFile(go + u'.' + QString::number(lot)).open(QIODevice::WriteOnly);
            QStringList said{nextLine(first), nextLine(second)};
            said.sort();
            QCOMPARE(said, QStringList({QString("refused %1: %2").arg(lot).arg(paidMeanwhile),
                                        QString("sold %1 1").arg(lot)}));
            QCOMPARE(column(lot, "betald"), QString("Ja"));
            QCOMPARE(QueryCount("SELECT count(DISTINCT kvittonr) FROM kvitto WHERE txt LIKE ?",
                                {QString("%Sak %1").arg(lot)}),
                     qint64(1));
            QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE beskrivning = ?",
                                {QString("Betalning av objekt:%1").arg(lot)}),
                     qint64(key == "F9" ? 1 : 0));
        }
        for (QProcess *desk : {&first, &second})
            QVERIFY(desk->waitForFinished(60000));
        if (key == "F9")
            QCOMPARE(StoredText("SELECT sum(CAST(total_summa AS INTEGER)) FROM inkomster"),
                     QString::number(12 * (500 + 125 + 100 + 25)));
    }

    // A lot sold without the view ("Nytt objekt", advance bids, the import)
    // has no total stored: whatever saves it in the view stores the total it
    // shows, and so does a save after the auction's fees changed.
    void theTotalShownIsStored_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("buyerFee");
        QTest::addColumn<QString>("total");
        // 1 600: VAT 400, buyer's fee 320, hammer fee 25.
        QTest::newRow("Kassa and Spara") << "Spara" << "20" << "2345";
        QTest::newRow("Enter on the price and the buyer") << "Enter" << "20" << "2345";
        QTest::newRow("F9") << "F9" << "20" << "2345";
        // The fee set to 25 % after the lot was sold: 400 instead of 320.
        QTest::newRow("fees changed, Enter on the price") << "Enter" << "25" << "2425";
    }
    void theTotalShownIsStored()
    {
        using namespace objectsave;
        QFETCH(QString, how);
        QFETCH(QString, buyerFee);
        QFETCH(QString, total);
        InsertObject(7, {{"pris", "1600"}, {"top_bud", "1600"}}, kAuction);
        InsertObject(8, {}, kAuction);
        if (buyerFee != "20") {
            // Stored with the total of the old fees.
            ExecOrFail("UPDATE objekt SET kassa_tot_summa = 2345 WHERE objektnr = 7");
            ExecOrFail("UPDATE auktion SET kopareavgift = ?", {buyerFee});
            gblBuyerFeePercent = buyerFee;
        }
        frmVisaObjekt *view = ov::openView(7);
        QVERIFY(view);
        QCOMPARE(view->tboxPrisInkMoms->text(), total);
        if (how == "Spara") {
            view->tboxKassa->setText("K1");
            QVERIFY(view->Command1_Click());
        } else if (how == "Enter") {
            QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
            QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
            QCOMPARE(view->TboxObjektnr->text(), QString("8"));
        } else {
            view->mnuKvittoTillSkrivare->trigger();
            QCOMPARE(StoredText("SELECT total_summa FROM inkomster"), total);
        }
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(column(7, "kassa_tot_summa"), total);
        QCOMPARE(column(7, "pris"), QString("1600"));
    }

    // Ctrl+S with the new price still in its box: the fees and the total of
    // that price are shown and stored.
    void ctrlSAfterANewPriceStoresItsFees()
    {
        using namespace objectsave;
        InsertObject(9, {{"pris", "8200"}, {"top_bud", "8200"}, {"KASSA_TOT_SUMMA", 11915}}, kAuction);
        frmVisaObjekt *view = ov::openView(9);
        QVERIFY(view);
        QCOMPARE(view->tboxPrisInkMoms->text(), QString("11915"));
        for (const auto &[price, vat, fee, total] :
             {std::tuple{"8600", "2150", "1720", "12495"}, std::tuple{"8700", "2175", "1740", "12640"}}) {
            view->tboxPrisIKr->setText(price);
            view->mnuSpara->trigger();
            QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
            QCOMPARE(view->tboxMoms->text(), QString(vat));
            QCOMPARE(view->tboxKöpareAvg->text(), QString(fee));
            QCOMPARE(view->tboxPrisInkMoms->text(), QString(total));
            QCOMPARE(column(9, "pris"), QString(price));
            QCOMPARE(column(9, "kassa_tot_summa"), QString(total));
        }
    }

    // Imported lots whose description holds apostrophes, or whose seller is
    // no customer: the clerk hammers them with Enter as any other (price,
    // Enter, buyer, Enter), leaving the seller box on the way; each is
    // saved, its description and seller as stored. A description the clerk
    // types with an apostrophe is still refused.
    void valuesNobodyTypedNeitherStopNorVanish()
    {
        using namespace objectsave;
        const QString litho = "Litografi, 'Älgar i dimma', numrerad 12/50";
        InsertObject(20, {{"beskrivning", litho}}, kAuction);
        InsertObject(21, {{"beskrivning", "Stol"}, {"kundnr_sälj", "103"}}, kAuction);
        InsertObject(22, {}, kAuction);
        frmVisaObjekt *view = ov::openView(20);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        for (const int lot : {20, 21}) {
            QCOMPARE(view->TboxObjektnr->text(), QString::number(lot));
            // Through the seller box, as a clerk who glances at it.
            view->tboxSäljare->setFocus();
            view->tboxPrisIKr->setFocus();
            QCOMPARE(view->tboxSäljare->text(), lot == 21 ? QString("103") : QString("100"));
            TypeBriskly(view, "900");
            PressBriskly(view, Qt::Key_Return);
            TypeBriskly(view, "12");
            PressBriskly(view, Qt::Key_Return);
            QTRY_COMPARE(view->TboxObjektnr->text(), QString::number(lot + 1));
            QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
            QCOMPARE(column(lot, "pris"), QString("900"));
            QCOMPARE(column(lot, "kundnr_köp"), QString("12"));
        }
        QCOMPARE(column(20, "beskrivning"), litho);
        QCOMPARE(column(21, "kundnr_sälj"), QString("103"));

        view->tboxBeskrivning->setPlainText("Tavla 'Hösten'");
        QVERIFY(!view->Command1_Click());
        QCOMPARE(desk.messages.texts(), QStringList{"Ett olovligt tecken har används: '"});
        QCOMPARE(column(22, "beskrivning"), QString("Vas"));
    }

    // The view shows lot 95; another desk renumbers it 995, then lot 96 95.
    // The clerk's sale (Spara, or F9) goes to the lot he saw, which keeps its
    // new number and is shown under it; the lot now numbered 95 is left as
    // it was.
    void theLotRenumberedUnderTheViewIsTheLotSold_data()
    {
        QTest::addColumn<bool>("cashSale");
        QTest::newRow("Spara") << false;
        QTest::newRow("F9") << true;
    }
    void theLotRenumberedUnderTheViewIsTheLotSold()
    {
        using namespace objectsave;
        QFETCH(bool, cashSale);
        InsertObject(95, {{"beskrivning", "Klocka"}}, kAuction);
        InsertObject(96, {{"beskrivning", "Tavla"}}, kAuction);
        frmVisaObjekt *view = ov::openView(95);
        QVERIFY(view);
        QCOMPARE(otherDesk({"renumber", kAuction, "95", "995"}), QString("renumbered"));
        QCOMPARE(otherDesk({"renumber", kAuction, "96", "95"}), QString("renumbered"));

        view->tboxPrisIKr->setText("5000");
        if (cashSale) {
            view->mnuKvittoTillSkrivare->trigger();
        } else {
            view->tboxAuktionsnr->setText("12");
            QVERIFY(view->Command1_Click());
        }
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(column(995, "beskrivning"), QString("Klocka"));
        QCOMPARE(column(995, "pris"), QString("5000"));
        QCOMPARE(column(995, "kundnr_köp"), cashSale ? QString() : QString("12"));
        QCOMPARE(column(995, "betald"), cashSale ? QString("Ja") : QString("Nej"));
        QCOMPARE(column(95, "beskrivning"), QString("Tavla"));
        QCOMPARE(column(95, "pris"), QString("0"));
        QCOMPARE(column(95, "kundnr_köp"), QString());
        QCOMPARE(column(95, "betald"), QString("Nej"));
        if (cashSale) {
            QCOMPARE(StoredText("SELECT beskrivning FROM inkomster"), QString("Betalning av objekt:995"));
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE txt LIKE '%Klocka'"), qint64(1));
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE txt LIKE '%Tavla'"), qint64(0));
        } else {
            QTRY_COMPARE(view->TboxObjektnr->text(), QString("995"));
            QCOMPARE(view->tboxBeskrivning->toPlainText(), QString("Klocka"));
            QVERIFY(view->bSparat);
        }
    }

    // Another desk deletes the lot the view shows: the clerk's price and
    // Enter are told that once, nothing is stored, and the view then goes on
    // (the buyer's Enter, F5, closing) without asking to save the lot.
    void aLotDeletedElsewhereIsToldOnceAndLeft()
    {
        using namespace objectsave;
        InsertObject(16, {{"beskrivning", "Lampa"}}, kAuction);
        InsertObject(17, {{"beskrivning", "Spegel"}}, kAuction);
        InsertObject(18, {{"beskrivning", "Matta"}}, kAuction);
        frmVisaObjekt *view = ov::openView(16);
        QVERIFY(view);
        QCOMPARE(otherDesk({"delete-object", kAuction, "16"}), QString("deleted"));

        view->tboxPrisIKr->setText("700");
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        QCOMPARE(desk.messages.texts(), QStringList{DeletedElsewhereText(EditedRow::Object)});
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 16"), qint64(0));
        QVERIFY(view->bSparat);
        QVERIFY(view->tboxPrisIKr->isReadOnly());

        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QCOMPARE(view->TboxObjektnr->text(), QString("17"));
        QVERIFY(!view->tboxPrisIKr->isReadOnly());
        view->tboxPrisIKr->setText("300");
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        QCOMPARE(column(17, "pris"), QString("300"));

        // Gone again, and left by F5 and by closing.
        QCOMPARE(otherDesk({"delete-object", kAuction, "17"}), QString("deleted"));
        view->tboxAuktionsnr->setText("5");
        view->mnuSpara->trigger();
        view->mnuNästaObjekt->trigger();
        QCOMPARE(view->TboxObjektnr->text(), QString("18"));
        QCOMPARE(otherDesk({"delete-object", kAuction, "18"}), QString("deleted"));
        view->tboxPrisIKr->setText("100");
        view->mnuSpara->trigger();
        view->close();
        QCOMPARE(desk.messages.texts(), QStringList(3, DeletedElsewhereText(EditedRow::Object)));
        QVERIFY(!view->isVisible());
    }
};

// --- The Customer program ------------------------------------------------------------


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

namespace save_messages {

const QString kSale = QStringLiteral("Vårauktion");

using objectsave::otherDesk;

// The database file copied alone, as a house copies it at the end of a day.
QString copiedAlone(const TestEnvironment &env, const QString &name)
{
    const QString copy = env.root() + u'/' + name;
    QFile::remove(copy);
    return QFile::copy(GetDatabaseFilePath(), copy) ? copy : QString();
}

// Settings every desk reads: Swedish, no backup or compaction at the end.
SettingsRecord deskSettings()
{
    SettingsRecord record;
    record.LanguageIndex = 1;
    record.ReceiptCopies = QStringLiteral("1");
    return record;
}

} // namespace save_messages

class SaveMessagesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;

public:
    explicit SaveMessagesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        using namespace save_messages;
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        ResetProgramState();
        WriteSettingsFile(env->databaseFolder(), deskSettings());
        QVERIFY(LoadSettings());
        folder = std::make_unique<TestProgramFolder>(env->root(), false,
                                                     QStringList{QStringLiteral("Klubbix"), QStringLiteral("display"),
                                                                 QStringLiteral("Customer")});
        folder->use();
        ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, \"momsPåAv\", moms, kopareavgift, slagavgift, "
                                  "publish_on_www, finish, anbuds_txt) "
                                  "VALUES (?, '2024-05-01', '0', '25', '12,5', '20', '0', '0', '')"),
                   {kSale});
        ExecOrFail(QStringLiteral("DELETE FROM \"inställningar\""));
        ExecOrFail(QStringLiteral("INSERT INTO \"inställningar\" (lang_2_def, lang_3_def, lang_4_def, lang_5_def) "
                                  "VALUES ('Engelska', 'Tyska', '', '')"));
        gblCurrentAuction = kSale;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("12,5");
        gblHammerFee = QStringLiteral("20");
        messages.clear();
        messages.install();
    }
    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageHook({});
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(u'|')));
        CloseDatabaseConnection();
        folder.reset();
        env.reset();
    }

    // Another desk stores an extra description of 64 KB while this one shows
    // the object; this one's save names the stored text in a message of a
    // few hundred characters (its beginning, cut with "…"), in a box on the
    // screen.
    void aLongStoredValueIsNamedShortlyOnTheScreen()
    {
        using namespace save_messages;
        InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
        frmExtraText window;
        window.CurrentObno = QStringLiteral("11");
        window.Form_Load();
        const QString stored = QStringLiteral("Signerad av konstnären, numrerad. ").repeated(1928).left(65536);
        QCOMPARE(otherDesk({QStringLiteral("extra-text"), kSale, QStringLiteral("11"), stored}),
                 QStringLiteral("saved"));

        window.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
        window.Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.first().text;
        QVERIFY2(text.size() < 400, qPrintable(QString::number(text.size())));
        QCOMPARE(text, ChangedElsewhereText(EditedRow::Object, {{QStringLiteral("Extra beskrivning"), stored}}));
        QVERIFY(text.contains(u'"' + stored.left(199) + QStringLiteral("…\"")));
        QCOMPARE(ObjectColumns(11, kSale).value("BESKRIVNING_EXTRA").toString().size(), 65536);

        SetMessageHook({});
        const BoxOnScreen box = ShowMessageBox(text);
        QVERIFY2(box.fits(), qPrintable(box.describe()));
        QCOMPARE(box.text, text);
    }

    // Another desk changed the bid text and a language name while the
    // settings window showed them: the refusal names each field, its value
    // set apart from its label, with one full stop.
    void aSettingsConflictNamesEachFieldApart()
    {
        using namespace save_messages;
        frmInstallningar *window = frmInstallningar::Open(nullptr, false);
        ExecOrFail(QStringLiteral("UPDATE auktion SET anbuds_txt = 'Anbud före kl 18.' WHERE namn = ?"), {kSale});
        ExecOrFail(QStringLiteral("UPDATE \"inställningar\" SET lang_2_def = 'Brittisk engelska'"));

        window->tboxAnbud->setPlainText(QStringLiteral("Inga bud efter kl 17"));
        window->tboxLANG[0]->setText(QStringLiteral("English"));
        QVERIFY(!window->Command1_Click());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Auktionens inställningar har ändrats på en annan arbetsplats sedan de "
                                            "visades: Anbuds-restriktioner \"Anbud före kl 18.\", Språk 1 "
                                            "\"Brittisk engelska\". Ingenting har sparats; inställningarna visas "
                                            "nu som de är sparade.")});
        QCOMPARE(window->tboxAnbud->toPlainText(), QStringLiteral("Anbud före kl 18."));
        QCOMPARE(window->tboxLANG[0]->text(), QStringLiteral("Brittisk engelska"));
    }

    // An older database may hold a row twice under the key a window writes
    // back by. Each such window refuses with one message and leaves both rows
    // as they were (the settings window saves the rest without the
    // auction's row).
    void severalRowsUnderOneKeyAreRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("edited");
        QTest::newRow("a customer category") << "frmKategori" << "kategori" << int(EditedRow::Category);
        QTest::newRow("a word of the dictionary") << "frmSprakAdmin" << "språk" << int(EditedRow::DictionaryWord);
        QTest::newRow("an extra description") << "frmExtraText" << "objekt" << int(EditedRow::Object);
        QTest::newRow("the auction's settings") << "frmInstallningar" << "auktion" << int(EditedRow::AuctionSettings);
    }
    void severalRowsUnderOneKeyAreRefused()
    {
        using namespace save_messages;
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(int, edited);
        if (window == QLatin1String("frmKategori")) {
            for (int i = 0; i < 2; ++i)
                ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
        } else if (window == QLatin1String("frmSprakAdmin")) {
            for (int i = 0; i < 2; ++i)
                ExecOrFail(QStringLiteral("INSERT INTO \"språk\" (lang_1, lang_2, lang_3, lang_4, lang_5) "
                                          "VALUES ('stol', 'chair', '', '', '')"));
        } else if (window == QLatin1String("frmExtraText")) {
            InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
            InsertObject(11, {{"beskrivning", "Skål"}}, kSale);
        } else {
            // The server holds an auction's name unique: no database there
            // has one twice.
            if (engine_ == SqlEngine::Server)
                QSKIP("the server's key keeps an auction's name unique");
            ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum, moms, kopareavgift, slagavgift) "
                                      "VALUES (?, '2024-06-01', '12', '10', '0')"),
                       {kSale});
        }
        const QStringList before = TableRows(table);

        if (window == QLatin1String("frmKategori")) {
            frmKategori *categories = frmKategori::Show();
            categories->List1->setCurrentRow(0);
            QCOMPARE(categories->g_old_typ, QStringLiteral("Stamkund"));
            categories->tboxBeskr->setPlainText(QStringLiteral("Trogna kunder"));
            categories->Command1_Click();
        } else if (window == QLatin1String("frmSprakAdmin")) {
            frmSprakAdmin *dictionary = frmSprakAdmin::ShowModeless();
            dictionary->List1->setCurrentRow(0);
            dictionary->List1_Click();
            dictionary->tboxLANG_2->setText(QStringLiteral("seat"));
            dictionary->Command1_Click();
        } else if (window == QLatin1String("frmExtraText")) {
            frmExtraText extra;
            extra.CurrentObno = QStringLiteral("11");
            extra.Form_Load();
            extra.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
            extra.Command1_Click();
            QCOMPARE(extra.result(), int(QDialog::Rejected));
        } else {
            frmInstallningar *settings = frmInstallningar::Open(nullptr, false);
            settings->tboxMoms->setText(QStringLiteral("6"));
            settings->tboxLANG[1]->setText(QStringLiteral("Franska"));
            QVERIFY(settings->Command1_Click());
            // The rest of the window is saved; the fees stay as opened.
            QCOMPARE(sw::languageRows(), QStringList{QStringLiteral("Engelska|Franska||")});
            QCOMPARE(gblVatPercent, QStringLiteral("25"));
        }
        QCOMPARE(messages.texts(), QStringList{SeveralRowsText(EditedRow(edited))});
        QCOMPARE(TableRows(table), before);
    }

    // A row another desk deleted while the window showed it is told as
    // deleted at another workstation; nothing is written back to life, and
    // the window lets go of it: no save of it is offered again.
    void aRowDeletedElsewhereIsLetGo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("edited");
        QTest::newRow("a customer category") << "frmKategori" << int(EditedRow::Category);
        QTest::newRow("a word of the dictionary") << "frmSprakAdmin" << int(EditedRow::DictionaryWord);
        QTest::newRow("an extra description") << "frmExtraText" << int(EditedRow::Object);
    }
    void aRowDeletedElsewhereIsLetGo()
    {
        using namespace save_messages;
        QFETCH(QString, window);
        QFETCH(int, edited);
        if (window == QLatin1String("frmKategori")) {
            ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
            frmKategori *categories = frmKategori::Show();
            categories->List1->setCurrentRow(0);
            ExecOrFail(QStringLiteral("DELETE FROM kategori"));
            categories->tboxBeskr->setPlainText(QStringLiteral("Trogna kunder"));
            categories->Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            QCOMPARE(categories->tboxKategori->text(), QString());
            QCOMPARE(categories->tboxBeskr->toPlainText(), QString());
            // Nothing chosen any more: the next save asks for a category.
            categories->Command1_Click();
            QCOMPARE(messages.texts().constLast(),
                     QStringLiteral("Välj först den kategori i listan som du vill ändra."));
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kategori")), qint64(0));
        } else if (window == QLatin1String("frmSprakAdmin")) {
            ExecOrFail(QStringLiteral("INSERT INTO \"språk\" (lang_1, lang_2, lang_3, lang_4, lang_5) "
                                      "VALUES ('stol', 'chair', '', '', '')"));
            frmSprakAdmin *dictionary = frmSprakAdmin::ShowModeless();
            dictionary->List1->setCurrentRow(0);
            dictionary->List1_Click();
            ExecOrFail(QStringLiteral("DELETE FROM \"språk\""));
            dictionary->tboxLANG_2->setText(QStringLiteral("seat"));
            dictionary->Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            QCOMPARE(dictionary->tboxLANG_1->text(), QString());
            QCOMPARE(dictionary->List1->count(), 0);
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM \"språk\"")), qint64(0));
        } else {
            InsertObject(11, {{"beskrivning", "Vas"}}, kSale);
            frmExtraText extra;
            extra.CurrentObno = QStringLiteral("11");
            extra.Form_Load();
            QCOMPARE(otherDesk({QStringLiteral("delete-object"), kSale, QStringLiteral("11")}),
                     QStringLiteral("deleted"));
            extra.tboxExtratext->setPlainText(QStringLiteral("Äkta silver"));
            extra.Command1_Click();
            QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow(edited))});
            // The text stays to be read; saving it is not offered again.
            QCOMPARE(extra.tboxExtratext->toPlainText(), QStringLiteral("Äkta silver"));
            QVERIFY(!extra.Command1->isEnabled());
            QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM objekt")), qint64(0));
        }
    }

    // A category this window renamed is still named by its old name until a
    // line is clicked; a save then meets no category of that name, which no
    // other workstation deleted.
    void aCategoryRenamedHereIsNotToldAsDeletedElsewhere()
    {
        ExecOrFail(QStringLiteral("INSERT INTO kategori (typ, beskrivning) VALUES ('Stamkund', 'Gamla')"));
        frmKategori *categories = frmKategori::Show();
        categories->List1->setCurrentRow(0);
        categories->tboxKategori->setText(QStringLiteral("Stamkunder"));
        messages.answers << QMessageBox::Yes;
        categories->Command1_Click();
        QCOMPARE(messages.shown.size(), 1); // the question only
        categories->tboxKategori->setText(QStringLiteral("Stamkund"));
        categories->tboxBeskr->setPlainText(QStringLiteral("Trogna"));
        categories->Command1_Click();
        QCOMPARE(messages.texts().constLast(), QStringLiteral("Denna kategori finns ej definierad."));
        QCOMPARE(QueryCount(QStringLiteral("SELECT count(*) FROM kategori WHERE beskrivning = 'Gamla'")), qint64(1));
    }

    // The language names: what the window only tidied (its user did not
    // type it) yields in the first row to another desk's name, and the
    // other rows are given what the first row was given, nothing more.
    void languageNamesWriteOnlyWhatTheFirstRowGot()
    {
        using namespace save_messages;
        ExecOrFail(QStringLiteral("INSERT INTO \"inställningar\" (lang_2_def, lang_3_def, lang_4_def, lang_5_def) "
                                  "VALUES ('Engelska', 'Tyska', '', '')"));
        const LanguageNames loaded{QStringLiteral("Engelska"), QStringLiteral("Tyska"), QString(), QString()};
        // The first name as the window showed it (tidied), the second typed.
        const LanguageNames shown{QStringLiteral("Engelsk"), QStringLiteral("Tyska"), QString(), QString()};
        const LanguageNames written{QStringLiteral("Engelsk"), QStringLiteral("Deutsch"), QString(), QString()};
        ExecOrFail(QStringLiteral("UPDATE \"inställningar\" SET lang_2_def = 'English' WHERE rowid = "
                                  "(SELECT min(rowid) FROM \"inställningar\")"));
        {
            DbWriteTransaction transaction;
            const DbResult<LanguageNameStore::NamesSave> saved =
                LanguageNameStore::WriteNames(gblConnection(), loaded, shown, written);
            QVERIFY2(saved, qPrintable(saved.errorText()));
            QCOMPARE(saved->outcome, RowEditOutcome::Written);
            QVERIFY(transaction.commit());
        }
        QCOMPARE(sw::languageRows(),
                 (QStringList{QStringLiteral("English|Deutsch||"), QStringLiteral("Engelska|Deutsch||")}));
    }

    // The room display follows the sale all day. Lots are written by another
    // workstation that ends without a word, then Klubbix starts and ends
    // normally: a copy of the database file alone holds the lots; so it holds
    // a customer the Customer program saved once that program is closed. A
    // payment at a desk is in a copy made right after it.
    void theDatabaseFileAloneHoldsTheDay()
    {
        using namespace save_messages;
        if (engine_ == SqlEngine::Server)
            QSKIP("a server keeps its own files: there is no file to copy");
        constexpr int kLots = 40;
        InsertCustomer(1);
        RunningProgram display(*env, *folder, QStringLiteral("display"));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(display.trace()));
        QVERIFY(display.drive({QStringLiteral("type"), QStringLiteral("tboxPoll"), QStringLiteral("200")}));
        QVERIFY(display.drive({QStringLiteral("click"), QStringLiteral("Command14")}));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmDisplay2")), qPrintable(display.trace()));

        const QString go = env->root() + QStringLiteral("/go");
        QFile(go).open(QIODevice::WriteOnly);
        QCOMPARE(otherDesk({QStringLiteral("new-objects"), kSale, QStringLiteral("1"), QString::number(kLots), go}),
                 QStringLiteral("stored %1").arg(kLots));
        {
            RunningProgram klubbix(*env, *folder, QStringLiteral("Klubbix"));
            QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
            QVERIFY(klubbix.drive({QStringLiteral("click"), QStringLiteral("mnuStäng")}));
            QVERIFY(klubbix.process.state() == QProcess::NotRunning || klubbix.process.waitForFinished(60000));
            QCOMPARE(klubbix.process.exitCode(), 0);
        }
        QCOMPARE(display.process.state(), QProcess::Running);
        const QString evening = copiedAlone(*env, QStringLiteral("kvall.mdb"));
        QCOMPARE(SqliteProgram(evening, QStringLiteral("SELECT count(*) FROM objekt WHERE auktionsnamn = 'Vårauktion'")),
                 QString::number(kLots));

        // The Customer program, which closes no connection itself, saves a
        // customer and is closed.
        {
            RunningProgram customer(*env, *folder, QStringLiteral("Customer"), {QStringLiteral("1")});
            QVERIFY2(customer.waitForTrace(QStringLiteral("WINDOW frmRedigeraKund")), qPrintable(customer.trace()));
            QVERIFY(customer.drive({QStringLiteral("type"), QStringLiteral("tboxMobilnr"), QStringLiteral("070-1")}));
            QVERIFY(customer.drive({QStringLiteral("click"), QStringLiteral("cmdSpara")}));
            customer.drive({QStringLiteral("click"), QStringLiteral("cmdStäng")});
            QVERIFY(customer.process.state() == QProcess::NotRunning || customer.process.waitForFinished(60000));
            QCOMPARE(customer.shownMessages(), QStringList());
        }
        QCOMPARE(SqliteProgram(copiedAlone(*env, QStringLiteral("kund.mdb")),
                               QStringLiteral("SELECT mobilnr FROM kund WHERE kundnr = 1")),
                 QStringLiteral("070-1"));

        // Lot 1 sold to buyer 1, and paid at a desk that then ends without a
        // word, while another program keeps the file open without reading
        // (the display is ended first: a read of its at the instant of the
        // payment would rightly hold the newest part of the log back, for
        // the next time).
        display.process.kill();
        QVERIFY(display.process.waitForFinished(20000));
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {GetDatabaseFilePath()});
        holder.write("SELECT count(*) FROM auktion;\n");
        QVERIFY(holder.waitForReadyRead(20000));
        ExecOrFail(QStringLiteral("UPDATE objekt SET pris = '500', top_bud = '500', \"kundnr_köp\" = '1' "
                                  "WHERE objektnr = 1"));
        QVERIFY(otherDesk({QStringLiteral("pay"), kSale, QStringLiteral("1"), QStringLiteral("1"), go})
                    .startsWith(QStringLiteral("paid 1 ")));
        const QString paid = copiedAlone(*env, QStringLiteral("betald.mdb"));
        QCOMPARE(SqliteProgram(paid, QStringLiteral("SELECT count(*) FROM objekt WHERE betald = 'Ja'")),
                 QStringLiteral("1"));
        QCOMPARE(SqliteProgram(paid, QStringLiteral("SELECT count(*) FROM inkomster")), QStringLiteral("1"));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    // Each class of cases runs on each engine in turn.
    return ExecOnEachEngine<ObjectSaveStoresTest>(argc, argv) + ExecOnEachEngine<CustomerSaveStoresTest>(argc, argv) +
           ExecOnEachEngine<SaveMessagesTest>(argc, argv);
}

#include "test_what_a_save_stores_pg.moc"
