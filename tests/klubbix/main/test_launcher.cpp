// The main window's tool bar launcher: which program each menu item starts
// and with which arguments, the mail-out to Mailvik, the message when a
// program is missing, and the dispatch through translated menu texts.

#include "klubbix/main/frmStart.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using namespace klubbix;

namespace {

// The program names the launcher can start; openMainWindow writes a recording stub for each of
// them, and the tests then require that only the expected one left a record.
const QStringList kPrograms{"display", "kassabok", "pageron", "Kontolist", "KlubbixFTP", "Customer", "Mailvik"};

// The Swedish message text, used as the source side of a language-file row so that a test running
// in English can compare the translated text shown when a program fails to start.
const QString kCannotStart = QStringLiteral(
    "Programmet kund inte startas. Kontrollera att programmet är installerat i Klubbix katalogen och försök igen.");

} // namespace

// Each test slot starts from init's fresh environment and gives it up in cleanup, so no record
// file, database or window carries over from one test to the next.
class LauncherTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    // A QPointer, so cleanup's delete sees null rather than a dangling pointer once the window has
    // been destroyed.
    QPointer<frmStart> main_;
    // Collects the message boxes shown after install(); tests read its shown list for each box's
    // text and icon.
    MessageFixture messages_;

    // Each stub records its start in its own file under the environment root, e.g. "display"
    // records to <root>/started-display.txt.
    QString record(const QString &program) const { return env_->root() + "/started-" + program + ".txt"; }

    // The arguments a stub was started with; empty when it has not run.
    QStringList startedWith(const QString &program) const
    {
        QFile file(record(program));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The comparisons expect one argument per line, each ended by a newline, so splitting
        // leaves an empty last piece that removeLast drops: "101\n" gives ["101", ""] and then
        // ["101"], and an empty record gives [""] and then the empty list that rows without
        // arguments expect.
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }
    // The record's presence alone means the stub ran, even when it holds no lines.
    bool started(const QString &program) const { return QFile::exists(record(program)); }

    // The main window in English, every program of the launcher a stub.
    void openMainWindow(const QStringList &entries)
    {
        // The first row is "Klubbix" and the second names the languages, so language index 2
        // selects the English side of every "Swedish#*#English" entry appended after them.
        QStringList lang{QStringLiteral("Klubbix"), QStringLiteral("Svenska#*#English")};
        lang += entries;
        folder_->writeLanguageFile(lang);
        for (const QString &program : kPrograms)
            folder_->writeStub(program, record(program));
        QVERIFY(env_->openFreshDatabase());
        QVERIFY(LoadSettings());
        // The index is set both in the stored settings and in the global LoadTranslations reads;
        // translations load before the window is built so its menus get the English texts.
        gblSettings.LanguageIndex = 2;
        // The surrounding spaces let the mail-out test show that Mailvik's -from and -smtpserver
        // arguments arrive trimmed.
        gblSettings.SenderAddress = QStringLiteral("  info@auktionshuset.se ");
        gblSettings.SmtpServer = QStringLiteral(" smtp.auktionshuset.se  ");
        QVERIFY(SaveSettings());
        gblTranslationOn = true;
        gblLanguageIndex = 2;
        LoadTranslations();
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        // Cleared after loading so each test sees only the messages its own actions cause.
        messages_.clear();
    }

    QAction *item(const QString &text) const
    {
        // The lookup is by the item's current, translated text; the warning names the text that
        // was not found, since the caller only sees a null pointer.
        QAction *found = main_->ToolbarMenuItem(text);
        if (!found)
            qWarning("no menu item %s", qPrintable(text));
        return found;
    }

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        messages_.clear();
        messages_.install();
        // During these tests an end of the program only calls this empty handler.
        SetProgramEndHandler([](int) {});
    }

    void cleanup()
    {
        // The window is deleted before the database connection is closed and the folders are
        // removed; deleting a nulled QPointer does nothing.
        delete main_;
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void eachMenuItemStartsItsProgramInEveryLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Each row maps an English menu text to the stub expected to run and the arguments it
        // should record; only the customer items pass one, the next free customer number.
        QTest::newRow("display") << "Show screens..." << "display" << QStringList();
        QTest::newRow("kassabok") << "Accounts..." << "kassabok" << QStringList();
        QTest::newRow("pageron") << "Web page..." << "pageron" << QStringList();
        QTest::newRow("Kontolist") << "Users of the database..." << "Kontolist" << QStringList();
        QTest::newRow("KlubbixFTP") << "Upload..." << "KlubbixFTP" << QStringList();
        QTest::newRow("activities") << "Customer activities..." << "Customer" << QStringList{"101"};
        QTest::newRow("new customer") << "New customer..." << "Customer" << QStringList{"101"};
    }

    void eachMenuItemStartsItsProgramInEveryLanguage()
    {
        QFETCH(QString, text);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        openMainWindow({"Display...#*#Show screens...", "Redovisning...#*#Accounts...", "Pageron...#*#Web page...",
                        "Databas användare...#*#Users of the database...", "FTP...#*#Upload...",
                        "Kundaktiviteter...#*#Customer activities...", "Ny kund...#*#New customer..."});
        // The next free number follows the highest, also with gaps below.
        ExecOrFail(QStringLiteral("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)"), {7, "Berg"});
        // With customers 7 and 100 and gaps at 1–6 and 8–99, the next free number is 100 + 1 =
        // 101, not the lowest unused one.
        ExecOrFail(QStringLiteral("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)"), {100, "Lind"});

        QAction *entry = item(text);
        QVERIFY(entry);
        entry->trigger();
        // Starting is asynchronous, so the record is polled until it appears and then until its
        // contents match.
        QTRY_VERIFY(started(program));
        QTRY_COMPARE(startedWith(program), arguments);
        // A pause in which a wrongly started second program would leave its record before the
        // check that only `program` ran.
        QTest::qWait(200);
        for (const QString &other : kPrograms)
            QCOMPARE(started(other), other == program);
        QVERIFY(messages_.shown.isEmpty());
    }

    void mailOutWritesTheListAndStartsMailvik()
    {
        openMainWindow({"Mailvik...#*#Mail-out..."});
        // The only customer, so the exported list must hold exactly this row; its company name is
        // empty.
        ExecOrFail(QStringLiteral("INSERT INTO kund (kundnr, efternamn, förnamn, företagsnamn, epost, SEND_EMAIL) "
                                  "VALUES (1, 'Berg', 'Eva', '', 'eva@berg.se', '1')"));
        // A list older than a day goes at the next mail-out; a newer one stays.
        const QString stale = folder_->file(QStringLiteral("customerexport-20000101-000000000-1.skv"));
        const QString recent = folder_->file(QStringLiteral("customerexport-20000101-000000000-2.skv"));
        // Both old lists are created empty; only the stale one is backdated two days, past the
        // one-day limit.
        for (const QString &old : {stale, recent}) {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (old == stale)
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }

        item(QStringLiteral("Mail-out..."))->trigger();
        QTRY_VERIFY(started(QStringLiteral("Mailvik")));
        QTRY_COMPARE(startedWith(QStringLiteral("Mailvik")).size(), 4);
        const QStringList arguments = startedWith(QStringLiteral("Mailvik"));
        // The list file is a new customerexport file in the program folder; its full name is taken
        // from the argument because the test cannot know it in advance.
        QVERIFY(arguments[2].startsWith("-tolist=" + folder_->file(QStringLiteral("customerexport-"))));
        const QString list = arguments[2].mid(QStringLiteral("-tolist=").size());
        // Argument order: language name, trimmed sender, list path, trimmed SMTP server.
        QCOMPARE(arguments, QStringList({"-language=English", "-from=info@auktionshuset.se", "-tolist=" + list,
                                         "-smtpserver=smtp.auktionshuset.se"}));
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Surname, first name, company and e-mail separated by semicolons, so the empty company
        // gives two adjacent semicolons; the line ends in CRLF.
        QCOMPARE(file.readAll(), QByteArray("Berg;Eva;;eva@berg.se\r\n"));
        QVERIFY(!QFile::exists(stale));
        QVERIFY(QFile::exists(recent));
        QVERIFY(messages_.shown.isEmpty());
    }

    void aMissingProgramIsReportedAndTheWindowGoesOn()
    {
        openMainWindow({"Display...#*#Show screens...",
                        kCannotStart + "#*#The program could not be started."});
        // Without its stub, starting "display" fails.
        QFile::remove(folder_->file(QStringLiteral("display")));
        item(QStringLiteral("Show screens..."))->trigger();
        // Checked at once, without polling: the failure is reported while trigger() runs.
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("The program could not be started."));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Critical);
        QVERIFY(main_->isVisible());

        // A program that is there but cannot run is reported the same way.
        QFile::setPermissions(folder_->file(QStringLiteral("pageron")), QFile::ReadOwner | QFile::WriteOwner);
        // No language row translates "Pageron...", so in English its item keeps the Swedish text,
        // and dispatching by that text reaches it.
        main_->Toolbar1_ButtonMenuClick(QStringLiteral("Pageron..."));
        QCOMPARE(messages_.shown.size(), 2);
        QCOMPARE(messages_.shown[1].icon, QMessageBox::Critical);
    }

    void twoItemsWithTheSameTranslationRunTheEarlierRow()
    {
        openMainWindow({"Display...#*#Start...", "Redovisning...#*#Start..."});
        // The "Redovisning..." item, whatever it reads now.
        QAction *accounts = main_->ToolbarButton(1)->menu()->actions().at(0);
        QCOMPARE(accounts->text(), QStringLiteral("Start..."));
        // Dispatch goes by the item's translated text, and "Start..." matches the earlier
        // "Display..." row first, so display starts instead of kassabok.
        accounts->trigger();
        QTRY_VERIFY(started(QStringLiteral("display")));
        QTest::qWait(200);
        QVERIFY(!started(QStringLiteral("kassabok")));
    }

    void menusHoldTheirItemsAndUnknownTextsDoNothing()
    {
        // With no translation rows, every menu keeps its Swedish texts.
        openMainWindow({});
        QStringList modules;
        for (QAction *entry : main_->ToolbarButton(1)->menu()->actions())
            modules << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        QCOMPARE(modules, QStringList({"Redovisning...", "Pageron...", "Display...", "Mailvik...", "Mailvik (land)...",
                                       "FTP...", "Databas användare...", "-", "Om Klubbix..."}));
        QStringList customers;
        for (QAction *entry : main_->ToolbarButton(3)->menu()->actions())
            customers << entry->text();
        QCOMPARE(customers, QStringList({"Snabbsökning...", "Kundaktiviteter...", "Redundant kunddata...", "Ny kund..."}));
        QStringList captions;
        for (int index = 1; index <= 10; ++index)
            captions << (main_->ToolbarButton(index) ? main_->ToolbarButton(index)->text() : QStringLiteral("|"));
        QCOMPARE(captions, QStringList({"Moduler", "|", "Kunder", "|", "Kategorier", "|", "Öppna", "Ta bort", "|",
                                        "Uppdatera"}));

        // An unknown text, an empty text and a click on the "Moduler" button itself must start
        // nothing and show no message.
        main_->Toolbar1_ButtonMenuClick(QStringLiteral("Finns inte..."));
        main_->Toolbar1_ButtonMenuClick(QString());
        main_->Toolbar1_ButtonClick(1);
        // Time for any wrong start to leave its record.
        QTest::qWait(300);
        for (const QString &program : kPrograms)
            QVERIFY(!started(program));
        QVERIFY(messages_.shown.isEmpty());
    }
};

QTEST_MAIN(LauncherTest)
#include "test_launcher.moc"
