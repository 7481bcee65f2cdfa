// Start-up of the Customer program: the splitting of its command line, the
// start-up steps driven in the test process, and the real executable started
// as the main program starts it (on a database Klubbix has not set up:
// tests/shared/ui/test_companion_start_pg.cpp).

#include "customer/CommandLine.h"
#include "tests/customer/CustomerWindowFixture.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestProgramFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using customer::frmRedigeraKund;

namespace {

// The real Customer in a program folder of the test's own (no database in
// it: Customer reaches the test's database through its data source).
TestProgramFolder CustomerFolder(const QString &root) { return TestProgramFolder(root, false, {"Customer"}); }

} // namespace

// Each slot runs on the one fixture f, set up afresh by init and torn down by cleanup, so no
// database rows, settings or window carry over from one test to the next; f.open drives the
// start-up, and f.messages and f.programEnds collect what it shows and how it ends.
class StartupTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;

private Q_SLOTS:
    // QVERIFY inside init fails the current test before its body runs when the fixture cannot be
    // set up.
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    // --- The command line ----------------------------------------------------------

    void splitsTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("words");
        // The split list always begins with an empty word at index 0, so the customer number lands
        // at index 1; even an empty line gives that one empty word.
        QTest::newRow("empty") << "" << 10 << QStringList{""};
        QTest::newRow("blanks and tabs only") << " \t  \t" << 10 << QStringList{""};
        QTest::newRow("number alone") << "17" << 10 << QStringList{"", "17"};
        QTest::newRow("number and auction") << "17 Vår auktion" << 10 << QStringList{"", "17", "Vår", "auktion"};
        QTest::newRow("runs of blanks and tabs, blanks at the ends")
            << "  17\t\tVår   auktion \t" << 10 << QStringList{"", "17", "Vår", "auktion"};
        // The maximum counts the words after the leading empty one: eleven words with a maximum of
        // 10 keep "1" through "i", so "j" is dropped and the list holds eleven entries.
        QTest::newRow("eleven words keep ten") << "1 a b c d e f g h i j" << 10
                                               << QStringList{"", "1", "a", "b", "c", "d", "e", "f", "g", "h", "i"};
        QTest::newRow("a smaller maximum") << "1 a b c" << 2 << QStringList{"", "1", "a"};
        // Double quotes get no special handling, so a quoted "17 x" still splits at its blank into
        // two words that keep their quote marks.
        QTest::newRow("no quoting") << "\"17 x\"" << 10 << QStringList{"", "\"17", "x\""};
    }
    void splitsTheLine()
    {
        QFETCH(QString, line);
        QFETCH(int, maximum);
        QFETCH(QStringList, words);
        // The whole list is compared, so the leading empty word is part of what is expected.
        QCOMPARE(customer::GetCommandLineArgs(line, maximum), words);
    }

    // The main program passes the number and the auction name as two
    // arguments: the name arrives whole. Other command lines are split by
    // words, runs of blanks and tabs becoming one blank.
    void readsWhatTheMainProgramSends_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("auction");
        QTest::newRow("no auction open") << QStringList{"17"} << "17" << "";
        QTest::newRow("one word") << QStringList{"17", "Höst"} << "17" << "Höst";
        QTest::newRow("several words") << QStringList{"17", "Vår auktion 2024"} << "17" << "Vår auktion 2024";
        QTest::newRow("two blanks and a tab stay")
            << QStringList{"17", "Vår  auktion\t2024"} << "17" << "Vår  auktion\t2024";
        QTest::newRow("more than nine words") << QStringList{"5", "a b c d e f g h i j k"} << "5"
                                              << "a b c d e f g h i j k";
        // A name made only of blanks counts as no auction at all.
        QTest::newRow("an empty name: none") << QStringList{"5", " "} << "5" << "";
        QTest::newRow("words as arguments of their own")
            << QStringList{"17", "Vår", "auktion"} << "17" << "Vår auktion";
        // A single argument holding both number and name is split by words, so its double blank
        // collapses to one.
        QTest::newRow("one argument holding the line")
            << QStringList{"17 Vår  auktion"} << "17" << "Vår auktion";
        QTest::newRow("first argument no number")
            << QStringList{"17a", "Vår  auktion"} << "17a" << "Vår auktion";
        // Once the name is spread over several arguments it is read as words, and only ten words
        // survive after the leading empty one: "5" plus "a" through "i", so the name keeps nine
        // words and "j" and "k" are lost.
        QTest::newRow("nine words of the name at most, split")
            << QStringList{"5", "a", "b c d e f g h i j k"} << "5" << "a b c d e f g h i";
    }
    void readsWhatTheMainProgramSends()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, number);
        QFETCH(QString, auction);
        // The number and the auction take two separate paths: the number is word 1 of the joined
        // command-line text, while the name comes straight from the argument list.
        const QStringList words = customer::GetCommandLineArgs(customer::CommandLineText(arguments));
        QCOMPARE(words.value(1), number);
        QCOMPARE(customer::AuctionNameFromArguments(arguments), auction);
    }

    // --- Start-up in the test process ----------------------------------------------

    void numberAloneGivesNoAuction()
    {
        AddAuction(QStringLiteral("Höst"));
        AddCustomer(17);
        QCOMPARE(f.open({"17"}), frmRedigeraKund::LoadResult::Show);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.window->tboxFörnamn->text(), QStringLiteral("Anna"));
        QCOMPARE(f.window->auctionName(), QString());
        // With no auction open, the controls that depend on an auction are disabled and the frame
        // title falls back to "...".
        QVERIFY(!f.window->tboxStadning->isEnabled());
        QVERIFY(!f.window->checkKatalog->isEnabled());
        QCOMPARE(f.window->Frame2->title(), QStringLiteral("..."));
        QCOMPARE(f.window->cboAuktion->currentText(), QString());
        // Every auction and an empty entry at the end.
        QCOMPARE(f.window->cboAuktion->count(), 2);
        QCOMPARE(f.window->cboAuktion->itemText(1), QString());
        QVERIFY(gblCurrentAuction.isEmpty());
    }

    void wordsAfterTheNumberNameTheAuction()
    {
        // The fee settings are stored as text, with "22,5" written using a comma; the checks below
        // expect them copied into the globals unchanged, and momsPåAv "1" read as the number 1.
        AddAuction(QStringLiteral("Vår auktion 2024"), {{"momsPåAv", "1"}, {"moms", "12"}, {"slagavgift", "40"},
                                                        {"kopareavgift", "22,5"}});
        AddCustomer(17);
        // The arguments are joined and their blank-and-tab run collapses, giving "Vår auktion
        // 2024", which matches the stored name exactly.
        QCOMPARE(f.open({"17", "Vår", "auktion\t 2024"}), frmRedigeraKund::LoadResult::Show);
        QCOMPARE(f.window->auctionName(), QStringLiteral("Vår auktion 2024"));
        QCOMPARE(f.window->cboAuktion->currentText(), QStringLiteral("Vår auktion 2024"));
        QVERIFY(f.window->tboxStadning->isEnabled());
        QCOMPARE(f.window->Frame2->title(), QStringLiteral("Vår auktion 2024"));
        QCOMPARE(gblCurrentAuction, QStringLiteral("Vår auktion 2024"));
        QCOMPARE(gblVatFree, qint16(1));
        QCOMPARE(gblVatPercent, QStringLiteral("12"));
        QCOMPARE(gblHammerFee, QStringLiteral("40"));
        QCOMPARE(gblBuyerFeePercent, QStringLiteral("22,5"));
    }

    // The main program's form, number and name, finds a stored name with
    // two blanks; a line split into words does not.
    void aStoredNameWithTwoBlanks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("auction");
        QTest::addColumn<bool>("found");
        // Only the number-and-name form keeps the two blanks and so finds the stored auction.
        QTest::newRow("number and name") << QStringList{"17", "Vår  auktion"} << "Vår  auktion" << true;
        // The split-word form gives "Vår auktion", which matches nothing, so gblCurrentAuction
        // stays empty even though the window shows that name.
        QTest::newRow("words") << QStringList{"17", "Vår", "auktion"} << "Vår auktion" << false;
    }
    void aStoredNameWithTwoBlanks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, auction);
        QFETCH(bool, found);
        AddAuction(QStringLiteral("Vår  auktion"));
        AddCustomer(17);
        QCOMPARE(f.open(arguments), frmRedigeraKund::LoadResult::Show);
        QCOMPARE(f.window->auctionName(), auction);
        QVERIFY(f.window->tboxStadning->isEnabled());
        QCOMPARE(gblCurrentAuction, found ? auction : QString());
    }

    void noWordEndsSilently_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // With no words at all, the start ends the program without a window and without a message.
        QTest::newRow("none") << QStringList{};
        QTest::newRow("blanks and tabs") << QStringList{"  ", "\t"};
    }
    void noWordEndsSilently()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(f.open(arguments), frmRedigeraKund::LoadResult::EndProgram);
        QVERIFY(f.messages.isEmpty());
    }

    void aFirstWordThatIsNoNumberOpensAnEmptyWindow_data()
    {
        QTest::addColumn<QString>("first");
        // Each case must be rejected as a customer number: letters, an apostrophe, a statement
        // separator, a sign, and a value that overflows 64 bits.
        QTest::newRow("letters") << "abc";
        QTest::newRow("an apostrophe") << "5'";
        QTest::newRow("a statement") << "5;DELETE";
        QTest::newRow("a sign") << "-5";
        QTest::newRow("beyond 64 bits") << "99999999999999999999";
    }
    void aFirstWordThatIsNoNumberOpensAnEmptyWindow()
    {
        QFETCH(QString, first);
        AddCustomer(5);
        QCOMPARE(f.open(QStringList{first}), frmRedigeraKund::LoadResult::Show);
        // Exactly one message is shown; the window still opens, with the rejected text in the
        // number field and the other fields left empty.
        QCOMPARE(f.messageTexts(), QStringList{"Felaktigt kundnr angivet!"});
        QCOMPARE(f.window->tboxSaljnr->text(), first);
        QCOMPARE(f.window->tboxFörnamn->text(), QString());
    }

    void anUnknownNumberOpensEmptyWithoutAMessage()
    {
        // A well-formed number with no stored customer opens an empty card without any message.
        QCOMPARE(f.open({"4711"}), frmRedigeraKund::LoadResult::Show);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.window->tboxSaljnr->text(), QStringLiteral("4711"));
        QCOMPARE(f.window->tboxFörnamn->text(), QString());
    }

    void listsCountriesAndCategories()
    {
        AddCategory(QStringLiteral("Säljare"));
        AddCategory(QStringLiteral("Köpare"));
        AddCustomer(1, {{"LAND", "Sverige"}});
        AddCustomer(2, {{"LAND", "Sverige"}});
        AddCustomer(3, {{"LAND", "Norge"}});
        // Customer 4 has no country, and the list holds no duplicates, so only Norge and Sverige
        // appear; they are sorted here because their order in the combo box is not checked.
        AddCustomer(4);
        QCOMPARE(f.open({"1"}), frmRedigeraKund::LoadResult::Show);
        QStringList countries;
        for (int i = 0; i < f.window->tboxCountry->count(); ++i)
            countries << f.window->tboxCountry->itemText(i);
        countries.sort();
        QCOMPARE(countries, (QStringList{"Norge", "Sverige"}));
        QCOMPARE(f.window->tboxCountry->currentText(), QStringLiteral("Sverige"));
        // Combo1 holds the two categories added above.
        QCOMPARE(f.window->Combo1->count(), 2);
    }

    void aFailingStartQueryIsShownAndTheStartGoesOn()
    {
        AddCustomer(17);
        // With the auktion table dropped, the queries that read auctions fail while the customer
        // query still works.
        ExecOrFail(QStringLiteral("DROP TABLE auktion"));
        QCOMPARE(f.open({"17", "Höst"}), frmRedigeraKund::LoadResult::Show);
        // The fees and the auction list each report the missing table.
        QCOMPARE(f.messages.size(), 2);
        for (const ShownMessage &m : std::as_const(f.messages))
            QVERIFY2(m.text.contains(QStringLiteral("auktion")), qPrintable(m.text));
        QCOMPARE(f.window->tboxFörnamn->text(), QStringLiteral("Anna"));
        // The auction list then holds only its trailing empty entry.
        QCOMPARE(f.window->cboAuktion->count(), 1);
    }

    void translatesByTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("save");
        // A language index of 0 falls back to Swedish.
        QTest::newRow("none chosen counts as Swedish") << 0 << "Kund" << "Spara";
        QTest::newRow("Swedish") << 1 << "Kund" << "Spara";
        QTest::newRow("English") << 2 << "Customer" << "Save";
    }
    void translatesByTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, save);
        SettingsRecord settings;
        settings.LanguageIndex = qint16(language);
        f.writeSettings(settings);
        AddCustomer(17);
        QCOMPARE(f.open({"17"}), frmRedigeraKund::LoadResult::Show);
        QCOMPARE(f.window->windowTitle(), caption);
        QCOMPARE(f.window->cmdSpara->text(), save);
    }

    void minimumCommissionPaintsItsLabelRed_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("red");
        QTest::newRow("off") << 0 << false;
        // The test writes -1 for "on" and 0 for "off".
        QTest::newRow("on") << -1 << true;
    }
    void minimumCommissionPaintsItsLabelRed()
    {
        QFETCH(int, use);
        QFETCH(bool, red);
        SettingsRecord settings;
        settings.UseMinimumCommission = qint16(use);
        f.writeSettings(settings);
        QCOMPARE(f.open({"1"}), frmRedigeraKund::LoadResult::Show);
        QCOMPARE(f.window->Label5->palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red), red);
    }

    void theSettingsFileIsNeverWritten()
    {
        SettingsRecord settings;
        settings.CompanyName = QStringLiteral("Auktionshuset");
        f.writeSettings(settings);
        const QString path = f.env->databaseFolder() + QStringLiteral("/auktion.sav");
        // The settings file's modification time and size are captured before the start, to be
        // compared once the window is gone.
        const QDateTime before = QFileInfo(path).lastModified();
        AddCustomer(17);
        QCOMPARE(f.open({"17"}), frmRedigeraKund::LoadResult::Show);
        f.window->cmdSpara->click();
        // Destroying the window runs any work done at close before the file is checked a second
        // time.
        f.window.reset();
        QCOMPARE(QFileInfo(path).lastModified(), before);
        // The size must still equal one settings record, kSettingsRecordLength.
        QCOMPARE(QFileInfo(path).size(), qint64(kSettingsRecordLength));
    }

    void closeEndsTheProgram()
    {
        QCOMPARE(f.open({"1"}), frmRedigeraKund::LoadResult::Show);
        f.window->show();
        f.window->cmdStäng->click();
        // Close reports exactly one program end, with exit code 0, and hides the window.
        QCOMPARE(f.programEnds, QList<int>{0});
        QVERIFY(!f.window->isVisible());
    }

    // --- The real executable -------------------------------------------------------

    void realProgramShowsTheCustomerItIsStartedWith()
    {
        AddCustomer(17);
        AddAuction(QStringLiteral("Vår auktion"));
        // The test's own connection is closed before the real program is started, so that program
        // opens the database by itself.
        CloseDatabaseConnection();
        // The folder holds only the Customer executable; the program reaches the database through
        // its data source.
        const TestProgramFolder folder = CustomerFolder(f.env->root());
        RunningProgram program(f.env->home(), folder, QStringLiteral("Customer"), {"17", "Vår auktion"});
        // The start counts as complete once the trace names the customer window; on failure the
        // whole trace is printed.
        QVERIFY2(program.waitForTrace(QStringLiteral("WINDOW frmRedigeraKund")), qPrintable(program.trace()));
        QVERIFY2(!program.trace().contains(QStringLiteral("MSGBOX")), qPrintable(program.trace()));
        // The manifest step of every program.
        QVERIFY(QFile::exists(f.env->root() + QStringLiteral("/prog/Customer.exe.Manifest")));
    }

    void realProgramEndsWithoutAWindowWhenNoWordIsGiven_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("blanks and tabs") << QStringList{" ", "\t\t", "  "};
    }
    void realProgramEndsWithoutAWindowWhenNoWordIsGiven()
    {
        QFETCH(QStringList, arguments);
        // The test's own connection is closed here too, before the real program is started.
        CloseDatabaseConnection();
        const TestProgramFolder folder = CustomerFolder(f.env->root());
        RunningProgram program(f.env->home(), folder, QStringLiteral("Customer"), arguments);
        // The program gets 20 seconds to end by itself, since it opens no window that would need
        // closing.
        QVERIFY(program.process.waitForFinished(20000));
        QCOMPARE(program.process.exitCode(), 0);
        QVERIFY2(!program.trace().contains(QStringLiteral("WINDOW")), qPrintable(program.trace()));
        QVERIFY2(!program.trace().contains(QStringLiteral("MSGBOX")), qPrintable(program.trace()));
    }
};

// QTEST_MAIN creates a full application object, which the windows these tests open need.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
