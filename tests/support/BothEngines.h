#pragma once
// Tests and benchmarks that run on both engines: the SQLite file the programs
// make by default, and a database on the test server (PostgreSQL at
// KLUBBIX_PG_SOCKET) reached through the same data source name.
//
// A Qt test runs every test function once per engine by giving its class
//     void initTestCase_data() { AddEngineRows(); }
// and opening its database in init() with OPEN_UPGRADED_ON_ENGINE(env).

#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QMetaType>
#include <QString>
#include <QTest>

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
    gblSettings.SchemaVersion.clear();
    SetMessageHook([](const ShownMessage &) { return QMessageBox::Ok; });
    const bool upgraded = UpgradeDatabaseSchema();
    SetMessageHook({});
    if (!upgraded)
        *why = QStringLiteral("the upgrade of the empty server database failed");
    return upgraded;
}

// The rows of initTestCase_data() (every test function runs on both engines)
// or of one test function's _data() (QFETCH(Engine, engine)).
inline void AddEngineRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("SQLite") << Engine::Sqlite;
    QTest::newRow("server") << Engine::Server;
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
