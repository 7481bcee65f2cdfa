/*
 * Gives each test process a private temporary world and switches its database between a fresh copy
 * of the delivered SQLite file and a uniquely named database on the test server. Statements on the
 * server run through psql in a child process (runOnServer), so they do not go through this
 * process's driver manager. Data sources are chosen by rewriting ~/.odbc.ini and then emptying the
 * driver manager's cache with an installer write. The server database name in serverDatabase_ is
 * shared state: its being non-empty selects the server path in openUpgradedDatabase and
 * dataSourceName, and the destructor and each switch drop it.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <odbcinst.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TestEnvironment::TestEnvironment()
{
    // Both folders must exist before home() gets an .odbc.ini or databaseFolder() a database copy.
    QDir(dir_.path()).mkpath("home");
    QDir(dir_.path()).mkpath("db");
    qputenv("HOME", QFile::encodeName(home()));
    // unixODBC finds the user's data sources through the password database,
    // not HOME; ODBCINI points it at this test's own file.
    qputenv("ODBCINI", QFile::encodeName(home() + "/.odbc.ini"));
    // Points the program at the build's folder, where the SQLite extension and lang.sav are found.
    SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
}

namespace {

// Runs one statement on the test server's `database` through psql; the
// empty text when it succeeded, else psql's complaint. What the statement
// gives, unaligned and without headings, goes to *output.
QString runOnServer(const QString &statement, const QString &database = QStringLiteral("postgres"),
                    QString *output = nullptr)
{
    QProcess psql;
    // -X skips any psqlrc, -A and -t give bare rows, and ON_ERROR_STOP makes a failing statement
    // end psql with a non-zero exit code.
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                        QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                        QStringLiteral("-h"), TestEnvironment::testServerSocket(),
                                        QStringLiteral("-U"), QStringLiteral("klubbix"), QStringLiteral("-d"),
                                        database, QStringLiteral("-c"), statement});
    // After two minutes psql is killed and waited for, so that the QProcess is not destroyed while
    // still running.
    if (!psql.waitForFinished(120000)) {
        psql.kill();
        psql.waitForFinished();
        return QStringLiteral("psql did not finish: ") + psql.errorString();
    }
    // On a crash or a non-zero exit, stderr is the complaint and *output is left untouched.
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        return QStringLiteral("psql failed: ") + QString::fromLocal8Bit(psql.readAllStandardError()).trimmed();
    if (output)
        *output = QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    return {};
}

} // namespace

QString TestEnvironment::queryServer(const QString &statement) const
{
    QString output;
    const QString failure = runOnServer(statement, serverDatabase_, &output);
    // psql's complaint is never empty, so an empty result always means success with no output.
    return failure.isEmpty() ? output : failure;
}

TestEnvironment::~TestEnvironment()
{
    // This process's own connection is closed before the drop.
    CloseDatabaseConnection();
    dropServerDatabase();
}

void TestEnvironment::dropServerDatabase()
{
    // Clearing the name at the end makes a second call do nothing.
    if (serverDatabase_.isEmpty())
        return;
    // FORCE: a program the test started and left running must not keep
    // the database on the server.
    const QString failure =
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS ") + serverDatabase_ + QStringLiteral(" WITH (FORCE)"));
    if (!failure.isEmpty())
        qWarning("Cannot drop the test database %s: %s", qPrintable(serverDatabase_), qPrintable(failure));
    // Cleared even when the drop failed: the database is then only warned about, never retried.
    serverDatabase_.clear();
}

void TestEnvironment::UseDatabaseFile()
{
    CloseDatabaseConnection();
    dropServerDatabase();
}

namespace {
// Process-wide and never reset once set.
bool bothEnginesInThisProcess = false;
} // namespace

void TestEnvironment::RunBothEnginesInThisProcess() { bothEnginesInThisProcess = true; }

QString TestEnvironment::dataSourceName() const
{
    // With the flag set and a server database made this gives "KlubbaV2Server"; in every other
    // case "KlubbaV2", even on the server.
    return QString::fromLatin1(bothEnginesInThisProcess && !serverDatabase_.isEmpty() ? kServerDataSourceName
                                                                                       : kDataSourceName);
}

QString TestEnvironment::testServerSocket() { return qEnvironmentVariable("KLUBBIX_PG_SOCKET"); }

QString TestEnvironment::runOnServerDatabase(const QString &statement) const
{
    if (serverDatabase_.isEmpty())
        return QStringLiteral("no server database (UseServerDataSource first)");
    return runOnServer(statement, serverDatabase_);
}

bool TestEnvironment::UseServerDataSource(QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString socket = testServerSocket();
    if (socket.isEmpty())
        return fail(QStringLiteral("no test server (KLUBBIX_PG_SOCKET is not set)"));
    // Each call first drops the previous server database, so at most one exists per environment.
    CloseDatabaseConnection();
    dropServerDatabase();
    // Lower case and ASCII only: the server folds unquoted names to lower case.
    const QString name = QStringLiteral("klubbix_test_") + QUuid::createUuid().toString(QUuid::Id128);
    // The name needs no quoting: Id128 has no braces or hyphens.
    if (const QString failure = runOnServer(QStringLiteral("CREATE DATABASE ") + name); !failure.isEmpty())
        return fail(failure);
    // Stored only after CREATE succeeded, but before the ini write, so a failed write still leaves
    // the database to be dropped later.
    serverDatabase_ = name;
    // The text starts with "]" to close a section heading, so the same body serves both sections
    // written below.
    const QString attributes = QStringLiteral("]\nDriver=PostgreSQL Unicode\nServername=") + socket +
                               QStringLiteral("\nDatabase=") + name +
                               QStringLiteral("\nUserName=klubbix\nKlubbixFolder=") + databaseFolder() +
                               QStringLiteral("\n");
    if (!writeOdbcIni(u'[' + QLatin1String(kDataSourceName) + attributes + u'[' +
                      QLatin1String(kServerDataSourceName) + attributes))
        return fail(QStringLiteral("cannot write ") + home() + QStringLiteral("/.odbc.ini"));
    return true;
}

bool TestEnvironment::UseUnreachableServer() const
{
    // A port the system just gave out and nobody listens on any more.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 makes the system choose a free port, which getsockname reads back; closing
    // the socket leaves that port with no listener.
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    // When no port could be had, nothing is written.
    if (!bound)
        return false;
    return writeOdbcIni(u'[' + QLatin1String(kDataSourceName) +
                        QStringLiteral("]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\nDatabase="
                                       "KlubbaV2\nUserName=klubbix\nKlubbixFolder=%2\n")
                            .arg(ntohs(address.sin_port))
                            .arg(databaseFolder()));
}

QString TestEnvironment::deliveredDatabase()
{
    return QStringLiteral(KLUBBIX_DELIVERED_DATABASE);
}

bool TestEnvironment::openFreshDatabase()
{
    CloseDatabaseConnection();
    // Stale -wal and -shm files would be applied to the new copy; the main file must go too, since
    // QFile::copy will not overwrite.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(databaseFile() + suffix);
    if (!QFile::copy(deliveredDatabase(), databaseFile()))
        return false;
    // The copy is made writable by its owner, whatever permissions the delivered file had.
    QFile(databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!RegisterDataSource(kDataSourceName, databaseFolder()) || !OpenDatabaseConnection(kDataSourceName))
        return false;
    // Tests start from empty tables: the customer category the product
    // delivers is tested on the delivered file itself.
    QSqlQuery empty(gblConnection());
    return empty.exec(QStringLiteral("DELETE FROM kategori"));
}

bool TestEnvironment::writeDataSourceByHand(const QString &database, const QString &extension, int busyTimeoutMs) const
{
    // Example: an empty `extension` with the default gives LoadExt=<our extension> and
    // Timeout=30000.
    return writeOdbcIni("[KlubbaV2]\nDriver=SQLite3\nDatabase=" + database +
                        "\nLoadExt=" + (extension.isEmpty() ? UnicodeExtensionPath() : extension) +
                        "\nTimeout=" + QString::number(busyTimeoutMs) + "\nJournalMode=WAL\nNoCreat=1\n");
}

bool TestEnvironment::writeOdbcIni(const QString &text) const
{
    QFile ini(home() + "/.odbc.ini");
    // Truncate replaces every data source written before.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Empty text counts as a failure too.
    if (ini.write(text.toUtf8()) <= 0)
        return false;
    ini.close();
    // The driver manager answers look-ups of data sources from a cache that
    // only an installer write empties; one to a scratch file does that
    // without touching the file written here.
    const QByteArray scratch = QFile::encodeName(root() + "/scratch.ini");
    // The result of the whole call is that of this cache-emptying write.
    return SQLWritePrivateProfileString("scratch", "written", "1", scratch.constData());
}

bool TestEnvironment::openUpgradedDatabase()
{
    // With a server database the existing one is opened by this process's name; otherwise a fresh
    // file copy is made and opened.
    if (!serverDatabase_.isEmpty() ? !OpenDatabaseConnection(dataSourceName()) : !openFreshDatabase())
        return false;
    // Cleared so that no version from an earlier step in this process is carried into the upgrade.
    gblSettings.SchemaVersion.clear();
    SetMessageHook([](const ShownMessage &) { return QMessageBox::Ok; });
    const bool upgraded = UpgradeDatabaseSchema();
    // The hook is cleared whether or not the upgrade succeeded.
    SetMessageHook({});
    return upgraded;
}

void ExecOrFail(const QString &sql, const QVariantList &values)
{
    const UnrecordedStatements testsOwn;
    Statement query(gblConnection());
    // On failure QVERIFY2 marks the test failed and returns from this function only; the caller
    // runs on.
    QVERIFY2(query.run(sql, values), qPrintable(query.lastError().text() + " in " + sql));
}

void ExecSqliteOrFail(const QString &sql)
{
    // Checked first, so the statement never runs on the server.
    QVERIFY2(DialectOf(gblConnection()).engine() == SqlEngine::Sqlite, qPrintable("not on SQLite: " + sql));
    QSqlQuery query(gblConnection());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + " in " + sql));
}

qint64 QueryCount(const QString &sql, const QVariantList &values)
{
    const UnrecordedStatements testsOwn;
    Statement query(gblConnection());
    // -1 for both a failed statement and no row; a count of nothing is 0.
    if (!query.run(sql, values) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
