#pragma once
#include <QString>
#include <QTemporaryDir>

// A private world for one test process: its own HOME (so ~/.odbc.ini is its
// own), a database folder holding a fresh copy of the delivered database, and
// the build's program folder (our SQLite extension, lang.sav).
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return dir_.path(); }
    QString home() const { return dir_.path() + "/home"; }
    QString databaseFolder() const { return dir_.path() + "/db"; }
    QString databaseFile() const { return databaseFolder() + "/KlubbaV2.mdb"; }

    // Copies the delivered database into the database folder (replacing one
    // there), registers the data source for it and opens the connection.
    // The copy's tables are empty: the delivered customer category is removed.
    bool openFreshDatabase();
    // openFreshDatabase (after UseServerDataSource: opens the server
    // database, empty at first), then the schema upgrade, so that all 14 tables are
    // there as the programs use them. The upgrade runs whatever SchemaVersion
    // held; afterwards gblSettings.SchemaVersion is this program's version (the
    // settings file is written only if the test loaded one). The upgrade's
    // message boxes are answered silently and no message hook is installed
    // afterwards: install your own after this call. False when it failed.
    bool openUpgradedDatabase();
    // Writes ~/.odbc.ini by hand, as an administrator would, with one data
    // source KlubbaV2 for `database` (not necessarily named after the data
    // source) and the given SQLite extension (ours when empty), waiting
    // `busyTimeoutMs` for another program's lock.
    bool writeDataSourceByHand(const QString &database, const QString &extension = {},
                               int busyTimeoutMs = 30000) const;
    // Path of the delivered database as the build made it: the tests' own
    // copy, which no program opens (the one in the program folder is the
    // user's once a program has started there).
    static QString deliveredDatabase();

    // The socket folder of the private test server (KLUBBIX_PG_SOCKET, user
    // klubbix, trust authentication); empty when the test run has none.
    static QString testServerSocket();
    // Creates a fresh, empty, uniquely named database on the test server and
    // writes ~/.odbc.ini with the server data source KlubbaV2 for it, whose
    // shared folder (KlubbixFolder) is databaseFolder(): every program started
    // from the test then opens the server. The same data source is written
    // again under kServerDataSourceName for this process (dataSourceName()).
    // Opens nothing itself. The database is dropped when the environment ends
    // or uses another. False with the reason in *error.
    bool UseServerDataSource(QString *error = nullptr);
    // Writes ~/.odbc.ini with the server data source KlubbaV2 for a server on
    // this computer whose port nobody listens on (it refuses every
    // connection), the shared folder databaseFolder(). Needs no test server.
    bool UseUnreachableServer() const;
    // Back to the database file: drops the server database UseServerDataSource
    // made; openFreshDatabase then registers KlubbaV2 for the file again.
    void UseDatabaseFile();
    // The server database UseServerDataSource made; empty before.
    QString serverDatabase() const { return serverDatabase_; }

    // The driver manager keeps the driver it found for a data source name in
    // a copy of the data sources of its own for about 20 seconds, whatever
    // the file says meanwhile: a connection made by that name alone (a
    // QSqlDatabase of the test's own, not OpenDatabaseConnection, which names
    // the driver) in a process that opened KlubbaV2 on the SQLite file would
    // go on opening it with SQLite's driver after the file names the server.
    // So a process that runs both engines (BothEngines.h) opens the server
    // under a name of its own, which only ever names a server; the programs a
    // test starts open KlubbaV2, and so does a test on the server alone.
    static constexpr const char *kServerDataSourceName = "KlubbaV2Server";
    static void RunBothEnginesInThisProcess();
    // The name this process opens the environment's database by: KlubbaV2,
    // or kServerDataSourceName on the server in a process that runs both.
    QString dataSourceName() const;
    // Runs one statement on that database through psql, from another process
    // (the driver manager of this one keeps the data source it first read);
    // the empty text when it succeeded, else psql's complaint.
    QString runOnServerDatabase(const QString &statement) const;
    // What `statement` gives on that database, run through psql (unaligned,
    // one row a line), or psql's complaint: a process that opened the data
    // source on SQLite cannot open it on the server as well.
    QString queryServer(const QString &statement) const;

private:
    void dropServerDatabase();
    bool writeOdbcIni(const QString &text) const;

    QTemporaryDir dir_;
    QString serverDatabase_;
};

// Makes `env` use a fresh server database (see UseServerDataSource), inside a
// test function. Without a test server the test fails with "no test server",
// unless KLUBBIX_PG_OPTIONAL=1 lets it skip (a developer without PostgreSQL).
#define USE_SERVER_DATA_SOURCE(env)                                                                            \
    do {                                                                                                       \
        if (TestEnvironment::testServerSocket().isEmpty()) {                                                   \
            if (qEnvironmentVariableIntValue("KLUBBIX_PG_OPTIONAL") == 1)                                      \
                QSKIP("no test server");                                                                       \
            QFAIL("no test server");                                                                           \
        }                                                                                                      \
        QString serverWhy_;                                                                                    \
        QVERIFY2((env).UseServerDataSource(&serverWhy_), qPrintable(serverWhy_));                              \
    } while (false)

// Runs a statement, in the common form, on the shared connection and fails
// the test when it fails.
void ExecOrFail(const QString &sql, const QVariantList &values = {});
// Runs a statement in SQLite's own words (a trigger that makes a write fail,
// a pragma), which only a test on the SQLite file runs, on the shared
// connection as it stands, and fails the test when it fails.
void ExecSqliteOrFail(const QString &sql);

// The first value of the first row a statement gives, as a number (a count);
// -1 when the statement fails or gives no row.
qint64 QueryCount(const QString &sql, const QVariantList &values = {});
