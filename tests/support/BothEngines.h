#pragma once
// Tests and benchmarks that run on both engines: the SQLite file the programs
// make by default, and a database on the test server (PostgreSQL at
// KLUBBIX_PG_SOCKET) reached through the same data source name.
//
// A Qt test runs every test function once per engine by giving its class
//     void initTestCase_data() { AddEngineRows(); }
// opening its database in init() with OPEN_UPGRADED_ON_ENGINE(env), and
// ending with QTEST_MAIN_EACH_ENGINE(Class) instead of QTEST_MAIN. Each
// engine's rows then run in a child process of their own (see
// RunEachEngineInAChild).

#include "platform/ui/MessageBox.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QMetaType>
#include <QProcess>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

enum class Engine { Sqlite, Server };
Q_DECLARE_METATYPE(Engine)

inline const char *EngineName(Engine engine)
{
    return engine == Engine::Server ? "PostgreSQL server" : "SQLite";
}

// Opens `env`'s database on `engine`, upgraded so that every table is there as
// the programs use them: on SQLite a fresh copy of the delivered database, on
// the server a fresh, empty database the upgrade fills. The upgrade's
// messages are answered silently and no message hook is left installed.
// False with the reason in *why.
inline bool OpenUpgradedOn(TestEnvironment &env, Engine engine, QString *why)
{
    if (engine == Engine::Sqlite) {
        if (env.openUpgradedDatabase())
            return true;
        *why = QStringLiteral("cannot open the upgraded SQLite database");
        return false;
    }
    if (!env.UseServerDataSource(why))
        return false;
    DatabaseOpenFailure failure;
    if (!OpenDatabaseConnection(kDataSourceName, &failure)) {
        *why = QStringLiteral("cannot open the server database: ") + failure.reason;
        return false;
    }
    // The driver manager may answer from a data source it read before (in a
    // process that opened SQLite first, or another test's database).
    QSqlQuery opened(gblConnection());
    if (CurrentEngine() != SqlEngine::Server || !opened.exec(QStringLiteral("SELECT current_database()")) ||
        !opened.next() || opened.value(0).toString() != env.serverDatabase()) {
        *why = QStringLiteral("the data source did not open this test's server database");
        return false;
    }
    opened.finish();
    gblSettings.SchemaVersion.clear();
    SetMessageHook([](const ShownMessage &) { return QMessageBox::Ok; });
    const bool upgraded = UpgradeDatabaseSchema();
    SetMessageHook({});
    if (!upgraded)
        *why = QStringLiteral("the upgrade of the empty server database failed");
    return upgraded;
}

// The engine a child process of RunEachEngineInAChild runs
// (KLUBBIX_TEST_ENGINE), or none in the process that starts them.
inline std::optional<Engine> EngineOfThisProcess()
{
    const QByteArray name = qgetenv("KLUBBIX_TEST_ENGINE");
    if (name == "server")
        return Engine::Server;
    if (name == "sqlite")
        return Engine::Sqlite;
    return std::nullopt;
}

// The engine a test opens where it names none: that of its child process.
inline Engine DefaultEngine() { return EngineOfThisProcess().value_or(Engine::Sqlite); }

// True when the connection is open on `engine`.
inline bool IsOpenOn(Engine engine)
{
    return IsDatabaseOpen() && CurrentEngine() == (engine == Engine::Server ? SqlEngine::Server : SqlEngine::Sqlite);
}

// The rows of initTestCase_data() (every test function runs on both engines)
// or of one test function's _data() (QFETCH(Engine, engine)): in a child of
// RunEachEngineInAChild only the row of its engine.
inline void AddEngineRows()
{
    QTest::addColumn<Engine>("engine");
    const std::optional<Engine> only = EngineOfThisProcess();
    if (only.value_or(Engine::Sqlite) == Engine::Sqlite)
        QTest::newRow("SQLite") << Engine::Sqlite;
    if (only.value_or(Engine::Server) == Engine::Server)
        QTest::newRow("server") << Engine::Server;
}

// Starts this program again, with `arguments`, as the child process that runs
// `engine` (see RunEachEngineInAChild).
inline void StartEngineChild(QProcess &child, Engine engine, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KLUBBIX_TEST_ENGINE"),
                       engine == Engine::Server ? QStringLiteral("server") : QStringLiteral("sqlite"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
}

// Runs `run` once per engine, each in a child process of this program: the
// driver manager answers a look-up of the data source from what it first
// read in a process, so a process that opened KlubbaV2 on the SQLite file
// goes on opening it with SQLite's driver after the data source was
// rewritten for the server. In a child (KLUBBIX_TEST_ENGINE set) runs `run`
// itself. The server's child gets `serverFunctions` as its arguments where
// only those test functions have a server row and the command line names
// none; every child gets the command line's arguments otherwise. Gives the
// children's failures added up.
inline int RunEachEngineInAChild(const std::function<int()> &run, const QStringList &serverFunctions = {})
{
    if (EngineOfThisProcess())
        return run();
    int failures = 0;
    for (const Engine engine : {Engine::Sqlite, Engine::Server}) {
        QStringList arguments = QCoreApplication::arguments().mid(1);
        if (engine == Engine::Server && arguments.isEmpty())
            arguments = serverFunctions;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        StartEngineChild(child, engine, arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "the %s run did not finish\n", EngineName(engine));
            ++failures;
        } else {
            failures += child.exitCode();
        }
    }
    return failures;
}

// QTEST_MAIN for a test whose rows run on both engines: each engine's in a
// child process. After the class, the test functions that have a server row
// where not all have one.
#define QTEST_MAIN_EACH_ENGINE(TestObject, ...)                                                              \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        return RunEachEngineInAChild(                                                                        \
            [&] {                                                                                            \
                TestObject test;                                                                             \
                QTEST_SET_MAIN_SOURCE_PATH                                                                   \
                return QTest::qExec(&test, argc, argv);                                                      \
            },                                                                                               \
            QStringList{__VA_ARGS__});                                                                       \
    }

// The engine of the row running now.
#define CURRENT_ENGINE() (*static_cast<Engine *>(QTest::qGlobalData("engine", qMetaTypeId<Engine>())))

// In init() or a test function: opens `env`'s upgraded database on `engine`
// (REQUIRE_TEST_SERVER first). Without a test server the server's case fails
// with "no test server", unless KLUBBIX_PG_OPTIONAL=1 lets it skip.
#define REQUIRE_TEST_SERVER(engine)                                                                          \
    do {                                                                                                     \
        if ((engine) == Engine::Server && TestEnvironment::testServerSocket().isEmpty()) {                   \
            if (qEnvironmentVariableIntValue("KLUBBIX_PG_OPTIONAL") == 1)                                    \
                QSKIP("no test server");                                                                     \
            QFAIL("no test server");                                                                         \
        }                                                                                                    \
    } while (false)

#define OPEN_UPGRADED_ON(env, engine)                                                                        \
    do {                                                                                                     \
        const Engine openedEngine_ = (engine);                                                               \
        REQUIRE_TEST_SERVER(openedEngine_);                                                                  \
        QString engineWhy_;                                                                                  \
        const bool opened_ = OpenUpgradedOn((env), openedEngine_, &engineWhy_);                              \
        QVERIFY2(opened_, qPrintable(engineWhy_));                                                           \
    } while (false)

// The same on the engine of the global row running now.
#define OPEN_UPGRADED_ON_ENGINE(env) OPEN_UPGRADED_ON(env, CURRENT_ENGINE())
