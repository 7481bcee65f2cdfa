// Start-up of the main program: the real executable's first start, its
// refusal of a second copy and its end when the database cannot be reached;
// the end of a program while a document it showed is still open; the splash
// window, the first-start language chooser and the manifest driven in the
// test process.

#include "klubbix/main/frmSplash.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/settings/frmShowLangShooser.h"
#include "platform/data/OdbcDsn.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/ShownNames.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace klubbix;

namespace {

// The words every program that reaches the database through the data source shows first when the
// database cannot be opened. Several tests compare the trace or the shown message against this
// text, so it must match the program's own text character for character.
const QString kDatabaseFailure = QStringLiteral(
    "Det gick inte ansluta till databasen efter ODBC-kopplig skapats. Programmet kommer därför att avslutas.");

// Builds a settings record with only the language index set; every other field keeps
// SettingsRecord's defaults. In these tests' rows, index 1 is Svenska and 2 is English. Writing
// such a record beforehand keeps the start from stopping at the language chooser.
SettingsRecord WithLanguage(qint16 index)
{
    SettingsRecord record;
    record.LanguageIndex = index;
    return record;
}

} // namespace

// The slots under "The real program" start an executable through RunningProgram and judge it by
// the trace it writes. The other slots drive frmSplash, the chooser and the manifest functions
// inside the test process, so the globals that init resets matter to them.
class StartupTest : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and destroyed in cleanup, after the database connection is closed, so each
    // test starts from empty folders.
    std::unique_ptr<TestEnvironment> env_;
    // Each test makes this folder itself, because the tests differ in whether it holds a database
    // and which programs it carries. Cleanup resets it before env_, since the folder lives under
    // env_->root().
    std::unique_ptr<TestProgramFolder> folder_;
    // Gathers the message boxes shown inside the test process. Each test checks their texts and
    // icons.
    MessageFixture messages_;
    // Records the codes handed to the program-end handler instead of ending the test process. A
    // test can then check that the program would have ended, and with which status; for example, a
    // QList<int>{0} means one ordinary end.
    QList<int> programEnds_;

