// Display's start-up, on the real executable in a program folder of the
// test's own: the missing data source, a second copy, a missing language
// file, an empty database, the language the main program stored, and
// Display beside a running Klubbix.

#include "tests/display/DisplayTestSupport.h"

#include "platform/data/OdbcDsn.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"

#include <QtTest>

namespace {

// Critical message expected when no data source is registered. The run must end with exit code 1
// before any window opens.
const QString kNoDatabase = QStringLiteral(
    "Hittar inte Klubbix-databas. Installera Klubbix och prova igen. Programmet kommer nu att avslutas.");
// Critical message a second copy of display shows. That copy exits with code 0 while the first
// keeps running. runsBesideARunningKlubbix checks that Klubbix alone does not trigger it.
const QString kSecondCopy = QStringLiteral("Du kör redan en instans av detta program. Det är inte tillåtet att "
                                           "köra fler då krockar i databasen inte tas omhand.");
// The Swedish no-auction text. It is expected both for language index 0 (not chosen yet) and for
// 1.
const QString kNoAuctions = QStringLiteral(
    "Det finns för tillfället inga auktioner i databasen. Skapa en auktion i Klubbix och försök igen.");

// Builds a settings record that sets only the language index and the poll interval, which is given
// as the text "4000". All other fields keep their default values.
SettingsRecord WithLanguage(qint16 index)
{
    SettingsRecord record;
    record.LanguageIndex = index;
    record.DisplayPollInterval = "4000";
    return record;
}

} // namespace

class DisplayStartupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;

    // The data source of the program folder's database, with one auction in
    // it unless `withAuction` is false, and a settings file.
    void prepare(bool withAuction = true, qint16 language = 1)
    {
        // The folder holds both executables. A data source named kDataSourceName is registered for
        // its path, the database is opened through that name, and the connection is closed before
        // any program is started. The settings file is written last, into the same folder.
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), true, QStringList{QStringLiteral("display"), QStringLiteral("Klubbix")});
        QVERIFY(RegisterDataSource(kDataSourceName, folder_->path()));
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        if (withAuction)
            InsertAuction(QStringLiteral("Vårauktion"), QStringLiteral("2024-04-01"));
        CloseDatabaseConnection();
        WriteSettingsFile(folder_->path(), WithLanguage(language));
    }

private Q_SLOTS:
    // Each test gets a fresh environment. Each test builds its own program folder through
    // prepare() or directly.
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // The folder goes before the environment, since it was created under env_->root().
        folder_.reset();
        env_.reset();
    }

    // The data source is never registered here. Display must stop with exit code 1 and leave no
    // WINDOW line in the trace, not even the splash. It must also leave no data source attribute
    // and no auktion.sav behind.
    void noDataSourceEndsBeforeTheSplash()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), true, QStringList{QStringLiteral("display"), QStringLiteral("Klubbix")});
        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY(display.process.waitForFinished(20000));
        QCOMPARE(display.process.exitCode(), 1);
        QVERIFY2(TraceHasLine(display, MessageLine(QMessageBox::Critical, kNoDatabase)), qPrintable(display.trace()));
        QVERIFY(!display.trace().contains(QStringLiteral("WINDOW")));
        // Display registers no data source of its own.
        QCOMPARE(ReadDataSourceAttribute(QString::fromLatin1(kDataSourceName), QStringLiteral("Database")),
                 QString());
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("auktion.sav"))));
    }

    void startsAndOpensTheControlWindow()
    {
        prepare();
        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(display.trace()));
        const QString trace = display.trace();
        // The splash window must be traced before the control window.
        QVERIFY(trace.indexOf(QStringLiteral("WINDOW frmSplash")) < trace.indexOf(QStringLiteral("WINDOW frmStart")));
        QVERIFY2(!trace.contains(QStringLiteral("MSGBOX")), qPrintable(trace));
        QVERIFY(QFile::exists(folder_->file(QStringLiteral("display.exe.Manifest"))));
        // Display's record is 97 fields long: a file of 99 stays 99 long.
        QCOMPARE(QFileInfo(folder_->file(QStringLiteral("auktion.sav"))).size(), kSettingsRecordLength);
    }

    void aSecondCopyIsRefusedAndTheFirstGoesOn()
    {
        prepare();
        RunningProgram first(*env_, *folder_, QStringLiteral("display"));
        QVERIFY2(first.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(first.trace()));
        // Snapshot of the settings file while the first copy runs. An unreadable file gives an
        // empty array, and the final comparison then fails.
        const QByteArray settings = [&] {
            QFile file(folder_->file(QStringLiteral("auktion.sav")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        RunningProgram second(*env_, *folder_, QStringLiteral("display"));
        QVERIFY(second.process.waitForFinished(20000));
        // Being refused as a second copy counts as a normal end (code 0), unlike the start-up
        // errors that end with 1.
        QCOMPARE(second.process.exitCode(), 0);
        QVERIFY2(TraceHasLine(second, MessageLine(QMessageBox::Critical, kSecondCopy)), qPrintable(second.trace()));
        QVERIFY(!second.trace().contains(QStringLiteral("WINDOW frmStart")));
        QCOMPARE(first.process.state(), QProcess::Running);
        QFile file(folder_->file(QStringLiteral("auktion.sav")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refused copy must not rewrite the settings file: the bytes match the snapshot
        // exactly.
        QCOMPARE(file.readAll(), settings);
    }

    void missingLanguageFileEndsTheStart()
    {
        prepare();
        QVERIFY(QFile::remove(folder_->file(QStringLiteral("lang.sav"))));
        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY(display.process.waitForFinished(20000));
        QCOMPARE(display.process.exitCode(), 1);
        const QString trace = display.trace();
        // The message for a missing language file is traced with icon value 0 and the full path of
        // lang.sav as its text.
        QVERIFY2(trace.contains(QStringLiteral("MSGBOX 0: ") + folder_->file(QStringLiteral("lang.sav"))),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frmStart")));
    }

    // The no-auction message in the language the main program stored; no
    // language chosen yet counts as Swedish.
    void noAuctionsEndsTheProgramInTheStoredLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("not chosen yet") << 0 << kNoAuctions;
        QTest::newRow("Swedish") << 1 << kNoAuctions;
        QTest::newRow("English") << 2
                                 << QStringLiteral("There are no auctions in the database at the moment. Create an "
                                                   "auction in Klubbix and try again.");
    }
    void noAuctionsEndsTheProgramInTheStoredLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        // No auction is inserted, so display must stop with an Information message in the stored
        // language, exit code 1 and no control window.
        prepare(false, qint16(language));
        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY(display.process.waitForFinished(20000));
        QCOMPARE(display.process.exitCode(), 1);
        QVERIFY2(TraceHasLine(display, MessageLine(QMessageBox::Information, message)), qPrintable(display.trace()));
        QVERIFY(!display.trace().contains(QStringLiteral("WINDOW frmStart")));
    }

    void runsBesideARunningKlubbix()
    {
        prepare();
        // Klubbix is started first from the same folder and must reach its own control window.
        // Display is started only after that.
        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY2(klubbix.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(klubbix.trace()));
        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY2(display.waitForTrace(QStringLiteral("WINDOW frmStart")), qPrintable(display.trace()));
        // A running Klubbix must not count as a second copy of display. Display reaches its
        // control window, the second-copy text never appears, and Klubbix keeps running.
        QVERIFY(!display.trace().contains(kSecondCopy));
        QCOMPARE(klubbix.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(DisplayStartupTest)
#include "test_startup.moc"
