// Customer and pageron, the real executables, on a database Klubbix has not
// set up for this release: with no data source (a new program folder with
// the delivered file), or on a database older than this release (the
// delivered file, or one upgraded by an earlier release that lacks a column,
// on both engines). Each says so in the user's language, names what is
// missing and ends, and changes nothing: no data source is registered, the
// database file keeps its every byte and gets nothing beside it (no settings
// file, lock, log, index or manifest), the server database keeps its
// columns.

#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "tests/support/BothEngines.h"
#include "tests/support/FileProbes.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// What the programs say, in Swedish and in English, before the file and the
// reason.
const QString kNotSetUp[] = {
    QStringLiteral("Databasen är inte upplagd för det här programmet. Det gör Klubbix: starta Klubbix och sedan "
                   "det här programmet igen. Programmet kommer därför att avslutas."),
    QStringLiteral("The database has not been set up for this program. Klubbix does that: start Klubbix, then "
                   "this program again. The program will therefore close."),
};
const QString kOlder[] = {
    QStringLiteral("Databasen är äldre än den här versionen av programmen (%1): den saknar %2."),
    QStringLiteral("The database is older than this version of the programs (%1): it lacks %2."),
};
// The first upgrade-made columns the delivered file lacks, in the schema's
// order, and how many more.
const QString kDeliveredLacks[] = {
    QStringLiteral("objekt.BESKRIVNING_EXTRA, objekt.SKICK, objekt.REDOVISAD, objekt.BETALD_DATUM, "
                   "objekt.REDOVISAD_DATUM och 19 till"),
    QStringLiteral("objekt.BESKRIVNING_EXTRA, objekt.SKICK, objekt.REDOVISAD, objekt.BETALD_DATUM, "
                   "objekt.REDOVISAD_DATUM and 19 more"),
};

enum class Database { NoDataSource, DeliveredFile, FileWithoutLand, ServerWithoutLand };

} // namespace

Q_DECLARE_METATYPE(Database)

class CompanionStartTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

    // The columns of the server database's customer table.
    QString serverCustomerColumns() const
    {
        return env_->queryServer(QStringLiteral(
            "SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns WHERE "
            "table_schema = current_schema() AND table_name = 'kund'"));
    }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::RunBothEnginesInThisProcess(); }
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        CloseDatabaseConnection();
        env_.reset();
    }

    void aDatabaseNotSetUpIsRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Database>("database");
        // The language stored in the settings file beside the database; -1:
        // no settings file (Swedish).
        QTest::addColumn<int>("language");
        for (const QString &program : {QStringLiteral("Customer"), QStringLiteral("pageron")}) {
            const QStringList arguments = program == QLatin1String("Customer") ? QStringList{"17"} : QStringList();
            const QByteArray name = program.toUtf8();
            QTest::addRow("%s, no data source", name.constData())
                << program << arguments << Database::NoDataSource << -1;
            QTest::addRow("%s, delivered file, no settings file", name.constData())
                << program << arguments << Database::DeliveredFile << -1;
            QTest::addRow("%s, delivered file, English", name.constData())
                << program << arguments << Database::DeliveredFile << 2;
            QTest::addRow("%s, file without kund.LAND, no language chosen", name.constData())
                << program << arguments << Database::FileWithoutLand << 0;
            QTest::addRow("%s, server without kund.LAND, English", name.constData())
                << program << arguments << Database::ServerWithoutLand << 2;
        }
    }
    void aDatabaseNotSetUpIsRefusedAndLeftAsItWas()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(Database, database);
        QFETCH(int, language);
        const bool server = database == Database::ServerWithoutLand;
        const bool english = language == 2;
        // The program folder holds the delivered database where there is no
        // data source yet, as after an installation.
        const TestProgramFolder folder(env_->root(), database == Database::NoDataSource, {program});
        QString why;
        switch (database) {
        case Database::NoDataSource:
            why = QStringLiteral("Datakällan KlubbaV2 är inte registrerad.");
            break;
        case Database::DeliveredFile:
            QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), env_->databaseFile()));
            QFile(env_->databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY(RegisterDataSource(QString::fromLatin1(kDataSourceName), env_->databaseFolder()));
            why = env_->databaseFile() + u'\n' + kOlder[english].arg(ProgramVersionText(), kDeliveredLacks[english]);
            break;
        case Database::FileWithoutLand:
        case Database::ServerWithoutLand:
            // Upgraded by a release that did not have the column yet.
            OPEN_UPGRADED_ON(*env_, server ? SqlEngine::Server : SqlEngine::Sqlite);
            CloseDatabaseConnection();
            if (server) {
                QCOMPARE(env_->runOnServerDatabase(QStringLiteral("ALTER TABLE kund DROP COLUMN land")), QString());
                why = (english ? QStringLiteral("KlubbaV2 (database %1 on the server %2)")
                               : QStringLiteral("KlubbaV2 (databasen %1 på servern %2)"))
                          .arg(env_->serverDatabase(), TestEnvironment::testServerSocket());
            } else {
                QCOMPARE(SqliteProgram(env_->databaseFile(), QStringLiteral("ALTER TABLE kund DROP COLUMN LAND")),
                         QString());
                why = env_->databaseFile();
            }
            why += u'\n' + kOlder[english].arg(ProgramVersionText(), QStringLiteral("kund.LAND"));
            break;
        }
        if (language >= 0) {
            SettingsRecord settings;
            settings.LanguageIndex = qint16(language);
            WriteSettingsFile(env_->databaseFolder(), settings);
        }
        const QString shown = QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + kNotSetUp[english] +
            QStringLiteral("\n\n") + why + u'\n';

        const QMap<QString, QByteArray> databaseFolder = FolderState(env_->databaseFolder());
        const QMap<QString, QByteArray> programFolder = FolderState(folder.path());
        const QMap<QString, QByteArray> home = FolderState(env_->home());
        const QString columns = server ? serverCustomerColumns() : QString();
        QVERIFY(!columns.contains(QStringLiteral("land")));

        RunningProgram started(*env_, folder, program, arguments);
        QVERIFY(started.process.waitForFinished(kHangLimitMs));
        const QString trace = started.trace();
        QVERIFY2(trace.contains(shown), qPrintable(trace));
        QVERIFY2(!trace.contains(QStringLiteral("WINDOW")), qPrintable(trace));
        QCOMPARE(started.shownMessages().size(), 1);

        QCOMPARE(FolderState(env_->databaseFolder()), databaseFolder);
        QCOMPARE(FolderState(folder.path()), programFolder);
        if (database == Database::NoDataSource) {
            QVERIFY(programFolder.contains(QStringLiteral("KlubbaV2.mdb")));
            // No data source registered (unixODBC's reading of the data
            // sources leaves an empty file where there was none).
            QCOMPARE(QFileInfo(env_->home() + QStringLiteral("/.odbc.ini")).size(), 0);
        } else {
            QCOMPARE(FolderState(env_->home()), home);
        }
        if (server)
            QCOMPARE(serverCustomerColumns(), columns);
    }
};

QTEST_MAIN(CompanionStartTest)
#include "test_companion_start_pg.moc"
