// The main window's list of auctions on each engine: auctions of one date
// come in the order they were created, and saving one of them (the settings
// window writes its row) leaves it where it was when the list is rebuilt.

#include "klubbix/main/frmStart.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/AuctionStore.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// Reads column 1 from row 1 onward, because row 0 is the header. A grid holding only its header
// gives an empty list.
QStringList listedAuctions(const FlexGrid *grid)
{
    QStringList names;
    for (int r = 1; r < grid->rows(); ++r)
        names << grid->textMatrix(r, 1);
    return names;
}

// Starts at index 1, so the combo box's first entry is not compared with the auction names.
QStringList searchChoices(const QComboBox *box)
{
    QStringList names;
    for (int i = 1; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

} // namespace

// The engine is given at construction; QTEST_MAIN_ON_EACH_ENGINE runs the whole class once for
// each engine.
class AuctionListTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    MessageFixture messages_;

public:
    explicit AuctionListTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh environment and program folder. cleanup closes the connection
        // first and then releases the folder before the environment.
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
    }

    void cleanup()
    {
        // The message hook is removed before the connection closes, so messages from the teardown
        // are not recorded by the fixture.
        SetMessageHook({});
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void savingAnAuctionKeepsItsPlaceAmongThoseOfItsDate()
    {
        OPEN_UPGRADED_ON(*env_, engine_);
        // The settings file of the upgraded database: no upgrade at the start.
        const QString version = gblSettings.SchemaVersion;
        // LoadSettings overwrites gblSettings, SchemaVersion included. The upgraded database's
        // version is therefore kept aside, put back, and saved into the settings file.
        QVERIFY(LoadSettings());
        gblSettings.SchemaVersion = version;
        QVERIFY(SaveSettings());
        // Three auctions share 2026-03-01 and are created as A, B, then C, with Höst created
        // between B and C. The list is expected to read Höst, Vår A, Vår B, Vår C: the later date
        // first, then creation order within a date.
        for (const auto &[name, date] : {std::pair{"Vår A", "2026-03-01"}, std::pair{"Vår B", "2026-03-01"},
                                         std::pair{"Höst", "2026-09-01"}, std::pair{"Vår C", "2026-03-01"}}) {
            const DbResult<bool> created = AuctionStore::InsertAuction(
                gblConnection(),
                {QString::fromUtf8(name), QString::fromLatin1(date), QStringLiteral("0"), QStringLiteral("20"),
                 QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("0")});
            QVERIFY2(created.ok() && *created, qPrintable(created.errorText()));
        }
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        messages_.install();
        QPointer<frmStart> main = new frmStart();
        main->Form_Load();
        const QStringList created{"Höst", "Vår A", "Vår B", "Vår C"};
        QCOMPARE(listedAuctions(main->MSFlexGrid1), created);

        // Published and finished, then the fees again: each save rewrites
        // the row.
        for (const char *flag : {"1", "0"}) {
            const QString on = QString::fromLatin1(flag);
            // The stored row is read again before each save. It is passed as both of
            // UpdateSettings' row arguments.
            const DbResult<std::optional<AuctionSettingsRow>> stored =
                AuctionStore::ReadSettings(gblConnection(), QStringLiteral("Vår B"));
            QVERIFY2(stored.ok() && stored->has_value(), qPrintable(stored.errorText()));
            const DbResult<AuctionStore::SettingsSave> saved = AuctionStore::UpdateSettings(
                gblConnection(), QStringLiteral("Vår B"), **stored, **stored,
                {on, on, QString(), QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("10")});
            // The save has to succeed and must report that the row was written.
            QVERIFY2(saved.ok() && saved->outcome == RowEditOutcome::Written, qPrintable(saved.errorText()));
            // After each save the list is rebuilt. The grid and the search choices must both still
            // show the creation order.
            main->LaddaGamlaAuktioner();
            QCOMPARE(listedAuctions(main->MSFlexGrid1), created);
            QCOMPARE(searchChoices(main->cboSearch), created);
        }
        // The grid's current row is expected to stay on the first auction after both rebuilds.
        QCOMPARE(main->MSFlexGrid1->row(), 1);
        QVERIFY2(messages_.shown.isEmpty(), qPrintable(messages_.texts().join(u'/')));
        delete main;
    }
};

QTEST_MAIN_ON_EACH_ENGINE(AuctionListTest)
#include "test_auction_list_pg.moc"
