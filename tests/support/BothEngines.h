#pragma once
// Tests that run on both engines: the SQLite file the programs make by
// default, and a database on the test server (PostgreSQL at
// KLUBBIX_PG_SOCKET). Both engines run in the test's own process, one after
// the other, in the order of kTestEngines; see TestEnvironment for the data
// source names that allow it.
//
// Every test function of a class on each engine: the class takes the engine
// in its constructor, opens its database with OPEN_UPGRADED_ON(env, engine_)
// and ends with QTEST_MAIN_ON_EACH_ENGINE(Class) instead of QTEST_MAIN; one
// instance runs per engine. Some test functions on each engine: their _data()
// calls AddEngineRows() (QFETCH(SqlEngine, engine)), and init() opens on
// RowEngine(), the engine of the row about to run (SQLite for the others).

#include "platform/ui/MessageBox.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QMetaType>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QTest>

#include <cstdio>

Q_DECLARE_METATYPE(SqlEngine)

// The engines every both-engine test runs on, in this order.
inline constexpr SqlEngine kTestEngines[] = {SqlEngine::Sqlite, SqlEngine::Server};

inline const char *EngineName(SqlEngine engine)
{
    return engine == SqlEngine::Server ? "PostgreSQL server" : "SQLite";
}

// Opens `env`'s database on `engine`, upgraded so that every table is there as
// the programs use them: on SQLite a fresh copy of the delivered database, on
// the server a fresh, empty database the upgrade fills. The upgrade's
// messages are answered silently and no message hook is left installed.
// False with the reason in *why.
inline bool OpenUpgradedOn(TestEnvironment &env, SqlEngine engine, QString *why)
{
    if (engine == SqlEngine::Sqlite) {
        env.UseDatabaseFile();
        if (env.openUpgradedDatabase() && DialectOf(gblConnection()).engine() == SqlEngine::Sqlite)
            return true;
        *why = QStringLiteral("cannot open the upgraded SQLite database");
        return false;
    }
    if (!env.UseServerDataSource(why))
        return false;
    DatabaseOpenFailure failure;
    if (!OpenDatabaseConnection(env.dataSourceName(), &failure)) {
        *why = QStringLiteral("cannot open the server database: ") + failure.reason;
        return false;
    }
    // The opening reached this test's own server database (see
    // TestEnvironment on the driver manager's copy of the data sources).
    QSqlQuery opened(gblConnection());
    if (DialectOf(gblConnection()).engine() != SqlEngine::Server || !opened.exec(QStringLiteral("SELECT current_database()")) ||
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

// True when the connection is open on `engine`.
inline bool IsOpenOn(SqlEngine engine) { return IsDatabaseOpen() && DialectOf(gblConnection()).engine() == engine; }

// The test functions whose rows AddEngineRows made (see RowEngine).
inline QSet<QByteArray> &FunctionsWithEngineRows()
{
    static QSet<QByteArray> functions;
    return functions;
}

// In a test function's _data(): one row per engine (QFETCH(SqlEngine, engine)).
inline void AddEngineRows()
{
    TestEnvironment::RunBothEnginesInThisProcess();
    FunctionsWithEngineRows().insert(QByteArray(QTest::currentTestFunction()));
    QTest::addColumn<SqlEngine>("engine");
    for (const SqlEngine engine : kTestEngines)
        QTest::newRow(engine == SqlEngine::Server ? "server" : "SQLite") << engine;
}

// In init() or a test function: the engine of the row running now where its
// function has engine rows (AddEngineRows), else SQLite.
inline SqlEngine RowEngine()
{
    if (!FunctionsWithEngineRows().contains(QByteArray(QTest::currentTestFunction())))
        return SqlEngine::Sqlite;
    return *static_cast<SqlEngine *>(QTest::qData("engine", qMetaTypeId<SqlEngine>()));
}

// Runs every test function of `TestObject` once per engine in this process:
// one instance, made with the engine, each. Gives the failures added up.
template <class TestObject> int ExecOnEachEngine(int argc, char **argv)
{
    TestEnvironment::RunBothEnginesInThisProcess();
    int failures = 0;
    for (const SqlEngine engine : kTestEngines) {
        std::printf("Engine: %s\n", EngineName(engine));
        std::fflush(stdout);
        TestObject test(engine);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

// QTEST_MAIN for a test class whose every function runs on each engine.
#define QTEST_MAIN_ON_EACH_ENGINE(TestObject)                                                                \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return ExecOnEachEngine<TestObject>(argc, argv);                                                     \
    }

// In init() or a test function: fails the test on the server where no test
// server runs ("no test server"), unless KLUBBIX_PG_OPTIONAL=1 lets it skip.
#define REQUIRE_TEST_SERVER(engine)                                                                          \
    do {                                                                                                     \
        if ((engine) == SqlEngine::Server && TestEnvironment::testServerSocket().isEmpty()) {                \
            if (qEnvironmentVariableIntValue("KLUBBIX_PG_OPTIONAL") == 1)                                    \
                QSKIP("no test server");                                                                     \
            QFAIL("no test server");                                                                         \
        }                                                                                                    \
    } while (false)

// In init() or a test function: opens `env`'s upgraded database on `engine`
// (OpenUpgradedOn), after REQUIRE_TEST_SERVER.
#define OPEN_UPGRADED_ON(env, engine)                                                                        \
    do {                                                                                                     \
        const SqlEngine openedEngine_ = (engine);                                                            \
        REQUIRE_TEST_SERVER(openedEngine_);                                                                  \
        QString engineWhy_;                                                                                  \
        const bool opened_ = OpenUpgradedOn((env), openedEngine_, &engineWhy_);                              \
        QVERIFY2(opened_, qPrintable(engineWhy_));                                                           \
    } while (false)
