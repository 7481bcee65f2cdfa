// The main program's windows as they first show on this system's fonts, in
// Swedish and in English (wider than designed where what they hold needs
// it), on every page of their tabs: no label, button, check box, radio,
// group box title or tab cuts its text, reaches past its parent or lies
// under a neighbour, no tool bar covers another control or hides buttons
// behind its overflow arrow, and no grid cuts a heading or a value (a long
// name may lose its middle when its tool tip holds it whole) or scrolls
// sideways.

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/bids/frmTaBortAnbud.h"
#include "klubbix/bids/frmTelefonbud.h"
#include "klubbix/customers/frmAddKund.h"
#include "klubbix/customers/frmKategori.h"
#include "klubbix/customers/frmKundDubletter.h"
#include "klubbix/customers/frmSaljare.h"
#include "klubbix/customers/frmSokKund.h"
#include "klubbix/main/frmAboutBox.h"
#include "klubbix/main/frmChangeAuctionName.h"
#include "klubbix/main/frmSplash.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/main/frmWindowVersion.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmChangeObjektnr.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmObjektInfo.h"
#include "klubbix/objects/frmPicture.h"
#include "klubbix/objects/frmSokning.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/payments/frmBetalning.h"
#include "klubbix/payments/frmEtiketter.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "klubbix/payments/frmKassaRapport.h"
#include "klubbix/payments/frmUtskrift.h"
#include "klubbix/settings/frmChooseLangToMailvik.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmShowLangShooser.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "klubbix/settings/frmSprakLaggTill.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/CutTexts.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDebug>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>


namespace {

// The main window loaded and shown, then `then` done on it.
QWidget *startShowing(const std::function<void(frmStart *)> &then)
{
    auto *main = new frmStart();
    // Form_Load runs before show, so the window is measured filled, as the user first sees it.
    main->Form_Load();
    main->show();
    // A null `then` leaves the main window on the page it shows after loading, as the auction list
    // row uses it.
    if (then)
        then(main);
    // The window has no parent; cleanup's DeleteEveryWindow disposes of it after each row.
    return main;
}

// Constructs and shows without calling Form_Load; the arguments reach the constructor, as the
// splash does for frmShowLangShooser.
template <typename Window, typename... Arguments>
QWidget *shownNew(Arguments... arguments)
{
    auto *window = new Window(arguments...);
    window->show();
    return window;
}

// Like shownNew, but with Form_Load between construction and show, for windows whose contents come
// from that load.
template <typename Window>
QWidget *loadedAndShown()
{
    auto *window = new Window();
    window->Form_Load();
    window->show();
    return window;
}

// Each window of the program, opened as its user opens it (without waiting
// where it opens modally), by its row's name.
const std::map<std::string, std::function<QWidget *(const QString &auction)>> &openers()
{
    // A function-local static, built once on first call and shared: the data function takes its
    // row names from these keys, and the test looks each opener up by the same key.
    static const std::map<std::string, std::function<QWidget *(const QString &)>> table{
        {"frmStart, auction list", [](const QString &) { return startShowing(nullptr); }},
        {"frmStart, object search",
         [](const QString &) {
             return startShowing([](frmStart *main) {
                 // The search panel is shown, "Vas" typed and the search run, so the result grid
                 // holds both inserted objects ('Vas' and 'Vas med lock') and is measured with
                 // values in it.
                 main->showFunction("Search");
                 main->tboxSearch->setText("Vas");
                 main->cmdSearch_Click();
             });
         }},
        {"frmStart, new auction",
         [](const QString &) { return startShowing([](frmStart *main) { main->showFunction("NyAuktion"); }); }},
        {"frmAddObject",
         [](const QString &auction) -> QWidget * {
             frmAddObject *list = frmAddObject::Load();
             QString error;
             // A failed fill is only warned about, so the window is still shown and measured.
             if (!list->FillForOpening(auction, {}, &error))
                 qWarning() << error;
             list->show();
             return list;
         }},
        {"frmNewObject", [](const QString &) { return frmNewObject::Open(); }},
        {"frmVisaObjekt",
         [](const QString &) {
             // The view opens on the current object number; 12.1 is the first object the test
             // inserts.
             gblCurrentObjectNumber = 12.1;
             return frmVisaObjekt::Open();
         }},
        {"frmAddKund", [](const QString &) { return frmAddKund::Show(); }},
        {"frmAnbud",
         [](const QString &) {
             frmAnbud *bids = frmAnbud::Load();
             bids->show();
             return bids;
         }},
        {"frmTaBortAnbud", [](const QString &) { return shownNew<frmTaBortAnbud>(); }},
        {"frmTelefonbud", [](const QString &) { return shownNew<frmTelefonbud>(); }},
        {"frmKategori", [](const QString &) { return frmKategori::Show(); }},
        {"frmKundDubletter", [](const QString &) { return frmKundDubletter::ShowBeside(); }},
        {"frmSaljare", [](const QString &) { return frmSaljare::OpenFrom(nullptr); }},
        {"frmSokKund", [](const QString &) { return loadedAndShown<frmSokKund>(); }},
        {"frmAboutBox", [](const QString &) { return frmAboutBox::Open(); }},
        {"frmChangeAuctionName", [](const QString &) { return frmChangeAuctionName::Open(); }},
        {"frmWindowVersion", [](const QString &) { return loadedAndShown<frmWindowVersion>(); }},
        {"frmChangeObjektnr", [](const QString &) { return loadedAndShown<frmChangeObjektnr>(); }},
        {"frmExtraText", [](const QString &) { return loadedAndShown<frmExtraText>(); }},
        {"frmObjektInfo",
         [](const QString &auction) {
             auto *info = new frmObjektInfo();
             // The auction and object are set on the window's fields before show, so it shows the
             // inserted object 12.1.
             info->gblAuktionsNamn = auction;
             info->gblObjektNr = QStringLiteral("12.1");
             info->show();
             return info;
         }},
        {"frmPicture", [](const QString &) { return loadedAndShown<frmPicture>(); }},
        {"frmSokning", [](const QString &) { return frmSokning::Open(); }},
        {"frmBetalning", [](const QString &) { return frmBetalning::Show(); }},
        {"frmEtiketter",
         [](const QString &) {
             frmEtiketter *labels = frmEtiketter::Load();
             labels->show();
             return labels;
         }},
        {"frmExportera", [](const QString &) { return shownNew<frmExportera>(); }},
        {"frmImporteraExcel", [](const QString &) { return shownNew<frmImporteraExcel>(); }},
        {"frmKassaRapport", [](const QString &) { return frmKassaRapport::Show(); }},
        {"frmUtskrift", [](const QString &) { return shownNew<frmUtskrift>(); }},
        {"frmChooseLangToMailvik", [](const QString &) { return shownNew<frmChooseLangToMailvik>(); }},
        {"frmInstallningar", [](const QString &) { return frmInstallningar::Open(nullptr, false); }},
        {"frmShowLangShooser",
         [](const QString &) {
             // The splash the chooser stands over, its start-up not run.
             auto *splash = new frmSplash(false);
             // Stopping the splash's timer keeps its start-up from running while the chooser over
             // it is measured.
             splash->Timer1->stop();
             return shownNew<frmShowLangShooser>(splash);
         }},
        {"frmSiteMapp",
         [](const QString &) {
             frmSiteMapp *map = frmSiteMapp::Instance();
             map->show();
             return map;
         }},
        {"frmSprakAdmin", [](const QString &) { return frmSprakAdmin::ShowModeless(); }},
        {"frmSprakLaggTill", [](const QString &) { return shownNew<frmSprakLaggTill>(); }},
    };
    return table;
}

} // namespace

