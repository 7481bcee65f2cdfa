// The connection to a database server: what the start-up checks and says
// (the driver's whole reason for a refused login), the database it refuses as
// another system's, what the upgrade makes there (of an empty database, and
// of one an earlier version made), the write lock every workstation shares
// and every write takes, and how long it is waited for, the change check the
// screens use, the joined list rows, the statements in the server's form,
// SQLite's own settings kept off the server, and driver logs that keep
// nothing the programs send.

#include "platform/core/Notice.h"
#include "platform/data/OdbcDsn.h"
#include "shared/core/Schema.h"
#include "shared/data/PageCache.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/ListRows.h"
#include "tests/support/OtherWorkstation.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// Rewrites the test's data source with one attribute changed or dropped.
void rewriteDataSource(const QString &home, const QString &attribute, const QString &value)
{
    QFile ini(home + "/.odbc.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(ini.readAll()).split('\n');
    ini.close();
    lines.removeIf([&](const QString &line) { return line.startsWith(attribute + '='); });
    if (!value.isNull())
        lines.insert(1, attribute + '=' + value);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(lines.join('\n').toUtf8());
}

// Runs `sql` on `db` as it stands (not in the programs' form).
void runAsWritten(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " in " + sql));
}

// The first value of `sql` on `db` as a text; "failed: …" when it fails.
QString valueOf(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return "failed: " + query.lastError().text();
    return query.next() ? query.value(0).toString() : QString();
}

// Everything in the database outside the server's own schemas: schemas,
// tables and views with their columns, functions, operators and triggers.
const char *const kEverythingInTheDatabase =
    "SELECT concat_ws(' | ', "
    "(SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname NOT IN "
    "('information_schema', 'pg_catalog', 'pg_toast')), "
    "(SELECT string_agg(c.relname || '(' || (SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute "
    "WHERE attrelid = c.oid AND attnum > 0) || ')', ',' ORDER BY c.relname) FROM pg_class c JOIN pg_namespace n ON "
    "n.oid = c.relnamespace WHERE n.nspname NOT IN ('information_schema', 'pg_catalog', 'pg_toast')), "
    "(SELECT string_agg(p.oid::regprocedure::text, ',' ORDER BY 1) FROM pg_proc p JOIN pg_namespace n ON "
    "n.oid = p.pronamespace WHERE n.nspname NOT IN ('information_schema', 'pg_catalog')), "
    "(SELECT string_agg(o.oid::regoperator::text, ',' ORDER BY 1) FROM pg_operator o JOIN pg_namespace n ON "
    "n.oid = o.oprnamespace WHERE n.nspname NOT IN ('information_schema', 'pg_catalog')), "
    "(SELECT string_agg(tgname, ',' ORDER BY 1) FROM pg_trigger WHERE NOT tgisinternal))";

// What an earlier version made in the tables' own schema so that the server
// takes SQLite's statements (the signatures as it made them, the bodies
// shortened), and the triggers of the change counter.
const QStringList kEarlierSupport = {
    "CREATE FUNCTION klubbix_count_change() RETURNS trigger LANGUAGE plpgsql AS "
    "'BEGIN UPDATE klubbix_changes SET stamp = stamp + 1; RETURN NULL; END'",
    "CREATE FUNCTION typeof(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT pg_typeof(v)::text'",
    "CREATE FUNCTION unicode(v text) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT nullif(ascii(v), 0)'",
    "CREATE FUNCTION unicode(v bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT ascii(v::text)'",
    "CREATE FUNCTION klubbix_number_ilike(v bigint, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
    "'SELECT v::text ILIKE pattern'",
    "CREATE OPERATOR ~~* (LEFTARG = bigint, RIGHTARG = text, FUNCTION = klubbix_number_ilike)",
    "CREATE FUNCTION quote(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS 'SELECT v::text'",
    "CREATE TRIGGER klubbix_changes AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON objekt FOR EACH STATEMENT "
    "EXECUTE FUNCTION klubbix_count_change()",
    "CREATE TRIGGER klubbix_changes AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON kund FOR EACH STATEMENT "
    "EXECUTE FUNCTION klubbix_count_change()",
};

