// The real pageron executable: its start on a database without auctions and
// the refusal of a second copy (a database Klubbix has not set up:
// tests/shared/ui/test_companion_start_pg.cpp).

#include "shared/data/modAccessHandler.h"
#include "tests/support/RunningProgram.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"

#include <QProcess>
#include <QTest>

using namespace pageron_test;

namespace {

// Builds the trace line expected for a message box: the icon as a number, then the text.
// Information gives "MSGBOX 1: ...".
QString message(QMessageBox::Icon icon, const QString &text)
{
    return QStringLiteral("MSGBOX %1: ").arg(int(icon)) + text;
}

} // namespace

// init() makes a new environment for each test. prepare() adds the program folder and the database
// with the given auctions, and closes the connection before the program process starts.
class ProgramTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;

    // The database as Klubbix leaves it, with the auctions given.
    void prepare(const QStringList &auctions)
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false, QStringList{QStringLiteral("pageron")});
        QVERIFY(env_->openUpgradedDatabase());
        for (const QString &auction : auctions)
            AddAuction(auction, QStringLiteral("2024-05-01"));
        // Closed so the started program is the only one with the database open.
        CloseDatabaseConnection();
    }

private Q_SLOTS:
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        CloseDatabaseConnection();
        folder_.reset();
        env_.reset();
    }

    void noAuctionsEndsTheProgramAfterItsMessage()
    {
        prepare({});
        RunningProgram pageron(*env_, *folder_, QStringLiteral("pageron"));
        // Up to 20 s for the program to show its message and end by itself.
        QVERIFY(pageron.process.waitForFinished(20000));
        QCOMPARE(pageron.process.exitCode(), 0);
        const QString trace = pageron.trace();
        QVERIFY2(trace.contains(message(QMessageBox::Information,
                                        QStringLiteral("Det finns för tillfället inga auktioner i databasen. Skapa en "
                                                       "auktion i Klubbix och försök igen."))),
                 qPrintable(trace));
        // The main window is never opened when there are no auctions.
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frm1")));
        // The first window's manifest step ran; the settings file is read, never written.
        QVERIFY(QFile::exists(folder_->file(QStringLiteral("pageron.exe.Manifest"))));
        QCOMPARE(QFileInfo(env_->databaseFolder() + QStringLiteral("/auktion.sav")).size(), 0);
    }

    void aSecondCopyIsRefusedAndTheFirstGoesOn()
    {
        prepare({QStringLiteral("Vårauktion")});
        RunningProgram first(*env_, *folder_, QStringLiteral("pageron"));
        // The first copy must reach its main window before the second starts, so the second finds
        // a copy already running.
        QVERIFY2(first.waitForTrace(QStringLiteral("WINDOW frm1")), qPrintable(first.trace()));

        RunningProgram second(*env_, *folder_, QStringLiteral("pageron"));
        QVERIFY(second.process.waitForFinished(20000));
        // The refused copy ends with code 1, unlike the normal end with 0 above.
        QCOMPARE(second.process.exitCode(), 1);
        const QString trace = second.trace();
        QVERIFY2(trace.contains(message(QMessageBox::Critical,
                                        QStringLiteral("Du kör redan en instans av detta program. Det är inte "
                                                       "tillåtet att köra fler då krockar i databasen inte tas "
                                                       "omhand."))),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frm1")));
        // The refusal leaves the first copy running.
        QCOMPARE(first.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(ProgramTest)
#include "test_program.moc"
