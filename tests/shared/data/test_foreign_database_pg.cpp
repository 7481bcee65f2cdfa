// Another system's database named by the data source by mistake (an SQLite
// file, or a database on the server holding tables of its own): every
// program and klubbix-move refuses it with its own message before anything
// is written into it. The file keeps its every byte and gets nothing beside
// it (no WAL, no lock file); the server database keeps its tables and rows.

#include "platform/ui/MessageBox.h"
#include "tests/support/FileProbes.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

const QString kDatabaseFailure = QStringLiteral(
    "Det gick inte ansluta till databasen efter ODBC-kopplig skapats. Programmet kommer därför att avslutas.");

QByteArray Checksum(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

} // namespace

class ForeignDatabaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

    // Everything the server database holds that a program could have
    // written: its schemas, its relations (tables, indexes, sequences,
    // views), its functions and the other system's rows.
    QString serverState() const
    {
        QStringList state;
        for (const char *statement :
             {"SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_temp%' "
              "AND nspname NOT LIKE 'pg\\_toast\\_temp%'",
              "SELECT string_agg(n.nspname || '.' || c.relname || ':' || c.relkind::text, ',' ORDER BY n.nspname, c.relname) "
              "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname NOT IN ('pg_catalog', "
              "'information_schema', 'pg_toast') AND n.nspname NOT LIKE 'pg\\_temp%'",
              "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname NOT IN "
              "('pg_catalog', 'information_schema')",
              "SELECT string_agg(id::text || '=' || name, ',' ORDER BY id) FROM customers"})
            state << env_->queryServer(QString::fromUtf8(statement));
        return state.join(u'|');
    }

private Q_SLOTS:
    void init() { env_ = std::make_unique<TestEnvironment>(); }
    void cleanup() { env_.reset(); }

    void everyProgramRefusesIt_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        const QString display = QStringLiteral(
            "Hittar inte Klubbix-databas. Installera Klubbix och prova igen. Programmet kommer nu att avslutas.");
        const QString ftp = QStringLiteral("Det gick inte att öppna datakällan KlubbaV2 eller dess databas.");
        for (const bool server : {false, true}) {
            const char *engine = server ? "server" : "SQLite";
            QTest::addRow("%s: Klubbix", engine) << server << "Klubbix" << QStringList() << kDatabaseFailure;
            QTest::addRow("%s: Customer", engine) << server << "Customer" << QStringList{"1", "Vår"} << kDatabaseFailure;
            QTest::addRow("%s: pageron", engine) << server << "pageron" << QStringList() << kDatabaseFailure;
            QTest::addRow("%s: display", engine) << server << "display" << QStringList() << display;
            QTest::addRow("%s: KlubbixFTP", engine) << server << "KlubbixFTP" << QStringList() << ftp;
            // On the file: the file to move; on the server: the database to
            // write into a new file. The file argument is filled in below.
            QTest::addRow("%s: klubbix-move", engine)
                << server << "klubbix-move" << QStringList{server ? "to-file" : "to-server"}
                << (server ? QStringLiteral("Det gick inte att ansluta till databasen:")
                           : QStringLiteral("är ingen auktionsdatabas:"));
        }
    }

    void everyProgramRefusesIt()
    {
        QFETCH(bool, server);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        const bool command = program == QLatin1String("klubbix-move");

        // The other system's database, as the user made it.
        const QString foreign = env_->databaseFolder() + QStringLiteral("/other.db");
        QString before;
        QString reason;
        if (server) {
            USE_SERVER_DATA_SOURCE(*env_);
            QCOMPARE(env_->runOnServerDatabase(QStringLiteral(
                         "CREATE TABLE customers (id integer, name text); INSERT INTO customers VALUES (1, 'Åsa'), "
                         "(2, 'Bo')")),
                     QString());
            before = serverState();
            QVERIFY2(before.contains(QStringLiteral("public.customers:r")), qPrintable(before));
            reason = QStringLiteral("Databasen %1 på servern är ingen auktionsdatabas").arg(env_->serverDatabase());
        } else {
            QCOMPARE(SqliteProgram(foreign, QStringLiteral("CREATE TABLE customers(id); INSERT INTO customers "
                                                           "VALUES (1), (2);")),
                     QString());
            QVERIFY(env_->writeDataSourceByHand(foreign));
            before = QString::fromLatin1(Checksum(foreign));
            reason = QStringLiteral("the file holds none of the tables of an auction database");
        }
        const QStringList folderBefore = QDir(env_->databaseFolder()).entryList(QDir::Files | QDir::Hidden);
        const QString target = env_->root() + QStringLiteral("/moved.mdb");
        if (command)
            arguments << (server ? target : foreign);

        const TestProgramFolder folder(env_->root(), false, {program});
        RunningProgram started(*env_, folder, program, arguments);
        // The refusal comes at once: the limits are only against a hang.
        QElapsedTimer clock;
        clock.start();
        if (command || program != QLatin1String("KlubbixFTP")) {
            QVERIFY(started.process.waitForFinished(kHangLimitMs));
        } else {
            // The publisher's window stays open for another try.
            while (!started.trace().contains(QStringLiteral("\nBUTTONS ")) && clock.elapsed() < kHangLimitMs &&
                   started.process.state() != QProcess::NotRunning)
                started.process.waitForReadyRead(100);
        }
        if (server) {
            QCOMPARE(serverState(), before);
        } else {
            QCOMPARE(QString::fromLatin1(Checksum(foreign)), before);
            QCOMPARE(SqliteProgram(foreign, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
        }
        // Nothing beside it: no WAL, no lock file, no settings file.
        QCOMPARE(QDir(env_->databaseFolder()).entryList(QDir::Files | QDir::Hidden), folderBefore);

        const QString trace = started.trace();
        if (command) {
            QCOMPARE(started.process.exitCode(), 1);
            QVERIFY2(trace.contains(words), qPrintable(trace));
            QVERIFY(!QFile::exists(target));
        } else {
            QVERIFY2(trace.contains(QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical)) + words),
                     qPrintable(trace));
            QVERIFY2(!trace.contains(QStringLiteral("WINDOW")) || program == QLatin1String("KlubbixFTP"),
                     qPrintable(trace));
        }
        QVERIFY2(trace.contains(reason), qPrintable(trace));

    }
};

QTEST_GUILESS_MAIN(ForeignDatabaseTest)
#include "test_foreign_database_pg.moc"
