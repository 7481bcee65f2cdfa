// klubbix-move, the real executable, between SQLite files and the test
// server: a database moved to the server and back holds the same rows, table
// by table, in the same order, also after a row was changed on the server; a
// non-empty server database, an existing file and a database holding auction
// names or customer numbers twice are refused; a move that
// fails leaves the server database as it was; a database another program
// still has open is not moved, either way, whatever role that program logs
// in as; an empty server database is not written into a file. From a data
// source of an SQLite file, to-file copies the file while programs write to
// it, and says it copied.

#include "platform/data/OdbcDsn.h"
#include "shared/core/Schema.h"
#include "platform/core/Notice.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "tests/support/FileProbes.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

namespace {

struct MoveRun {
    int code = -1;
    QString out;
    QString err;
};

MoveRun runMove(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/klubbix-move"), arguments);
    MoveRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "klubbix-move did not finish";
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The columns of `table` in the SQLite file, in stored order.
QStringList columnsOf(const QString &file, const QString &table)
{
    return SqliteProgram(file, "SELECT name FROM pragma_table_info('" + table + "')").split('\n', Qt::SkipEmptyParts);
}

// The rows of `table` in the file, `columns` each as SQLite quotes it (type
// and value), in the file's row order.
QString rowsOf(const QString &file, const QString &table, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << "quote(\"" + column + "\")";
    return SqliteProgram(file, "SELECT " + quoted.join(" || '|' || ") + " FROM \"" + table + "\" ORDER BY rowid");
}

// Every table of `source` arrives in `back` with the same rows in the same
// order, compared on the columns both have (the upgrade drops the old cost
// columns of kund).
void sameRowsTableByTable(const QString &source, const QString &back)
{
    const QStringList tables =
        SqliteProgram(source, "SELECT name FROM sqlite_master WHERE type = 'table'").split('\n', Qt::SkipEmptyParts);
    QVERIFY(tables.size() >= 8);
    for (const QString &table : tables) {
        const QStringList backColumns = columnsOf(back, table);
        QStringList common;
        for (const QString &column : columnsOf(source, table))
            if (backColumns.contains(column, Qt::CaseInsensitive))
                common << column;
        QVERIFY2(!common.isEmpty(), qPrintable(table));
        const QString expected = rowsOf(source, table, common);
        QVERIFY2(!expected.startsWith("failed"), qPrintable(expected));
        QCOMPARE(rowsOf(back, table, common), expected);
    }
}

// A desk of its own (tests/support/klubbix_probe.cpp) that opens the data
// source as it is when the desk starts and keeps it open: "new-auctions
// <first> <last>" says "ready", then, once told to go, adds the auctions
// "Vårauktion <first>" to "Vårauktion <last>" and ends.
class Desk
{
public:
    Desk(const QString &goFile, int first, int last) : go_(goFile)
    {
        process.start(QStringLiteral(KLUBBIX_PROBE),
                      {"new-auctions", QString::number(first), QString::number(last), goFile});
    }
    ~Desk()
    {
        process.kill();
        process.waitForFinished(kHangLimitMs);
    }
    Desk(const Desk &) = delete;
    Desk &operator=(const Desk &) = delete;

    // The next line the desk says; empty when none comes.
    QString line()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(kHangLimitMs))
                return QString();
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // Lets the desk write, and waits for its end: what it said meanwhile.
    QStringList goAndEnd()
    {
        QFile(go_).open(QIODevice::WriteOnly);
        process.waitForFinished(kHangLimitMs);
        return QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QProcess process;

private:
    QString go_;
};

// The sessions connected to the test's server database besides the one
// asking (psql's own).
QString otherSessions(const TestEnvironment &env)
{
    return env.queryServer("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                           "pid <> pg_backend_pid() AND backend_type = 'client backend'");
}

} // namespace

class MoveTest : public QObject
{
    Q_OBJECT

private slots:
    // The delivered database of the oldest version, with rows: moved, it is
    // brought up to date on the server; moved back, every row is there, in
    // the file's order (which is neither the order of the inserts nor of any
    // column), also after the first row was changed on the server.
    void deliveredDatabaseToTheServerAndBack()
    {
        TestEnvironment env;
        const QString source = env.root() + "/source.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), source));
        QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString fill =
            "INSERT INTO objekt (rowid, objektnr, beskrivning, kundnr_köp, pris, auktionsnamn) VALUES "
            "(7, 10.1, 'Stol, åäö ÅÄÖ ü ß', '', '1 200', 'Vår'), (3, 0.1 + 0.2, NULL, '12', 100, 'Vår'), "
            "(5, 3, 'a' || char(30) || 'b' || char(31) || 'c''\"' || char(10), NULL, NULL, 'Höst');"
            "INSERT INTO kund (rowid, kundnr, förnamn, efternamn, frakt) VALUES (9, 9007199254740993, 'Örjan', "
            "'Ängström', '150'), (2, 7, '', NULL, NULL);"
            "INSERT INTO auktion (namn, datum, momsPåAv) VALUES ('Vår', '2026-05-01', 'På');"
            "INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('7', 10.1, '500', 'Vår');";
        QCOMPARE(SqliteProgram(source, fill), "");

        USE_SERVER_DATA_SOURCE(env);
        const MoveRun there = runMove({"to-server", source});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        QVERIFY2(there.out.contains("  objekt: 3\n") && there.out.contains("  kund: 2\n") &&
                     there.out.contains("  kategori: 1\n") && there.out.contains("8 tabeller, 8 rader."),
                 qPrintable(there.out));
        // The server has its figures for the tables filled, so that it does
        // not plan the first searches for empty tables.
        QTRY_COMPARE(env.queryServer("SELECT count(*) FROM pg_stat_user_tables WHERE last_analyze IS NOT NULL AND "
                                     "relname IN ('objekt', 'kund', 'auktion', 'anbud')"),
                     QString("4"));
        // A changed row keeps its place on the server.
        const QString changed = env.runOnServerDatabase("UPDATE objekt SET pris = pris WHERE objektnr < 1");
        QVERIFY2(changed.isEmpty(), qPrintable(changed));

        const QString back = env.root() + "/back.mdb";
        const MoveRun home = runMove({"to-file", back});
        QVERIFY2(home.code == 0, qPrintable(home.err));
        QVERIFY2(home.out.contains("14 tabeller, 9 rader."), qPrintable(home.out));
        QCOMPARE(SqliteProgram(back, "PRAGMA integrity_check"), "ok");
        sameRowsTableByTable(source, back);
        // Upgraded on its way: the schema's tables and columns, the old cost
        // columns of kund gone, the dictionary's language names in place.
        QCOMPARE(SqliteProgram(back, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite%'"),
                 QString::number(Schema::Tables().size()));
        QVERIFY(!columnsOf(back, "kund").contains("frakt"));
        QVERIFY(columnsOf(back, "kund").contains("LAND"));
        QCOMPARE(SqliteProgram(back, "SELECT LANG_2_DEF FROM inställningar"), "Språk 1");

        // Neither direction overwrites anything.
        const QByteArray before = Checksum(back);
        QVERIFY(!before.isEmpty());
        const MoveRun again = runMove({"to-file", back});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("finns redan"), qPrintable(again.err));
        QCOMPARE(Checksum(back), before);
        const MoveRun full = runMove({"to-server", source});
        QCOMPARE(full.code, 1);
        QVERIFY2(full.err.contains("Databasen på servern är inte tom") && full.err.contains("objekt"),
                 qPrintable(full.err));
        const QString second = env.root() + "/second.mdb";
        QCOMPARE(runMove({"to-file", second}).code, 0);
        QCOMPARE(SqliteProgram(second, "SELECT count(*) FROM objekt"), "3");
    }

    // A current database with every table filled, the limited and required
    // columns of the upgrade's tables included.
    void currentDatabaseToTheServerAndBack()
    {
        TestEnvironment env;
        QVERIFY(env.openUpgradedDatabase());
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, SKICK, KASSA_TOT_SUMMA, BESKRIVNING_EXTRA) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {1.5, "Vår", "Fint", qint64(123456789012), QString(3000, QChar(u'ö'))});
        ExecOrFail("INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN, FRAKT) VALUES (?, ?, ?)", {7, "Vår", "150"});
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2) VALUES (?, ?)", {"Stol", "Chair"});
        ExecOrFail("INSERT INTO UTGIFTER (KUNDNR, SUMMA_UTBETALT, DATUM, BESKRIVNING, TYP) VALUES (?, ?, ?, ?, ?)",
                   {7, "100", "2026-12-14", "Utbetalning", "S"});
        // A cash sale's payment row and receipt line name their lot.
        ExecOrFail("INSERT INTO INKOMSTER (KUNDNR_KÖP, TOTAL_SUMMA, DATUM, BESKRIVNING, TYP, OBJEKT_RAD) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {7, 1500, "2026-12-14", "Betalning", "K", 1});
        ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (?, ?, ?, ?)",
                   {7, 1.5, "ring", "Vår"});
        ExecOrFail("INSERT INTO kvitto (kvittonr, auktionsnamn, txt, OBJEKT_RAD) VALUES (?, ?, ?, ?)",
                   {1, "Vår", "kvitto", 1});
        CloseDatabaseConnection();
        const QString source = env.databaseFile();