// The logs the server's driver writes for this process, in the folder it
// writes them to.
QStringList driverLogsOfThisProcess()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList logs;
    for (const QString &name : QDir(QStringLiteral("/tmp")).entryList(QDir::Files))
        if ((name.startsWith(QLatin1String("psqlodbc_")) || name.startsWith(QLatin1String("mylog_"))) &&
            name.endsWith(pid + QStringLiteral(".log")))
            logs << QStringLiteral("/tmp/") + name;
    return logs;
}

// The same on the programs' connection.
QString valueOf(const QString &sql) { return valueOf(gblConnection(), sql); }

// The objects' index on the row number as the last version made it: not
// unique.
void earlierRowNumberIndex(const QSqlDatabase &db)
{
    runAsWritten(db, "DROP INDEX klubbix_objekt_rowid");
    runAsWritten(db, "CREATE INDEX klubbix_objekt_rowid ON objekt (rowid)");
}

} // namespace

class ServerConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpSaysWhatIsWrong()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        DatabaseOpenFailure why;
        // No shared folder named: the message names the attribute.
        rewriteDataSource(env.home(), "KlubbixFolder", QString());
        QVERIFY(!OpenDatabaseConnection(kDataSourceName, &why));
        QVERIFY2(why.reason.contains("KlubbixFolder="), qPrintable(why.reason));
        QVERIFY(why.file.contains(env.serverDatabase()));
        // A database the server does not have.
        rewriteDataSource(env.home(), "KlubbixFolder", env.databaseFolder());
        rewriteDataSource(env.home(), "Database", "finns_inte");
        QVERIFY(!OpenDatabaseConnection(kDataSourceName, &why));
        QVERIFY2(why.reason.startsWith("Servern svarar inte eller har ingen sådan databas"), qPrintable(why.reason));
        QVERIFY(!IsDatabaseOpen());
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Sqlite);
        // Registration at start-up never touches a server data source.
        const QByteArray before = [&] {
            QFile ini(env.home() + "/.odbc.ini");
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        }();
        QVERIFY(!ConnectAtStartUp(kDataSourceName, env.root(), &why));
        QFile ini(env.home() + "/.odbc.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), before);
    }

    // The client library refuses a password file others can read and says
    // so on standard error only; the driver then reports just that no
    // password was supplied. The start-up's message gives both.
    void aRefusedLoginGivesTheDriversWholeReason()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        const QString role = "clerk_" + QUuid::createUuid().toString(QUuid::Id128);
        // In the server's own words: the programs' form would quote ROLE.
        QSqlQuery roles(gblConnection());
        QVERIFY2(roles.exec("CREATE ROLE " + role + " LOGIN PASSWORD 'hemligt' IN ROLE klubbix_password_login"),
                 qPrintable(roles.lastError().text()));
        roles.finish();
        CloseDatabaseConnection();
        const QString passwords = env.home() + "/.pgpass";
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("*:*:*:" + role + ":hemligt\n").toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        qputenv("PGPASSFILE", QFile::encodeName(passwords));
        QString error;
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "UserName", role, &error));

        DatabaseOpenFailure why;
        QVERIFY(!OpenDatabaseConnection(kDataSourceName, &why));
        // The client library's warning is in the user's language and names
        // the file; its "no password supplied" is never translated.
        QVERIFY2(why.reason.contains("no password supplied") && why.reason.contains("\"" + passwords + "\""),
                 qPrintable(why.reason));

        // Readable by its owner alone, the same file lets the clerk in.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(OpenDatabaseConnection(kDataSourceName, &why), qPrintable(why.reason));
        QCOMPARE(valueOf("SELECT current_user"), role);
        CloseDatabaseConnection();
        qunsetenv("PGPASSFILE");
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "UserName", "klubbix", &error));
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QVERIFY(QSqlQuery(gblConnection()).exec("DROP ROLE " + role));
    }

    // An administrator (or an ODBC tool) turned the driver's logs on in the
    // data source: still nothing the program sends ends up in them.
    void theDriversLogsKeepNothingSent()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        CloseDatabaseConnection();
        QString error;
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "CommLog", "1", &error));
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Debug", "1", &error));
        const QString secret = "Åsa Hemlig, Storgatan 1";
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (7, ?)", {secret});
        CloseDatabaseConnection();
        for (const QString &log : driverLogsOfThisProcess()) {
            QFile written(log);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const QByteArray text = written.readAll();
            QVERIFY2(!text.contains(secret.toUtf8()) && !text.contains("kund") && !text.contains("select"),
                     qPrintable(log + ": " + QString::fromUtf8(text.left(300))));
        }
    }

    // The server has no page cache per connection to size: nothing is sent,
    // nothing fails. Its lock wait is bounded as SQLite's busy wait is.
    void sqliteSettingsStayOffTheServer()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        QVERIFY(SetPageCacheKiB(gblConnection(), kSmallPageCacheKiB));
        {
            SmallPageCache small;
        }
        QVERIFY(SetPageCacheKiB(gblConnection(), kProgramPageCacheKiB));
        QCOMPARE(valueOf("SHOW lock_timeout"), QString("30s"));
    }

    // The start-up's checks of a database file are for SQLite: a file in the
    // working folder that bears the server database's name, empty or an
    // SQLite file of someone else's, does not keep the server from opening.
    void startUpOpensTheServerWhateverFileBearsItsName()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(env.root()));
        QFile same(env.serverDatabase());
        QVERIFY(same.open(QIODevice::WriteOnly));
        same.close();
        DatabaseOpenFailure why;
        const bool opened = ConnectAtStartUp(kDataSourceName, env.root(), &why);
        QDir::setCurrent(before);
        QVERIFY2(opened, qPrintable(why.file + ": " + why.reason));
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Server);
        CloseDatabaseConnection();
    }

    // A data source moved from the file to the server while a program runs
    // (KlubbixFTP opens it anew for each upload), and back: each opening goes
    // where the data source points now, at once, although the driver
    // manager's own copy of the data sources still names the driver it used
    // a moment ago. SQLite's driver, handed the server's data source, would
    // make an empty file named after the server database and be refused as
    // an SQLite file without its extension.
    void aDataSourceMovedBetweenEnginesOpensWhereItPointsNow()
    {
        TestEnvironment env;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(env.root()));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(env.openFreshDatabase());
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Sqlite);

        USE_SERVER_DATA_SOURCE(env);
        DatabaseOpenFailure why;
        QVERIFY2(OpenDatabaseConnection(kDataSourceName, &why), qPrintable(why.file + ": " + why.reason));
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Server);
        QCOMPARE(valueOf("SELECT current_database()"), env.serverDatabase());
        QVERIFY(!QFile::exists(env.root() + u'/' + env.serverDatabase()));

        env.UseDatabaseFile();
        QVERIFY(env.openFreshDatabase());
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Sqlite);
        QCOMPARE(GetDatabaseFilePath(), env.databaseFile());
        CloseDatabaseConnection();
    }

    // Another system's database, named by hand in the data source: refused
    // with its name and the reason before anything is written into it,
    // whether it holds none of our tables or a table of one of our names
    // that is not ours. A table an earlier version left half made is ours.
    void anotherSystemsDatabaseIsRefusedAndLeftAsItIs_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("reason"); // empty: opened
        QTest::newRow("none of our tables")
            << QStringList{"CREATE TABLE faktura (nr integer, belopp numeric)", "INSERT INTO faktura VALUES (1, 100)"}
            << "den har tabeller, men ingen av dem som en auktionsdatabas har (objekt, auktion, kund, ";
        QTest::newRow("a delivered table's name, other columns")
            << QStringList{"CREATE TABLE kund (id serial, namn text, saldo numeric)",
                           "INSERT INTO kund (namn, saldo) VALUES ('Åsa', 10)"}
            << "tabellen kund saknar kolumnerna kundnr, attension, datum, företagsnamn, förnamn, efternamn, adress, "
               "postnr, ort, personnr, telefonnr, mobilnr, telearb, faxnr, epost, kundtyp, ovrigt, PROVISION, "
               "SLAGAVGIFT, som den har i en auktionsdatabas (dess kolumner: id, namn, saldo)";
        QTest::newRow("one delivered column missing")
            << QStringList{"CREATE TABLE kategori (typ text)"}
            << "tabellen kategori saknar kolumnerna beskrivning, som den har i en auktionsdatabas (dess kolumner: typ)";
        QTest::newRow("an upgrade table's name, other columns")
            << QStringList{"CREATE TABLE kategori (typ text, beskrivning text)",
                           "CREATE TABLE kostnader (id serial, belopp numeric)"}
            << "tabellen kostnader saknar kolumnerna KUNDNR, AUKTIONSNAMN, STADNING";
        QTest::newRow("an earlier version's half made tables")
            << QStringList{"CREATE TABLE kategori (typ text, beskrivning text, extra text)",
                           "CREATE TABLE kostnader (kundnr integer, temp text)"}
            << QString();
    }

    void anotherSystemsDatabaseIsRefusedAndLeftAsItIs()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, reason);
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QString before;
        {
            OtherWorkstation other;
            QVERIFY(other.opened());
            for (const QString &statement : std::as_const(tables))
                runAsWritten(other.db(), statement);
            before = valueOf(other.db(), kEverythingInTheDatabase);
        }
        DatabaseOpenFailure why;
        const bool opened = ConnectAtStartUp(kDataSourceName, env.root(), &why);
        if (reason.isEmpty()) {
            QVERIFY2(opened, qPrintable(why.reason));
            CloseDatabaseConnection();
            return;
        }
        QVERIFY(!opened);
        QVERIFY(!IsDatabaseOpen());
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Sqlite);
        QVERIFY2(why.file.contains(env.serverDatabase()), qPrintable(why.file));
        QVERIFY2(
            why.reason.startsWith(
                QString("Databasen %1 på servern är ingen auktionsdatabas: ").arg(env.serverDatabase()) + reason) &&
                why.reason.endsWith(". Ingenting har skrivits i den."),
            qPrintable(why.reason));
        OtherWorkstation other;
        QVERIFY(other.opened());
        QCOMPARE(valueOf(other.db(), kEverythingInTheDatabase), before);
        // Its rows too.
        for (const QString &statement : std::as_const(tables))
            if (statement.startsWith("INSERT INTO "))
                QCOMPARE(valueOf(other.db(), "SELECT count(*) FROM " + statement.section(' ', 2, 2)), "1");
    }

    // A database the server keeps in another encoding, or whose letter rules
    // do not know å, ä and ö, is refused with the cause and the mend of
    // its own.
    void eachEncodingFaultSaysItsCause_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("reason");
        QTest::newRow("locale C") << "ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
                                  << "Databasen på servern har språkinställningen C (LC_CTYPE), där å, ä och ö inte "
                                     "blir Å, Ä och Ö med stor bokstav; sökningar skulle missa dem. Skapa databasen "
                                     "med LC_COLLATE och LC_CTYPE 'C.UTF-8' (createdb --locale=C.UTF-8 "
                                     "--template=template0).";
        QTest::newRow("Latin-1") << "ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'"
                                 << "Databasen på servern har teckenkodningen LATIN1, inte UTF-8; svenska tecken "
                                    "skulle förvanskas. Skapa databasen med ENCODING 'UTF8'.";
    }

    void eachEncodingFaultSaysItsCause()
    {
        QFETCH(QString, options);
        QFETCH(QString, reason);
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        const QString database = env.serverDatabase() + "_other";
        QCOMPARE(env.runOnServerDatabase("CREATE DATABASE " + database + " TEMPLATE template0 " + options), QString());
        rewriteDataSource(env.home(), "Database", database);
        DatabaseOpenFailure why;
        const bool opened = ConnectAtStartUp(kDataSourceName, env.root(), &why);
        CloseDatabaseConnection();
        QCOMPARE(env.runOnServerDatabase("DROP DATABASE " + database), QString());
        QVERIFY(!opened);
        QCOMPARE(why.reason, reason);
    }

    // An empty database is ours to fill: the tables, each with its row
    // number, in the schema the role's path names (public); what makes the
    // server take SQLite's statements in a schema of our own, which nobody
    // else's statements meet.
    void anEmptyDatabaseIsFilled()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        QCOMPARE(QueryCount("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'"),
                 qint64(Schema::Tables().size()) + 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM information_schema.tables t WHERE table_schema = 'public' AND NOT "
                            "EXISTS (SELECT 1 FROM information_schema.columns c WHERE c.table_schema = 'public' AND "
                            "c.table_name = t.table_name AND c.column_name = 'rowid' AND c.is_identity = 'YES')"),
                 0);
        const QSqlDatabase ours = gblConnection();
        QCOMPARE(valueOf(ours, "SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"), "0");
        QCOMPARE(valueOf(ours, "SELECT string_agg(DISTINCT proname, ',' ORDER BY proname) FROM pg_proc WHERE "
                               "pronamespace = 'klubbix_support'::regnamespace AND proname IN ('klubbix_count_change', "
                               "'klubbix_number_ilike', 'quote', 'typeof', 'unicode')"),
                 "klubbix_count_change,klubbix_number_ilike,quote,typeof,unicode");
        QCOMPARE(valueOf(ours, "SELECT oprnamespace::regnamespace FROM pg_operator WHERE oprname = '~~*' AND "
                               "oprleft = 'bigint'::regtype"),
                 "klubbix_support");
        // Our statements find them; another session's do not.
        ExecOrFail("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)", {15, "Öberg"});
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE kundnr LIKE ? AND typeof(kundnr) = 'integer' AND "
                            "unicode(efternamn) = 214",
                            {"1%"}),
                 1);
        OtherWorkstation other;
        QVERIFY(other.opened());
        QVERIFY(valueOf(other.db(), "SELECT typeof(1)").startsWith("failed"));
        QVERIFY(valueOf(other.db(), "SELECT count(*) FROM kund WHERE kundnr ILIKE '1%'").startsWith("failed"));
        // A second workstation's write still counts as a change.
        const std::optional<qint64> stamp = DatabaseChangeStamp(gblConnection());
        runAsWritten(other.db(), "UPDATE kund SET efternamn = 'Berg'");
        QVERIFY(stamp && DatabaseChangeStamp(gblConnection()) != stamp);
    }

    // A database an earlier version made on the server: its functions in the
    // tables' schema, no row numbers. With the settings file already at this
    // version, the start-up's upgrade still brings it up to date: the rows
    // numbered in the order they were stored, the functions moved to our
    // schema, the change counter still counting; after that it is current.
    void aDatabaseOfAnEarlierVersionIsBroughtUpToDate()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        const QSqlDatabase ours = gblConnection();
        runAsWritten(ours, "DROP SCHEMA klubbix_support CASCADE");
        QStringList tables;
        QVERIFY(ListTables(&tables));
        for (const QString &table : std::as_const(tables))
            runAsWritten(ours, "ALTER TABLE \"" + table + "\" DROP COLUMN rowid");
        for (const QString &statement : kEarlierSupport)
            runAsWritten(ours, statement);
        QCOMPARE(valueOf(ours, "SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"), "6");
        for (const char *description : {"A", "B", "C"})
            ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (1, ?, 'Vår')", {description});
        // The earlier version's row order: a changed row came last.
        ExecOrFail("UPDATE objekt SET pris = '10' WHERE beskrivning = 'A'");
        QCOMPARE(valueOf(ours, "SELECT string_agg(beskrivning, '' ORDER BY ctid) FROM objekt"), "BCA");

        QStringList notices;
        SetNoticeSink([&notices](const Notice &notice) { notices << notice.text; });
        gblSettings.SchemaVersion = ProgramVersionText();
        const bool upgraded = UpgradeDatabaseSchema();
        const QStringList first = std::exchange(notices, {});
        const bool current = UpgradeDatabaseSchema();
        SetNoticeSink({});
        QVERIFY(upgraded);
        QCOMPARE(first, QStringList{"Databasen har uppdaterats utan problem!"});
        QVERIFY(current);
        QCOMPARE(notices, QStringList());

        QCOMPARE(valueOf(ours, "SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"), "0");
        QCOMPARE(valueOf(ours, "SELECT count(*) FROM pg_operator WHERE oprnamespace = 'public'::regnamespace"), "0");
        ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (1, 'D', 'Vår')");
        ExecOrFail("UPDATE objekt SET pris = '20' WHERE beskrivning = 'B'");
        QCOMPARE(valueOf(ours, "SELECT string_agg(beskrivning, '' ORDER BY rowid) FROM objekt"), "BCAD");
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE typeof(objektnr) = 'real' AND quote(objektnr) = '1'"), 4);
        // The counter's triggers are there again, calling our schema's function.
        QCOMPARE(valueOf(ours, "SELECT count(*) FROM pg_trigger WHERE tgname = 'klubbix_changes' AND tgfoid = "
                               "'klubbix_support.klubbix_count_change()'::regprocedure"),
                 "4");
    }

    // The last version's index on the objects' row numbers did not refuse a
    // number given twice (an insert that gave the number itself). With the
    // settings file already at this version, the start-up's upgrade lists
    // the rows that share a number, by auction and object number, and says
    // what to do, as the other unique keys do, and changes nothing. Done as
    // it says, it makes the index unique, every row kept, and the next start
    // finds nothing to do.
    void theObjectsRowNumberBecomesUnique()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        const QSqlDatabase ours = gblConnection();
        earlierRowNumberIndex(ours);
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (12, 'Vår')");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (3.5, 'Höst')");
        const QString again = "INSERT INTO objekt (rowid, objektnr, auktionsnamn) OVERRIDING SYSTEM VALUE "
                              "SELECT rowid, 12.5, 'Vår' FROM objekt WHERE objektnr = 12";
        runAsWritten(ours, again);
        const QString doubled = valueOf(ours, "SELECT rowid FROM objekt WHERE objektnr = 12");
        QVERIFY(!RowKeysPresent(ours));

        QStringList notices;
        SetNoticeSink([&notices](const Notice &notice) { notices << notice.text; });
        const auto unhook = qScopeGuard([] { SetNoticeSink({}); });
        gblSettings.SchemaVersion = ProgramVersionText();
        QVERIFY(!UpgradeDatabaseSchema());
        const QStringList refused = std::exchange(notices, {});
        QCOMPARE(refused.size(), 1);
        const QString advice = QString("UPDATE objekt SET rowid = DEFAULT WHERE rowid IN (%1);").arg(doubled);
        const QString listed = QString("Radnycklarna:\nFlera rader i tabellen objekt har samma radnummer, som ska vara "
                                       "varje rads egen nyckel. Ge dem nya radnummer först, till exempel med psql: %1 "
                                       "Radnummer och rader: %2: Vår 12 / Vår 12,5")
                                   .arg(advice, doubled);
        QVERIFY2(refused[0].endsWith(listed), qPrintable(refused[0]));
        QVERIFY(!RowKeysPresent(ours));
        QCOMPARE(valueOf(ours, "SELECT count(*) FROM objekt"), "3");

        runAsWritten(ours, advice);
        const bool upgraded = UpgradeDatabaseSchema();
        const QStringList first = std::exchange(notices, {});
        const bool current = UpgradeDatabaseSchema();
        QVERIFY(upgraded && current);
        QCOMPARE(first, QStringList{"Databasen har uppdaterats utan problem!"});
        QCOMPARE(notices, QStringList());

        QVERIFY(RowKeysPresent(ours));
        QVERIFY(valueOf(ours, again).startsWith("failed"));
        QCOMPARE(valueOf(ours, "SELECT count(DISTINCT rowid) || ' ' || string_agg(objektnr::text, ' ' ORDER BY "
                               "objektnr) FROM objekt"),
                 "3 3.5 12 12.5");
    }

    void openedServerServesTheDay()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        QCOMPARE(DialectOf(gblConnection()).engine(), SqlEngine::Server);
        QCOMPARE(GetDatabaseFolder(), env.databaseFolder());
        QCOMPARE(GetDatabaseFilePath(), QString());
        QVERIFY(GetDatabaseVersion().startsWith("15"));
        QVERIFY(GetDatabaseSizeKB() > 0);
        // The empty database got the delivered file's customer category, so
        // that the first customer can be saved; a second upgrade adds none.
        QCOMPARE(QueryCount("SELECT count(*) FROM kategori WHERE typ = 'K' AND beskrivning = 'Kund'", {}), 1);
        QString again;
        QVERIFY2(CreateDeliveredTablesIfMissing(&again), qPrintable(again));
        QCOMPARE(QueryCount("SELECT count(*) FROM kategori", {}), 1);

        OtherWorkstation other;
        QVERIFY(other.opened());

        // The write lock: while one workstation holds it no other gets it;
        // it ends with the transaction.
        {
            DbWriteTransaction transaction;
            QVERIFY2(transaction.isActive(), qPrintable(transaction.lastError().text()));
            QCOMPARE(other.value("SELECT pg_try_advisory_xact_lock(4715001)").toBool(), false);
            QVERIFY(transaction.commit());
        }
        QCOMPARE(other.value("SELECT pg_try_advisory_xact_lock(4715001)").toBool(), true);

        // The change check sees another workstation's commit, and only once
        // it is committed.
        const std::optional<qint64> before = DatabaseChangeStamp(gblConnection());
        QVERIFY(before);
        QSqlQuery write(other.db());
        QVERIFY(write.exec("BEGIN"));
        QVERIFY2(write.exec("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (1, 'Vår')"),
                 qPrintable(write.lastError().text()));
        QCOMPARE(DatabaseChangeStamp(gblConnection()), before);
        QVERIFY(write.exec("COMMIT"));
        const std::optional<qint64> after = DatabaseChangeStamp(gblConnection());
        QVERIFY(after && *after != *before);

        // Joined list rows: null as the empty text, separators inside a text
        // kept, the inner statement's order kept.
        ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (3, ?, 'Vår'), (2, NULL, 'Vår')",
                   {QString("a") + QChar(30) + "b" + QChar(31) + "c"});
        QStringList rows;
        const DbResult<qint64> listed = ReadListRows(
            gblConnection(), {"objektnr", "beskrivning", "auktionsnamn"},
            "objekt WHERE auktionsnamn = ? ORDER BY objektnr DESC", {"Vår"}, [&rows](const QList<QStringView> &texts) {
                QStringList row;
                for (const QStringView text : texts)
                    row << text.toString();
                rows << row.join('|');
                return true;
            });
        QVERIFY2(listed.ok(), qPrintable(listed.errorText()));
        QCOMPARE(rows, (QStringList{QString("3|a") + QChar(30) + "b" + QChar(31) + "c|Vår", "2||Vår", "1||Vår"}));
    }

    // One writer at a time: a plain transaction and a write outside any
    // transaction take the write lock as a write transaction does, a read
    // takes none; the change counter moves once per transaction, however
    // many statements it runs.
    void everyWriteTakesTheWriteLock()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        OtherWorkstation other;
        QVERIFY(other.opened());
        {
            DbTransaction transaction;
            QVERIFY2(transaction.isActive(), qPrintable(transaction.lastError().text()));
            QCOMPARE(other.value("SELECT pg_try_advisory_xact_lock(4715001)").toBool(), false);
        }

        // While another workstation holds the lock, a write waits for it
        // (here until the wait is given up) and writes nothing; a read
        // does not wait.
        QVERIFY(other.value("SELECT pg_try_advisory_lock(4715001)").toBool());
        QSqlQuery session(gblConnection());
        QVERIFY(session.exec("SET lock_timeout = '300ms'"));
        const NewAuctionRow row{"Vårauktion", "2024-05-01", "0", "20", "25", "0", "1"};
        const DbResult<bool> waited = AuctionStore::InsertAuction(gblConnection(), row);
        QVERIFY(!waited.ok());
        QVERIFY2(IsLockWaitOver(waited.error()), qPrintable(waited.error().text()));
        QCOMPARE(QueryCount("SELECT count(*) FROM auktion", {}), 0);
        {
            DbTransaction transaction;
            QVERIFY(!transaction.isActive());
        }
        QVERIFY(other.value("SELECT pg_advisory_unlock(4715001)").toBool());
        QVERIFY(session.exec("RESET lock_timeout"));
        const DbResult<bool> created = AuctionStore::InsertAuction(gblConnection(), row);
        QVERIFY2(created.ok() && *created, qPrintable(created.errorText()));

        const std::optional<qint64> before = DatabaseChangeStamp(gblConnection());
        QVERIFY(before);
        {
            DbTransaction transaction;
            for (int number = 1; number <= 3; ++number)
                ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (?, 'Vårauktion')", {number});
            ExecOrFail("UPDATE kund SET ort = 'Umeå'");
            QVERIFY(transaction.commit());
        }
        QCOMPARE(DatabaseChangeStamp(gblConnection()), *before + 1);
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 1");
        QCOMPARE(DatabaseChangeStamp(gblConnection()), *before + 2);
    }

    // The delivered tables keep numbers in text columns (a price) and the
    // programs bind numbers and texts as they come, as on SQLite.
    void numbersAndTextsCompareAsOnSqlite()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        ExecOrFail("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)", {QString("12"), 7});
        ExecOrFail("INSERT INTO objekt (objektnr, pris, auktionsnamn) VALUES (?, ?, ?)", {QString("5"), 100, QVariant()});
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE kundnr = ?", {QString("12")}), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE pris = ?", {100}), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = ?", {5.0}), 1);
        QCOMPARE(QueryCount("SELECT kundnr FROM kund WHERE kundnr > ?", {qint64(3)}), 12);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE pris = ? OR pris = ?", {QVariant(QMetaType(QMetaType::Int)), 100}), 1);
        QCOMPARE(QueryCount("SELECT objektnr FROM objekt WHERE objektnr > ? LIMIT ?", {4.5, 1}), 5);
    }

    // The driver writes the bound values into the statement's text itself (a
    // statement in one message instead of three): every value still arrives
    // as it was bound, whatever quotes, backslashes or markers it holds, and
    // no statement is left prepared on the server.
    void boundValuesArriveAsBound()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        const QStringList texts = {"O'Brien", "it''s", "C:\\mapp\\", "\\'; DROP TABLE kund; --", "? $1 :namn",
                                   "E'\\x41'", "åäö ÅÄÖ ẞ", "$$ ; $$", QString()};
        for (int i = 0; i < texts.size(); ++i)
            ExecOrFail("INSERT INTO kund (kundnr, efternamn) VALUES (?, ?)", {i + 1, texts[i]});
        for (int i = 0; i < texts.size(); ++i) {
            Statement query(gblConnection());
            QVERIFY(query.run("SELECT efternamn FROM kund WHERE kundnr = ? AND efternamn IS NOT DISTINCT FROM ?",
                              {i + 1, texts[i]}));
            QVERIFY2(query.next(), qPrintable(texts[i]));
            QCOMPARE(query.value(0).toString(), texts[i]);
            QCOMPARE(query.value(0).isNull(), texts[i].isNull());
        }
        // A query still open holds no plan on the server.
        Statement held(gblConnection());
        QVERIFY(held.run("SELECT count(*) FROM kund WHERE kundnr > ?", {0}) && held.next());
        QCOMPARE(held.value(0).toInt(), int(texts.size()));
        QSqlQuery prepared(gblConnection());
        QVERIFY(prepared.exec("SELECT count(*) FROM pg_prepared_statements") && prepared.next());
        QCOMPARE(prepared.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(ServerConnectionTest)
#include "test_server_connection_pg.moc"
