#pragma once
// The database server as a workstation across the network meets it, for the
// tests of a server that goes silent or stops answering: a database of the
// test's own on the test server, upgraded and holding one auction, reached
// at 127.0.0.1 through a relay that can make the server go silent or stall
// (ServerRelay.h), with the waits shortened to seconds so that a test sees
// each bound pass.
//
// In initTestCase: OPEN_RELAYED_SERVER(server_, messages); in
// cleanupTestCase: server_.close().

#include "shared/data/SqlDialect.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ServerRelay.h"
#include "tests/support/TestEnvironment.h"

#include <QString>

#include <memory>

// The auction the database holds.
inline const QString kRelayedAuction = QStringLiteral("Vårauktion 2024");

// A new connection 2 s, a silence noticed within 3 s, a lock waited for 2 s,
// a session idle inside a transaction ended after 20 s; a statement's
// deadline of 3 s (the lock wait and 1 s), and a grace of 3 s for its cancel
// (the connect time-out and a second). Long work keeps its hour.
inline constexpr ServerWaits kShortServerWaits{2, 3, 2000, 20, 1000};

class RelayedServer
{
public:
    // The language of the server's messages: the test cluster's, or
    // Swedish, as a server set up on a Swedish machine speaks.
    enum class Messages { AsTheCluster, Swedish };

    RelayedServer() = default;
    ~RelayedServer() { close(); }
    RelayedServer(const RelayedServer &) = delete;
    RelayedServer &operator=(const RelayedServer &) = delete;

    // Starts the relay, makes the server database and points the data source
    // at it through the relay, shortens the waits and opens the connection
    // on the upgraded database, which then holds kRelayedAuction. False with
    // the reason in *why.
    bool open(Messages messages, QString *why);
    // Lets the server answer again, closes the connection, ends the relay
    // and drops the database.
    void close();

    TestEnvironment &env() { return *env_; }
    ServerRelay &relay() { return *relay_; }

private:
    std::unique_ptr<ServerRelay> relay_;
    std::unique_ptr<TestEnvironment> env_;
};

// In initTestCase: fails the test where no test server runs (see
// REQUIRE_TEST_SERVER), and where `server` cannot be opened.
#define OPEN_RELAYED_SERVER(server, messages)                                                                   \
    do {                                                                                                       \
        REQUIRE_TEST_SERVER(SqlEngine::Server);                                                                \
        QString relayedWhy_;                                                                                   \
        QVERIFY2((server).open((messages), &relayedWhy_), qPrintable(relayedWhy_));                            \
    } while (false)