        USE_SERVER_DATA_SOURCE(env);
        const MoveRun there = runMove({"to-server", source});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        QVERIFY2(there.out.contains("14 tabeller, 8 rader."), qPrintable(there.out));
        const QString back = env.root() + "/back.mdb";
        const MoveRun home = runMove({"to-file", back});
        QVERIFY2(home.code == 0, qPrintable(home.err));
        sameRowsTableByTable(source, back);
        for (const Schema::Table &table : Schema::Tables())
            QCOMPARE(columnsOf(back, QString::fromUtf8(table.name)), columnsOf(source, QString::fromUtf8(table.name)));
    }

    // Each lot keeps its key wherever the database goes, and no key is
    // handed out twice there: not that of a lot deleted before the move, nor
    // of the newest lot deleted on the server before the move back. A copy
    // of the file (to-file from its own data source, as the backups) keeps
    // them too. So does a house's own integer primary key that the upgrade
    // made the key.
    void eachLotKeepsItsKeyThereAndBack_data()
    {
        QTest::addColumn<bool>("housesOwnKey");
        QTest::newRow("the programs' key") << false;
        QTest::newRow("a house's own integer key, made the key") << true;
    }
    void eachLotKeepsItsKeyThereAndBack()
    {
        QFETCH(bool, housesOwnKey);
        TestEnvironment env;
        if (housesOwnKey) {
            QVERIFY(env.openFreshDatabase());
            QStringList columns;
            for (const Schema::Column &c : Schema::FindTable(Schema::kObjekt)->columns)
                if (c.origin == Schema::Origin::Delivered)
                    columns << QString("\"%1\" %2").arg(QString::fromUtf8(c.name), QString::fromLatin1(c.type));
            ExecSqliteOrFail("DROP TABLE objekt");
            ExecSqliteOrFail("CREATE TABLE objekt (" + columns.join(", ") + ", \"ID\" INTEGER PRIMARY KEY)");
            QStringList notices;
            SetNoticeSink([&notices](const Notice &notice) { notices << notice.text; });
            const bool upgraded = UpgradeDatabaseSchema();
            SetNoticeSink({});
            QVERIFY(upgraded);
            QCOMPARE(notices, QStringList{"Databasen har uppdaterats utan problem!"});
            QVERIFY(!columnsOf(env.databaseFile(), "objekt").contains("rowid"));
        } else {
            QVERIFY(env.openUpgradedDatabase());
        }
        for (int lot = 1; lot <= 4; ++lot)
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (?, 'Vår', 'Sak')", {lot});
        ExecOrFail("DELETE FROM objekt WHERE objektnr IN (2, 4)");
        CloseDatabaseConnection();
        const QString source = env.databaseFile();
        const QString lots = "SELECT group_concat(CAST(objektnr AS INTEGER) || ':' || rowid, ' ') FROM objekt";
        QCOMPARE(SqliteProgram(source, lots), "1:1 3:3");

        const QString copy = env.root() + "/kopia.mdb";
        const MoveRun copied = runMove({"to-file", copy});
        QVERIFY2(copied.code == 0, qPrintable(copied.err));
        QCOMPARE(SqliteProgram(copy, lots), "1:1 3:3");
        QCOMPARE(SqliteProgram(copy, "INSERT INTO objekt (objektnr, auktionsnamn) VALUES (5, 'Vår'); " + lots),
                 "1:1 3:3 5:5");

        USE_SERVER_DATA_SOURCE(env);
        const MoveRun there = runMove({"to-server", source});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        QCOMPARE(env.queryServer("SELECT indisunique FROM pg_index WHERE indexrelid = 'klubbix_objekt_rowid'::regclass"),
                 "t");
        const QString added = env.runOnServerDatabase("INSERT INTO objekt (objektnr, auktionsnamn) VALUES (5, 'Vår')");
        QVERIFY2(added.isEmpty(), qPrintable(added));
        const QString serverLots = "SELECT string_agg(objektnr || ':' || rowid, ' ' ORDER BY rowid) FROM objekt";
        QCOMPARE(env.queryServer(serverLots), "1:1 3:3 5:5");
        const QString deleted = env.runOnServerDatabase("DELETE FROM objekt WHERE objektnr = 5");
        QVERIFY2(deleted.isEmpty(), qPrintable(deleted));

        const QString back = env.root() + "/back.mdb";
        const MoveRun home = runMove({"to-file", back});
        QVERIFY2(home.code == 0, qPrintable(home.err));
        QCOMPARE(SqliteProgram(back, lots), "1:1 3:3");
        QCOMPARE(SqliteProgram(back, "INSERT INTO objekt (objektnr, auktionsnamn) VALUES (6, 'Vår'); " + lots),
                 "1:1 3:3 6:6");
    }

    // The file is written under a passing name and takes the name asked for
    // only once it is whole: a move killed half-way leaves nothing SQLite
    // cannot open there, and the next run writes it.
    void aMoveKilledHalfWayLeavesNoFile()
    {
        TestEnvironment env;
        const QString source = env.root() + "/source.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), source));
        QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(SqliteProgram(source, "INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (1, 'Vår', 'Stol')"),
                 "");
        USE_SERVER_DATA_SOURCE(env);
        const MoveRun there = runMove({"to-server", source});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        // Rows enough that the move's copy surely takes a while, so that it
        // is half-way when it is killed (no other session may hold a table
        // meanwhile: the move refuses while one is connected).
        QCOMPARE(env.runOnServerDatabase("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) SELECT g, 'Vår', "
                                         "repeat('Byrå ', 100) FROM generate_series(2, 100001) g"),
                 QString());

        const QString target = env.root() + "/moved.mdb";
        const QString passing = target + ".tmp";
        {
            QProcess move;
            move.start(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/klubbix-move"), {"to-file", target});
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(passing), 20000);
            QTest::qWait(300);
            QVERIFY2(move.state() == QProcess::Running, "the copy ended before it could be killed half-way");
            move.kill();
            QVERIFY(move.waitForFinished(20000));
        }
        QVERIFY(!QFileInfo::exists(target));
        const MoveRun again = runMove({"to-file", target});
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QCOMPARE(SqliteProgram(target, "SELECT beskrivning FROM objekt WHERE objektnr = 1"), "Stol");
        QCOMPARE(SqliteProgram(target, "SELECT count(*) FROM objekt"), "100001");
        QVERIFY(!QFileInfo::exists(passing));
    }

    // A desk that still has the database open when the administrator runs
    // the move would go on writing into the database left behind: the move
    // refuses, in the language the workstations chose, says what to do and
    // moves nothing. For the file its presence lock tells; for the server
    // the sessions connected to it. Once the desk has ended, the move goes
    // through, with what the desk wrote.
    void aDatabaseInUseIsNotMoved()
    {
        TestEnvironment env;
        QVERIFY(env.openUpgradedDatabase());
        CloseDatabaseConnection();
        const QString file = env.databaseFile();
        const QString tail = "Avsluta alla program som använder databasen (Klubbix, Customer, display, pageron och "
                             "KlubbixFTP) på varje dator och kör sedan flytten igen. Ingenting har flyttats.";
        const QString serverTables = "SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()";

        // A desk on the file; meanwhile the data source is pointed at the
        // server, as for the move.
        Desk onFile(env.root() + "/go-file", 1, 2);
        QCOMPARE(onFile.line(), QString("ready"));
        USE_SERVER_DATA_SOURCE(env);
        const QByteArray before = Checksum(file);
        QVERIFY(!before.isEmpty());
        for (const qint16 language : {2, 1}) {
            SettingsRecord settings;
            settings.LanguageIndex = language;
            WriteSettingsFile(env.databaseFolder(), settings);
            const MoveRun refused = runMove({"to-server", file});
            QCOMPARE(refused.code, 1);
            const QString said = language == 1
                ? file + " är öppen i ett annat program. " + tail
                : file + " is open in another program. End every program that uses the database (Klubbix, "
                         "Customer, display, pageron and KlubbixFTP) on every computer, then run the move again. "
                         "Nothing has been moved.";
            QVERIFY2(refused.err.contains(said), qPrintable(refused.err));
            QCOMPARE(env.queryServer(serverTables), QString("0"));
            QCOMPARE(Checksum(file), before);
        }
        // Its later work reaches the file, which the move then takes whole.
        QCOMPARE(onFile.goAndEnd(), QStringList({"created 1", "created 2"}));

        // A desk connected to the server, however empty: the move waits for it too.
        const QString where = "databasen " + env.serverDatabase() + " på servern " + TestEnvironment::testServerSocket();
        {
            Desk onServer(env.root() + "/go-empty", 3, 3);
            QCOMPARE(onServer.line(), QString("ready"));
            const MoveRun refused = runMove({"to-server", file});
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains("Andra program är anslutna till " + where + " (anslutningar: 1). " + tail),
                     qPrintable(refused.err));
            QCOMPARE(env.queryServer(serverTables), QString("0"));
        }
        QTRY_COMPARE(otherSessions(env), QString("0"));
        const MoveRun moved = runMove({"to-server", file});
        QVERIFY2(moved.code == 0, qPrintable(moved.err));
        QVERIFY2(moved.out.contains("  auktion: 2\n"), qPrintable(moved.out));

        // Back into a file while a desk still works on the server: refused,
        // no file written.
        const QString target = env.root() + "/back.mdb";
        Desk onServer(env.root() + "/go-server", 3, 3);
        QCOMPARE(onServer.line(), QString("ready"));
        const MoveRun refused = runMove({"to-file", target});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains("Andra program är anslutna till " + where + " (anslutningar: 1). " + tail),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(target + ".tmp"));
        QCOMPARE(onServer.goAndEnd(), QStringList({"created 3"}));
        QTRY_COMPARE(otherSessions(env), QString("0"));
        const MoveRun back = runMove({"to-file", target});
        QVERIFY2(back.code == 0, qPrintable(back.err));
        QCOMPARE(SqliteProgram(target, "SELECT count(*) FROM auktion"), "3");
    }

    // The workstations' role is no superuser, and so sees of another role's
    // session only that it is there. A desk whose data source logs in under
    // a role of its own, and an administrator's psql as the server's
    // superuser, are connected all the same: the move refuses, either way.
    void aSessionOfAnotherRoleIsSeen()
    {
        TestEnvironment env;
        const QString source = env.root() + "/source.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), source));
        QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        USE_SERVER_DATA_SOURCE(env);
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        const QString workstations = "klubbix_ws_" + id;
        const QString desk = "kassan_" + id;
        QCOMPARE(env.runOnServerDatabase("CREATE ROLE " + workstations + " LOGIN; CREATE ROLE " + desk +
                                         " LOGIN; ALTER DATABASE " + env.serverDatabase() + " OWNER TO " +
                                         workstations),
                 QString());
        const auto dropRoles = qScopeGuard([&] {
            env.runOnServerDatabase("REASSIGN OWNED BY " + workstations + " TO klubbix; DROP OWNED BY " +
                                    workstations);
            env.runOnServerDatabase("DROP ROLE " + workstations);
            env.runOnServerDatabase("DROP ROLE " + desk);
        });
        QString error;
        QVERIFY2(SetUserDataSourceAttribute(kDataSourceName, "UserName", workstations, &error), qPrintable(error));
        QCOMPARE(env.queryServer("SELECT rolsuper FROM pg_roles WHERE rolname = '" + workstations + "'"), "f");

        const QString where = "databasen " + env.serverDatabase() + " på servern " + TestEnvironment::testServerSocket();
        const QString target = env.root() + "/back.mdb";
        for (const QStringList &move : {QStringList{"to-server", source}, QStringList{"to-file", target}}) {
            for (const QString &role : {desk, QStringLiteral("klubbix")}) {
                QProcess session;
                session.start("psql", {"-X", "-q", "-h", TestEnvironment::testServerSocket(), "-U", role, "-d",
                                       env.serverDatabase()});
                QVERIFY(session.waitForStarted());
                QTRY_COMPARE(otherSessions(env), QString("1"));
                const MoveRun refused = runMove(move);
                QVERIFY2(refused.code == 1, qPrintable(move.constFirst() + " beside " + role + ": " + refused.out));
                QVERIFY2(refused.err.contains("Andra program är anslutna till " + where + " (anslutningar: 1)."),
                         qPrintable(refused.err));
                QVERIFY(!QFileInfo::exists(target));
                session.closeWriteChannel();
                QVERIFY(session.waitForFinished(kHangLimitMs));
                QTRY_COMPARE(otherSessions(env), QString("0"));
            }
            if (move.constFirst() == QLatin1String("to-server")) {
                QCOMPARE(env.queryServer("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"), "0");
                const MoveRun moved = runMove(move);
                QVERIFY2(moved.code == 0, qPrintable(moved.err));
            }
        }
        const MoveRun back = runMove({"to-file", target});
        QVERIFY2(back.code == 0, qPrintable(back.err));
    }

    void refusalsAndFailures()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QCOMPARE(runMove({}).code, 2);
        QCOMPARE(runMove({"to-server"}).code, 2);

        // An empty server database has nothing to write into a file: said so
        // in the user's words (not the server's nor the driver's), and no
        // file written.
        const QString fromEmpty = env.root() + "/tom.mdb";
        const MoveRun empty = runMove({"to-file", fromEmpty});
        QCOMPARE(empty.code, 1);
        QVERIFY2(empty.err.contains("Databasen " + env.serverDatabase() + " på servern är tom: Klubbix lägger upp den "
                                    "vid sin start") &&
                     !empty.err.contains("existerar inte") && !empty.err.contains("does not exist"),
                 qPrintable(empty.err));
        QVERIFY(!QFileInfo::exists(fromEmpty));
        QVERIFY(!QFileInfo::exists(fromEmpty + ".tmp"));

        const MoveRun missing = runMove({"to-server", env.root() + "/finns-inte.mdb"});
        QCOMPARE(missing.code, 1);
        QVERIFY2(missing.err.contains("finns inte"), qPrintable(missing.err));

        const QString other = env.root() + "/other.db";
        QCOMPARE(SqliteProgram(other, "CREATE TABLE t (a)"), "");
        const MoveRun foreign = runMove({"to-server", other});
        QCOMPARE(foreign.code, 1);
        QVERIFY2(foreign.err.contains("ingen auktionsdatabas"), qPrintable(foreign.err));

        // Auction names the programs take for one (letter case ignored), or
        // one customer number twice, which the server's keys refuse: named,
        // and nothing moved (the move below finds the database empty).
        const QString doubled = env.root() + "/doubled.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), doubled));
        QFile(doubled).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(SqliteProgram(doubled, "INSERT INTO auktion (namn) VALUES ('Vårauktion'), ('VÅRAUKTION'), ('Höst');"),
                 "");
        const MoveRun names = runMove({"to-server", doubled});
        QCOMPARE(names.code, 1);
        QVERIFY2(names.err.contains("Flera auktioner har samma namn") && names.err.contains("VÅRAUKTION / Vårauktion") &&
                     !names.err.contains("Höst"),
                 qPrintable(names.err));
        QCOMPARE(SqliteProgram(doubled, "DELETE FROM auktion WHERE namn = 'VÅRAUKTION';"
                                        "INSERT INTO kund (kundnr) VALUES (10), (10), (5), (5), (6), (8), (8);"),
                 "");
        const MoveRun numbers = runMove({"to-server", doubled});
        QCOMPARE(numbers.code, 1);
        // In the numbers' order, not their texts' (10 last).
        QVERIFY2(numbers.err.contains("Flera kunder har samma kundnummer") && numbers.err.contains(": 5, 8, 10"),
                 qPrintable(numbers.err));

        // The server refuses a row half-way: nothing of the move stays, and
        // the database is still empty for the next try.
        const QString source = env.root() + "/source.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), source));
        QFile(source).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(SqliteProgram(source, "INSERT INTO kund (kundnr) VALUES (1);"
                                       "INSERT INTO objekt (objektnr, auktionsnamn) VALUES ('tio', 'Vår')"),
                 "");
        const MoveRun refused = runMove({"to-server", source});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains("Flytten misslyckades") && refused.err.contains("objekt"), qPrintable(refused.err));
        QCOMPARE(SqliteProgram(source, "DELETE FROM objekt"), "");
        const MoveRun retried = runMove({"to-server", source});
        QVERIFY2(retried.code == 0, qPrintable(retried.err));
        QVERIFY2(retried.out.contains("  kund: 1\n"), qPrintable(retried.out));

    }

    // A data source of an SQLite file: to-file copies the file as of one
    // moment while another program holds it open and has a write under way,
    // into a new file only; what the writer has not committed is not in it.
    void theSqliteFileCopiedWhileProgramsRun()
    {
        TestEnvironment env;
        const QString database = env.databaseFolder() + "/KlubbaV2.mdb";
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), database));
        QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(RegisterDataSource(kDataSourceName, env.databaseFolder()));
        QCOMPARE(SqliteProgram(database, "INSERT INTO auktion (namn) VALUES ('Vårauktion')"), "");
        OtherProgramWriting writer(database, "INSERT INTO auktion (namn) VALUES ('Höstauktion');",
                                   OtherProgramWriting::UntilReleased{}, "ROLLBACK");
        QVERIFY(writer.locked());

        const QString copy = env.root() + "/kopia.mdb";
        const MoveRun copied = runMove({"to-file", copy});
        QVERIFY2(copied.code == 0, qPrintable(copied.err));
        QVERIFY2(copied.out.contains("  auktion: 1\n"), qPrintable(copied.out));
        // The file stays the programs' database: copied, not moved.
        QVERIFY2(copied.out.startsWith("Kopierat från " + database + " till " + copy) &&
                     !copied.out.contains("Flyttat"),
                 qPrintable(copied.out));
        QCOMPARE(SqliteProgram(copy, "SELECT namn FROM auktion"), "Vårauktion");
        QCOMPARE(SqliteProgram(copy, "PRAGMA quick_check"), "ok");
        QVERIFY(writer.holding());

        const MoveRun again = runMove({"to-file", copy});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("finns redan"), qPrintable(again.err));
        QVERIFY(writer.finishedCleanly());
    }
};

QTEST_GUILESS_MAIN(MoveTest)
#include "test_move_pg.moc"