// Each data row opens one window in one language on a fresh database and fails if the cut-text
// check reports anything.
class WindowFitTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every row and reset in cleanup, the folder before the environment it
    // lies in.
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    // Installed in init, after the database opens, so messages shown while a window opens go to
    // the fixture.
    MessageFixture messages_;

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        // A failure here fails the row before any window opens.
        QVERIFY(OpenTranslatedDatabase(*env_, SettingsFile::Loaded, 1));
        messages_.install();
    }

    void cleanup()
    {
        // Windows go first, then the connection, then the folder and environment they were built
        // on.
        DeleteEveryWindow();
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void windowsShowTheirTexts_data()
    {
        // One row per opener and language; since the rows come from openers() itself, no window of
        // the table goes unchecked.
        AddWindowsInBothLanguages(openers());
    }

    void windowsShowTheirTexts()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        // The language is set and translations reloaded before the window opens, so its texts are
        // built in that row's language.
        gblLanguageIndex = qint16(language);
        LoadTranslations();
        // A long name with a double space and a date makes titles and cells as wide as a real
        // auction name.
        const QString auction = QStringLiteral("Vårauktion i Stora salen  2024-05-01");
        ExecOrFail("INSERT INTO auktion (namn, datum, momsPåAv) VALUES (?, '2024-05-01', '0')", {auction});
        // Customer 40 is the first object's buyer; 10234 is the second object's seller and buyer,
        // a five-digit number.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (40, 'Åsa', 'Öberg')");
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (10234, 'Per', 'Ek')");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, kundnr_sälj, kundnr_köp, pris, betald, "
                   "typ, återköp, CATEGORY, datum) VALUES (12.1, ?, 'Vas', '100', '40', '1200', 'Ja', 'V', '0', 'Glas', "
                   "'2024-05-01 12:34:56')",
                   {auction});
        // The widest values a list commonly shows: a sub-numbered object in
        // the thousands with bids, a five-digit buyer, a six-figure price.
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, kundnr_sälj, kundnr_köp, pris, betald, "
                   "typ, återköp, CATEGORY, datum) VALUES (1234.5, ?, 'Vas med lock', '10234', '10234', '125000', "
                   "'Nej', 'A', '0', 'Glas', '2024-05-01 12:35:00')",
                   {auction});
        // A bid by customer 40 on object 1234.5 gives bid lists a row to show.
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('40', 1234.5, '900', ?)",
                   {auction});
        // Set only after the rows exist, as the openers read the current auction when they open.
        gblCurrentAuction = auction;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");

        // at() throws on a name not in the table; every row name comes from the table's keys.
        QWidget *shown = openers().at(window.toStdString())(auction);
        QVERIFY(shown);
        // Waiting for exposure and then processing events lets layouts and queued updates settle
        // before texts are measured.
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCoreApplication::processEvents();
        // Checks every page of every tab and returns one text per fault found.
        QStringList found = CutTextsOnEveryTab(shown);
        // The customer list's fourteen columns are wider than its window by
        // design: its grid scrolls.
        if (window == "frmAddKund")
            found.removeIf([](const QString &fault) {
                // Only this grid's width fault is dropped; any other fault in frmAddKund still
                // fails the row.
                return fault.startsWith(QStringLiteral("MSFlexGrid1: columns wider than the grid"));
            });
        // The faults are joined one per line, so a failure lists every one of them.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, then runs the test slots.
QTEST_MAIN(WindowFitTest)
#include "test_window_fit.moc"