private Q_SLOTS:
    // Runs before every test slot.
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        // The fixture is cleared before it is installed, so no message from an earlier test is
        // counted.
        messages_.clear();
        programEnds_.clear();
        messages_.install();
        // Without this handler, ending the program from the splash or the chooser would end the
        // whole test run.
        SetProgramEndHandler([this](int code) { programEnds_ << code; });
        // frmSplash and Translate read these globals. Resetting them keeps a language loaded by
        // one test from leaking into the next;
        // anUnreadableSettingsFileIsReportedAndTheStartGoesOn, for example, expects translation
        // still off.
        gblTranslationOn = false;
        gblLanguageIndex = 1;
        gblTranslationTable.clear();
    }

    void cleanup()
    {
        // The top-level windows are gathered into QPointers first. Deleting one window can delete
        // others it owns, and their QPointers then turn null, which qDeleteAll deletes harmlessly.
        // Windows with a parent are left to that parent.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!window->parentWidget())
                windows << window;
        qDeleteAll(windows);
        // The connection that a splash or a test opened is closed before env_ removes the folders
        // under it.
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    // --- The real program ------------------------------------------------------

    void firstStartRegistersTheDataSourceAndAsksForTheLanguage()
    {
        // The default folder holds the delivered database but no settings file, which makes this a
        // first start.
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        // With no settings file, the program asks for the language before anything else. Neither a
        // message box nor the main window may come first.
        QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmShowLangShooser")), qPrintable(klubbix.trace()));
        QVERIFY2(!klubbix.trace().contains(QStringLiteral("MSGBOX")), qPrintable(klubbix.trace()));
        QVERIFY(!klubbix.trace().contains(QStringLiteral("WINDOW frmStart")));
        QCOMPARE(klubbix.shownMessages(), QStringList());
        QVERIFY(klubbix.shownWindows().contains(QStringLiteral("frmShowLangShooser")));
        QVERIFY(!klubbix.shownWindows().contains(QStringLiteral("frmStart")));
        // The data source registered on first start names the database in the program folder.
        QCOMPARE(ReadDataSourceAttribute(QString::fromLatin1(kDataSourceName), QStringLiteral("Database")),
                 folder_->database());
        // The settings file is created beside the database it belongs to.
        QVERIFY(QFile::exists(folder_->file(QStringLiteral("auktion.sav"))));
        // The chooser waits for the user: the program stays.
        QTest::qWait(1500);
        // After 1.5 seconds the process still runs and no main window appeared, so the chooser
        // holds the start instead of timing out.
        QCOMPARE(klubbix.process.state(), QProcess::Running);
        QVERIFY(!klubbix.trace().contains(QStringLiteral("WINDOW frmStart")));
    }

    void aDatabaseThatCannotBeOpenedEndsTheProgram()
    {
        // With false, the folder holds no database file and no data source is registered, so the
        // start cannot open any database.
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY(klubbix.process.waitForFinished(20000));
        // Status 1 marks the failed start, unlike the 0 of an ordinary end.
        QCOMPARE(klubbix.process.exitCode(), 1);
        const QString trace = klubbix.trace();
        QVERIFY2(trace.contains(QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + kDatabaseFailure),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW")));
        // No settings file exists, so the failure comes before any settings are written.
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("auktion.sav"))));
    }

    // A database server that refuses the connection: every program says so
    // in Swedish, its own words first, then the data source and the server's
    // reason, and ends (KlubbixFTP keeps its window open, as for any failure
    // of its load).
    void everyProgramSaysTheServerDidNotAnswer_data()
    {
        // Each row gives a program name, the arguments it is started with, and its own words that
        // open the failure message.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        QTest::newRow("Klubbix") << "Klubbix" << QStringList() << kDatabaseFailure;
        QTest::newRow("Customer") << "Customer" << QStringList{"1", "Vår"} << kDatabaseFailure;
        QTest::newRow("pageron") << "pageron" << QStringList() << kDatabaseFailure;
        // display and KlubbixFTP use words of their own in place of kDatabaseFailure.
        QTest::newRow("display") << "display" << QStringList()
                                 << "Hittar inte Klubbix-databas. Installera Klubbix och prova igen. Programmet "
                                    "kommer nu att avslutas.";
        QTest::newRow("KlubbixFTP") << "KlubbixFTP" << QStringList()
                                    << "Det gick inte att öppna datakällan KlubbaV2 eller dess databas.";
    }

    void everyProgramSaysTheServerDidNotAnswer()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false, QStringList{program});
        QVERIFY(env_->UseUnreachableServer());
        RunningProgram started(*env_, *folder_, program, arguments);
        // Bounded only against a hang: the refusal comes at once.
        QElapsedTimer clock;
        clock.start();
        // Waits until the trace holds the "\nBUTTONS " line that follows a message box's text,
        // until the program ends, or until 60 seconds pass. Each round waits up to 100 ms for more
        // output.
        while (!started.trace().contains(QStringLiteral("\nBUTTONS ")) && clock.elapsed() < 60000 &&
               started.process.state() != QProcess::NotRunning)
            started.process.waitForReadyRead(100);
        const QString trace = started.trace();
        // The expected text is the program's words, a blank line, the data source with its
        // database and server, and then the reason line. The system's own text follows the colon.
        const QString shown = QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + words +
            QStringLiteral("\n\nKlubbaV2 (databasen KlubbaV2 på servern 127.0.0.1)\nServern svarar inte eller har "
                           "ingen sådan databas: ");
        QVERIFY2(trace.contains(shown), qPrintable(trace));
        // The system's reason, in the user's language as the program passes it on.
        QVERIFY2(trace.contains(QString::fromLocal8Bit(std::strerror(ECONNREFUSED))), qPrintable(trace));
        // Qt's own note that the connection failed adds nothing, in English.
        QVERIFY2(!trace.contains(QStringLiteral("QODBC")) && !trace.contains(QStringLiteral("Unable to connect")),
                 qPrintable(trace));
        // KlubbixFTP keeps its window open after the failure, so it neither finishes nor lacks a
        // WINDOW line.
        if (program != QLatin1String("KlubbixFTP")) {
            QVERIFY(started.process.state() == QProcess::NotRunning || started.process.waitForFinished(20000));
            QVERIFY(!started.trace().contains(QStringLiteral("WINDOW")));
        }
        // No settings file appears in the database folder, so the start stopped before saving
        // settings.
        QVERIFY(!QFile::exists(env_->databaseFolder() + QStringLiteral("/auktion.sav")));
    }

    // A registered data source names the database the workstations share.
    // When its file cannot be opened the program says which file and why and
    // ends; it never registers the data source anew for the database in its
    // own folder, which would let it work on another database unnoticed.
    void anExistingDataSourceIsNeverRedirected_data()
    {
        // kind picks how the registered database file is spoiled. reason is the explanation
        // expected after the file's path.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // For "missing", no branch below writes the file, so the data source names a file that
        // does not exist.
        QTest::newRow("file missing") << "missing" << "mappen eller filen finns inte";
        QTest::newRow("random bytes") << "random"
                                      << "Filen är ingen auktionsdatabas: den är ingen SQLite-databas.";
        // A file that is not ours is refused, and nothing is written into it.
        QTest::newRow("empty file") << "empty" << "Filen är ingen auktionsdatabas: den är tom.";
        QTest::newRow("another program's database")
            << "foreign" << "Filen är ingen auktionsdatabas: den har ingen av de tabeller som en auktionsdatabas har";
    }

    void anExistingDataSourceIsNeverRedirected()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The program folder holds a database of its own, as after every
        // installation.
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        // The settings file goes beside the shared database, so the start is not held by the
        // language chooser.
        WriteSettingsFile(env_->databaseFolder(), WithLanguage(1));
        // The data source names the database folder, not the program folder. A redirection would
        // therefore show as a changed Database attribute and a changed .odbc.ini.
        QVERIFY(RegisterDataSource(QString::fromLatin1(kDataSourceName), env_->databaseFolder()));
        if (kind == QLatin1String("random")) {
            // The file gets 64 KiB of bytes that are the same on every run. Worked example: i=0
            // gives 13, and i=1 gives 7932 % 251 = 151; every value is below 251.
            QFile file(env_->databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray noise(64 * 1024, '\0');
            for (qsizetype i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919 + 13) % 251);
            file.write(noise);
        } else if (kind == QLatin1String("empty")) {
            // Opening write-only creates the file with zero bytes.
            QFile file(env_->databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("foreign")) {
            // A real SQLite database holding one unrelated table, made with the sqlite3
            // command-line tool, which must be on PATH.
            QProcess sqlite;
            sqlite.start(QStringLiteral("sqlite3"), {env_->databaseFile(), QStringLiteral("CREATE TABLE notes (text TEXT);")});
            QVERIFY(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0);
        }
        // This snapshot stays empty when the file cannot be opened. Later it proves the program
        // wrote nothing into the file.
        QByteArray before;
        if (QFile file(env_->databaseFile()); file.open(QIODevice::ReadOnly))
            before = file.readAll();
        // Takes a snapshot of the ODBC registrations in the test home. It must come back byte for
        // byte equal after the program runs.
        QFile ini(env_->home() + QStringLiteral("/.odbc.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray registered = ini.readAll();
        ini.close();

        {
            // This run is scoped, so the first program is gone before the second start below.
            RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
            QVERIFY(klubbix.process.waitForFinished(20000));
            QCOMPARE(klubbix.process.exitCode(), 1);
            const QString trace = klubbix.trace();
            const QString shown = QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + kDatabaseFailure;
            QVERIFY2(trace.contains(shown), qPrintable(trace));
            // The message names the file the data source points at, and then the reason the row
            // expects.
            QVERIFY2(trace.contains(env_->databaseFile()), qPrintable(trace));
            QVERIFY2(trace.contains(reason), qPrintable(trace));
            QVERIFY(!trace.contains(QStringLiteral("WINDOW")));
        }
        // The comparison runs only when the file can be opened; for "missing" it must still be
        // absent.
        if (QFile file(env_->databaseFile()); file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), before);
        // No -wal file appears beside the file. SQLite would create one had the program opened it
        // as a database in write-ahead-log mode.
        QVERIFY(!QFile::exists(env_->databaseFile() + QStringLiteral("-wal")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), registered);
        ini.close();
        // The program folder gets no settings file: the start never moved over to its own
        // database.
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("auktion.sav"))));

        // Once the shared file is back, the program works on it.
        QFile::remove(env_->databaseFile());
        // The shared database comes back as a copy of the delivered one. setPermissions makes it
        // writable, whatever permissions the copy carried.
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env_->databaseFile()));
        QFile(env_->databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
        // "MSGBOX 3" is a QMessageBox::Critical box, and none may be shown on the restored file.
        QVERIFY2(!klubbix.trace().contains(QStringLiteral("MSGBOX 3")), qPrintable(klubbix.trace()));
        // The data source still names the shared file, not the program folder's database.
        QCOMPARE(ReadDataSourceAttribute(QString::fromLatin1(kDataSourceName), QStringLiteral("Database")),
                 env_->databaseFile());
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("auktion.sav"))));
    }

    // The start-up's upgrade that fails says its one reason in the user's
    // language. On a database the programs cannot work on as it is (older
    // than them) it also says that the program ends, and ends it (status 1)
    // without a main window or a second message from the auction list; on
    // one they can work on the start goes on after it.
    void aFailedUpgradeIsSaidOnce_data()
    {
        // language is the stored index, current tells whether the database is already upgraded,
        // and said lists the parts of the one message in order.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("Svenska, a database older than the programs")
            << 1 << false
            << QStringList{"Databasen kunde inte uppdateras.", "Tabellen objekt har en egen kolumn som heter RowId",
                           "Programmet kan inte arbeta med databasen som den är och avslutas därför."};
        QTest::newRow("English, a database older than the programs")
            << 2 << false
            << QStringList{"The database could not be updated.", "The table objekt has a column of its own named RowId",
                           "The program cannot work with the database as it is and will therefore close."};
        QTest::newRow("Svenska, a database the programs work on")
            << 1 << true
            << QStringList{"Databasen kunde inte uppdateras.", "Tabellen objekt har en egen kolumn som heter RowId"};
    }

    void aFailedUpgradeIsSaidOnce()
    {
        QFETCH(int, language);
        QFETCH(bool, current);
        QFETCH(QStringList, said);
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        // An upgraded database counts as one the programs can work on. The fresh database is the
        // delivered one, older than the programs.
        QVERIFY(current ? env_->openUpgradedDatabase() : env_->openFreshDatabase());
        // Rebuilds the column list of objekt. A current database keeps every column the schema
        // lists; an older one keeps only the delivered columns. Each column is written as a quoted
        // name and its type.
        QStringList columns;
        for (const Schema::Column &c : Schema::FindTable(Schema::kObjekt)->columns)
            if (current || c.origin == Schema::Origin::Delivered)
                columns << QStringLiteral("\"%1\" %2").arg(QString::fromUtf8(c.name), QString::fromLatin1(c.type));
        // objekt is recreated with an extra column named RowId, which the upgrade refuses, as the
        // expected text says.
        ExecSqliteOrFail(QStringLiteral("DROP TABLE objekt"));
        ExecSqliteOrFail(QStringLiteral("CREATE TABLE objekt (%1, \"RowId\" TEXT)").arg(columns.join(u',')));
        // Gives the start an auction to list. A second message from the auction list would then
        // show up in the count below.
        ExecOrFail(QStringLiteral("INSERT INTO auktion (datum, namn) VALUES ('2024-05-01', 'Vårauktion')"));
        CloseDatabaseConnection();
        // The settings file carries the row's language, so the message must come in that language.
        WriteSettingsFile(env_->databaseFolder(), WithLanguage(qint16(language)));

        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        if (current) {
            QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
            // The wait after the main window appears gives any later message time to reach the
            // trace before it is counted.
            QTest::qWait(500);
        } else {
            QVERIFY(klubbix.process.waitForFinished(20000));
            QCOMPARE(klubbix.process.exitCode(), 1);
            QVERIFY2(!klubbix.trace().contains(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
        }
        const QString trace = klubbix.trace();
        // One message box only: the upgrade's reason and the notice of the end share that box.
        QCOMPARE(klubbix.shownMessages().size(), 1);
        QVERIFY2(trace.contains(QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + said[0]),
                 qPrintable(trace));
        for (const QString &words : said)
            QVERIFY2(trace.contains(words), qPrintable(trace));
        if (current)
            QVERIFY2(!trace.contains(QStringLiteral("avslutas")), qPrintable(trace));
    }

    void aSecondCopyIsRefusedAndTheFirstGoesOn()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        // Settings with a language go beside the program folder's database, so the first copy goes
        // straight to its main window.
        WriteSettingsFile(folder_->path(), WithLanguage(1));
        RunningProgram first(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY2(first.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(first.trace()));
        // The main window's creation wrote the manifest beside the program.
        QVERIFY(QFile::exists(folder_->file(QStringLiteral("Klubbix.exe.Manifest"))));

        RunningProgram second(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY(second.process.waitForFinished(20000));
        // The refused copy ends with status 0 after an Information box, not as a failure.
        QCOMPARE(second.process.exitCode(), 0);
        const QString trace = second.trace();
        QVERIFY2(trace.contains(QStringLiteral("MSGBOX %1: Klubbix körs redan!").arg(int(QMessageBox::Information))),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frmStart")));
        // The first copy keeps running after the second is refused.
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // A document shown with the desktop's program: the desktop's opener
    // (xdg-open) may run for as long as that program shows it. The program
    // that showed it ends meanwhile, as at the end of a day: it neither
    // aborts nor waits for the opener, which it leaves running.
    void endingWhileAShownDocumentsOpenerRuns_data()
    {
        // Each row gives the program, its arguments, the window whose appearance ends the start,
        // the controls clicked in order to show a document, and the control that ends the program.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("show");
        QTest::addColumn<QString>("end");
        QTest::newRow("Klubbix: the dictionary shown, Avsluta")
            << "Klubbix" << QStringList() << "frmStart" << QStringList{"mnuSpråk", "frmSpråkAdmin/Command7"}
            << "mnuStäng";
        QTest::newRow("Customer: the customer card shown, Stäng")
            << "Customer" << QStringList{"1"} << "frmRedigeraKund" << QStringList{"Picture4"} << "cmdStäng";
    }

    void endingWhileAShownDocumentsOpenerRuns()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, window);
        QFETCH(QStringList, show);
        QFETCH(QString, end);
        QVERIFY(env_->openUpgradedDatabase());
        InsertCustomer(1);
        CloseDatabaseConnection();
        WriteSettingsFile(env_->databaseFolder(), WithLanguage(1));
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false, QStringList{program});
        // An opener whose program keeps the document open: it runs on.
        const QString bin = env_->root() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        const QByteArray pidFile = QFile::encodeName(env_->root() + QStringLiteral("/opener.pid"));
        QVERIFY(WriteScript(bin + QStringLiteral("/xdg-open"),
                            "#!/bin/sh\necho $$ > '" + pidFile + ".part'\nmv '" + pidFile + ".part' '" + pidFile +
                                "'\nexec sleep 600\n"));
        // The program is started with bin first on PATH, and the test's own PATH is restored right
        // after the start.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        RunningProgram running(*env_, *folder_, program, arguments);
        qputenv("PATH", path);
        QVERIFY2(running.waitForTrace(QStringLiteral("WINDOW ") + window), qPrintable(running.trace()));
        // Each control is clicked in order through the program's drive channel; a failed click
        // fails the test with the trace.
        for (const QString &control : std::as_const(show))
            QVERIFY2(running.drive({QStringLiteral("click"), control}), qPrintable(running.trace()));
        // Returns 0 while the pid file is missing or unreadable, which lets QTRY_VERIFY keep
        // polling until the opener has written its pid.
        const auto openerPid = [&pidFile] {
            QFile file(QFile::decodeName(pidFile));
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
        };
        QTRY_VERIFY(openerPid() > 0);
        const pid_t opener = pid_t(openerPid());
        // Signal 0 only checks that the opener process exists.
        QCOMPARE(::kill(opener, 0), 0);

        // The trace length before the end click. Only text written after it is checked for
        // messages.
        const qsizetype shown = running.trace().size();
        running.drive({QStringLiteral("click"), end});
        // The program may already have ended by the time this line runs.
        QVERIFY(running.process.state() == QProcess::NotRunning || running.process.waitForFinished(kHangLimitMs));
        const QString trace = running.trace();
        QCOMPARE(running.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(running.process.exitCode() == 0, qPrintable(trace));
        // Nothing said at the end (such as that no program took the file).
        QVERIFY2(!trace.mid(shown).contains(QStringLiteral("MSGBOX")), qPrintable(trace));
        // Left to the desktop, the document still open.
        QCOMPARE(::kill(opener, 0), 0);
        ::kill(opener, SIGKILL);
    }

    // The standard buttons speak the chosen language from the start; without
    // our catalogue of Qt's texts they stay English and the start goes on.
    void questionButtonsSpeakTheChosenLanguage_data()
    {
        // Each row gives the language index, whether the Qt text catalogue stays in the folder,
        // and the expected button texts joined by '|'.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("Svenska") << 1 << true << "Ja|Nej";
        QTest::newRow("English") << 2 << true << "Yes|No";
        QTest::newRow("Svenska, catalogue missing") << 1 << false << "Yes|No";
    }

    void questionButtonsSpeakTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, catalogue);
        QFETCH(QString, buttons);
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        if (!catalogue)
            QVERIFY(QFile::remove(folder_->file(QStringLiteral("klubbix_qt_sv.qm"))));
        WriteSettingsFile(folder_->path(), WithLanguage(qint16(language)));
        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        // The first question's buttons are traced, and the program must still be running
        // afterwards, so a missing catalogue does not stop the start.
        QVERIFY2(klubbix.waitForTrace(QStringLiteral("QUESTION BUTTONS ") + buttons), qPrintable(klubbix.trace()));
        QCOMPARE(klubbix.process.state(), QProcess::Running);
    }

    // --- The splash window in the test process -------------------------------

    void splashRegistersTheDataSourceAndShowsTheChooserFirst()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // The splash is never deleted here; cleanup deletes it with the other parentless windows.
        // With false, the tick goes on to the main window, as tickOpensTheMainWindowOnce shows.
        auto *splash = new frmSplash(false);
        // With no settings file, Form_Load opens the database and turns translation on. It shows
        // the chooser instead of the splash, and Timer1 stays stopped until a choice is made.
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        QVERIFY(messages_.shown.isEmpty());
        QVERIFY(IsDatabaseOpen());
        QCOMPARE(GetDatabaseFilePath(), folder_->database());
        QVERIFY(gblTranslationOn);
        QVERIFY(splash->languageChooser());
        QVERIFY(splash->languageChooser()->isVisible());
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer1->isActive());
    }

    void splashWithAChosenLanguageShowsTheVersionAndTranslates()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // The language file's first line names the program. The next line lists the language names
        // separated by "#*#", and each later line gives a text and its translations in that order.
        folder_->writeLanguageFile({QStringLiteral("Klubbix"), QStringLiteral("Svenska#*#English"),
                                    QStringLiteral("Klubbix körs redan!#*#Klubbix is already running!")});
        // Index 2 picks the second column, English, so Translate returns that column's text.
        WriteSettingsFile(folder_->path(), WithLanguage(2));
        auto *splash = new frmSplash(false);
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        QVERIFY(messages_.shown.isEmpty());
        QCOMPARE(splash->lblVersion->text(), QStringLiteral("Version 4.1.27"));
        QVERIFY(splash->isVisible());
        QVERIFY(splash->Timer1->isActive());
        QVERIFY(!splash->languageChooser());
        QCOMPARE(gblLanguageIndex, qint16(2));
        QCOMPARE(Translate(QStringLiteral("Klubbix körs redan!")), QStringLiteral("Klubbix is already running!"));
    }

    void splashEndsWhenNeitherDataSourceNorFileOpens()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        folder_->use();
        auto *splash = new frmSplash(false);
        // Neither the data source nor the folder's database file opens, so Form_Load asks for the
        // end and shows exactly one critical message.
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::EndProgram);
        QCOMPARE(messages_.shown.size(), 1);
        // The Part's text, then the file the data source names and why it
        // cannot be opened.
        QCOMPARE(messages_.shown[0].text,
                 kDatabaseFailure + "\n\n" + folder_->database() + "\nmappen eller filen finns inte");
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Critical);
        // Timer1 stays stopped, so no main window follows the failure.
        QVERIFY(!splash->Timer1->isActive());
        delete splash;
    }

    void anUnreadableSettingsFileIsReportedAndTheStartGoesOn()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // A folder where the settings file should be cannot be read as one.
        QDir().mkpath(folder_->file(QStringLiteral("auktion.sav")));
        auto *splash = new frmSplash(false);
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        QCOMPARE(messages_.shown.size(), 1);
        // The problem is shown without an icon. The start goes on with Timer1 running and
        // translation still off.
        QCOMPARE(messages_.shown[0].icon, QMessageBox::NoIcon);
        QVERIFY(!messages_.shown[0].text.isEmpty());
        QVERIFY(splash->Timer1->isActive());
        QVERIFY(!gblTranslationOn);
    }

    void tickRefusesASecondCopy()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        WriteSettingsFile(folder_->path(), WithLanguage(1));
        // A QPointer lets the test see the splash delete itself after the tick.
        QPointer<frmSplash> splash = new frmSplash(true);
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        // Waits for Timer1's tick, which finds another copy when the splash was made with true.
        QTRY_VERIFY(!messages_.shown.isEmpty());
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("Klubbix körs redan!"));
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Information);
        // The refusal asks for an ordinary end with status 0 and opens no main window.
        QCOMPARE(programEnds_, QList<int>{0});
        QVERIFY(!frmStart::instance());
        QTRY_VERIFY(!splash);
    }

    void tickOpensTheMainWindowOnce()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        WriteSettingsFile(folder_->path(), WithLanguage(1));
        QPointer<frmSplash> splash = new frmSplash(false);
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        QVERIFY(!frmStart::instance());
        // Waits for the tick to create the main window.
        QTRY_VERIFY(frmStart::instance() != nullptr);
        QPointer<frmStart> main = frmStart::instance();
        QVERIFY(main->isVisible());
        QTRY_VERIFY(!splash);
        // The 1.2-second wait gives any further tick time to run. The same instance must remain,
        // with exactly one visible frmStart.
        QTest::qWait(1200);
        QCOMPARE(frmStart::instance(), main.data());
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return w->isVisible() && qobject_cast<frmStart *>(w); }),
                 1);
        QVERIFY(programEnds_.isEmpty());
    }

    // --- The language chooser -------------------------------------------------

    void chooserListsTheLanguagesAndStoresTheChoice()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // Five languages; the Kunder line gives one translation per language, in the same order.
        folder_->writeLanguageFile({QStringLiteral("Klubbix"),
                                    QStringLiteral("Svenska#*#English#*#Deutsch#*#Suomi#*#Älvdalska"),
                                    QStringLiteral("Kunder#*#Customers#*#Kunden#*#Asiakkaat#*#Kunder")});
        QPointer<frmSplash> splash = new frmSplash(false);
        splash->Form_Load();
        QPointer<frmShowLangShooser> chooser = splash->languageChooser();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Choose language"));
        QStringList names;
        for (int i = 0; i < chooser->Combo1->count(); ++i)
            names << chooser->Combo1->itemText(i);
        QCOMPARE(names, QStringList({"Svenska", "English", "Deutsch", "Suomi", "Älvdalska"}));
        // The ring of Å and the dots of Ä and Ö are seen in its list.
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        // MarksCutIn reports list items whose accent marks are clipped. The chooser must be
        // exposed first, since the check needs a drawn window.
        const QStringList cut = MarksCutIn(chooser->Combo1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

        // The combo index is zero-based and the stored index one-based. Picking 2 stores 3, which
        // is Deutsch, so Kunder becomes Kunden.
        chooser->Combo1->setCurrentIndex(2);
        chooser->Command1->click();
        QVERIFY(messages_.shown.isEmpty());
        QCOMPARE(gblLanguageIndex, qint16(3));
        QCOMPARE(ReadSettingsFile(folder_->path()).LanguageIndex, qint16(3));
        QCOMPARE(Translate(QStringLiteral("Kunder")), QStringLiteral("Kunden"));
        QVERIFY(splash->isVisible());
        QVERIFY(splash->Timer1->isActive());
        // After a choice, the chooser deletes itself and the splash starts its timer.
        QTRY_VERIFY(!chooser);
        QVERIFY(programEnds_.isEmpty());
    }

    void chooserWithoutAChoiceSaysSoAndStays()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        QPointer<frmSplash> splash = new frmSplash(false);
        splash->Form_Load();
        frmShowLangShooser *chooser = splash->languageChooser();
        // Three refusals: two clicks with nothing chosen, then one with typed text that matches no
        // item exactly.
        chooser->Command1->click();
        chooser->Command1->click();
        // A name typed but not chosen from the list is no choice either.
        chooser->Combo1->setCurrentIndex(1);
        chooser->Combo1->lineEdit()->setText(QStringLiteral("Engl"));
        chooser->Command1->click();
        QCOMPARE(messages_.shown.size(), 3);
        for (const ShownMessage &shown : messages_.shown) {
            QCOMPARE(shown.text, QStringLiteral("Choose a language!"));
            QCOMPARE(shown.icon, QMessageBox::Information);
        }
        // Index 0 in the settings file means no language was stored.
        QCOMPARE(ReadSettingsFile(folder_->path()).LanguageIndex, qint16(0));
        QVERIFY(chooser->isVisible());
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer1->isActive());
    }

    void closingTheChooserWithoutAChoiceEndsTheProgram()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        QPointer<frmSplash> splash = new frmSplash(false);
        splash->Form_Load();
        // Closing the chooser without a choice ends the program with status 0, and the splash then
        // deletes itself.
        splash->languageChooser()->close();
        QCOMPARE(programEnds_, QList<int>{0});
        QTRY_VERIFY(!splash);
        QCOMPARE(ReadSettingsFile(folder_->path()).LanguageIndex, qint16(0));
    }

    void chooserWithoutALanguageFileListsNothing()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // Without lang.sav the chooser lists nothing, so any click is refused.
        QFile::remove(folder_->file(QStringLiteral("lang.sav")));
        QPointer<frmSplash> splash = new frmSplash(false);
        QCOMPARE(splash->Form_Load(), frmSplash::LoadResult::Started);
        frmShowLangShooser *chooser = splash->languageChooser();
        QCOMPARE(chooser->Combo1->count(), 0);
        chooser->Command1->click();
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, QStringLiteral("Choose a language!"));
    }

    // --- The manifest -----------------------------------------------------------

    void manifestIsWrittenLineForLine()
    {
        // The manifest is written under the test root, not into a program folder.
        const QString path = env_->root() + QStringLiteral("/Program.exe.Manifest");
        QVERIFY(WriteManifestFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected bytes use CRLF line ends, and the comparison is byte for byte.
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
            "<assemblyIdentity\r\n"
            "version=\"1.0.0.0\"\r\n"
            "processorArchitecture=\"X86\"\r\n"
            "name=\"Company Name.Application Name.Application Title\"\r\n"
            "type=\"win32\"\r\n"
            "/>\r\n"
            "<description>You Application Name Here</description>\r\n"
            "<dependency>\r\n"
            "<dependentAssembly>\r\n"
            "<assemblyIdentity\r\n"
            "type=\"win32\"\r\n"
            "name=\"Microsoft.Windows.Common-Controls\"\r\n"
            "version=\"6.0.0.0\"\r\n"
            "processorArchitecture=\"X86\"\r\n"
            "publicKeyToken=\"6595b64144ccf1df\"\r\n"
            "language=\"*\"\r\n"
            "/>\r\n"
            "</dependentAssembly>\r\n"
            "</dependency>\r\n"
            "</assembly>\r\n";
        QCOMPARE(file.readAll(), expected);
    }

    void manifestPathFollowsTheProgramFileName()
    {
        // ManifestPath appends ".exe.Manifest" to the program name inside the folder.
        QCOMPARE(ManifestPath(QStringLiteral("/opt/klubbix"), QStringLiteral("Klubbix")),
                 QStringLiteral("/opt/klubbix/Klubbix.exe.Manifest"));
        // A folder given with its separator (the root) gets no second one.
        QCOMPARE(ManifestPath(QStringLiteral("/"), QStringLiteral("Klubbix")), QStringLiteral("/Klubbix.exe.Manifest"));
        // The test program's own name, as a renamed program file would have.
        QCOMPARE(ProgramFileName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    void anExistingManifestIsLeftAloneAndAFailureDoesNotStopTheStart()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root());
        folder_->use();
        // The path is built from the test program's own file name, as EnsureManifestFile would
        // build it.
        const QString path = ManifestPath(folder_->path(), ProgramFileName());
        { QFile empty(path); QVERIFY(empty.open(QIODevice::WriteOnly)); }
        // An existing file is kept even when it is empty: its size stays 0.
        EnsureManifestFile();
        QCOMPARE(QFileInfo(path).size(), 0);

        QFile::remove(path);
        // Once the file is gone, EnsureManifestFile writes it anew.
        EnsureManifestFile();
        QVERIFY(QFileInfo(path).size() > 0);

        // A program folder that cannot take the file: nothing happens.
        SetProgramFolder(env_->root() + QStringLiteral("/no/such/folder"));
        // A folder that does not exist: EnsureManifestFile shows no message, and WriteManifestFile
        // reports false.
        EnsureManifestFile();
        QVERIFY(!WriteManifestFile(env_->root() + QStringLiteral("/no/such/folder/x.exe.Manifest")));
        QVERIFY(messages_.shown.isEmpty());
    }
};

// Builds the test program's main function, which runs the StartupTest slots.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
