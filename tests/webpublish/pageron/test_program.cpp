// The real pageron executable: its start on a database without auctions,
// without a data source, and the refusal of a second copy.

#include "shared/data/modAccessHandler.h"
#include "tests/support/FileProbes.h"
#include "tests/support/RunningProgram.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"

#include <QProcess>
#include <QTest>

using namespace pageron_test;

namespace {

QString message(QMessageBox::Icon icon, const QString &text)
{
    return QStringLiteral("MSGBOX %1: ").arg(int(icon)) + text;
}

} // namespace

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
        QVERIFY(pageron.process.waitForFinished(20000));
        QCOMPARE(pageron.process.exitCode(), 0);
        const QString trace = pageron.trace();
        QVERIFY2(trace.contains(message(QMessageBox::Information,
                                        QStringLiteral("Det finns för tillfället inga auktioner i databasen. Skapa en "
                                                       "auktion i Klubbix och försök igen."))),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frm1")));
        // The first window's manifest step ran; the settings file is read, never written.
        QVERIFY(QFile::exists(folder_->file(QStringLiteral("pageron.exe.Manifest"))));
        QCOMPARE(QFileInfo(env_->databaseFolder() + QStringLiteral("/auktion.sav")).size(), 0);
    }

    // A new program folder with the delivered database and no data source:
    // Klubbix registers it and brings the database up to date at its first
    // start. pageron says so and ends, and leaves everything as it was: no
    // data source, no settings file, lock, log or manifest beside the
    // database, which keeps its every byte.
    void withoutADataSourceSaysSoAndTouchesNothing()
    {
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), true, QStringList{QStringLiteral("pageron")});
        const QMap<QString, QByteArray> before = FolderState(folder_->path());
        QVERIFY(before.contains(QStringLiteral("KlubbaV2.mdb")));
        RunningProgram pageron(*env_, *folder_, QStringLiteral("pageron"));
        QVERIFY(pageron.process.waitForFinished(20000));
        QCOMPARE(pageron.process.exitCode(), 1);
        QVERIFY2(pageron.trace().contains(message(
                     QMessageBox::Critical,
                     QStringLiteral("Databasen är inte upplagd för det här programmet. Det gör Klubbix: starta "
                                    "Klubbix och sedan det här programmet igen. Programmet kommer därför att "
                                    "avslutas.\n\nDatakällan KlubbaV2 är inte registrerad.\n"))),
                 qPrintable(pageron.trace()));
        QCOMPARE(pageron.shownMessages().size(), 1);
        QVERIFY(!pageron.trace().contains(QStringLiteral("WINDOW")));
        QCOMPARE(FolderState(folder_->path()), before);
        // No data source registered (unixODBC's reading of the data sources
        // leaves an empty file where there was none).
        QCOMPARE(QFileInfo(env_->home() + QStringLiteral("/.odbc.ini")).size(), 0);
    }

    void aSecondCopyIsRefusedAndTheFirstGoesOn()
    {
        prepare({QStringLiteral("Vårauktion")});
        RunningProgram first(*env_, *folder_, QStringLiteral("pageron"));
        QVERIFY2(first.waitForTrace(QStringLiteral("WINDOW frm1")), qPrintable(first.trace()));

        RunningProgram second(*env_, *folder_, QStringLiteral("pageron"));
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 1);
        const QString trace = second.trace();
        QVERIFY2(trace.contains(message(QMessageBox::Critical,
                                        QStringLiteral("Du kör redan en instans av detta program. Det är inte "
                                                       "tillåtet att köra fler då krockar i databasen inte tas "
                                                       "omhand."))),
                 qPrintable(trace));
        QVERIFY(!trace.contains(QStringLiteral("WINDOW frm1")));
        QCOMPARE(first.process.state(), QProcess::Running);
    }
};

QTEST_MAIN(ProgramTest)
#include "test_program.moc"
