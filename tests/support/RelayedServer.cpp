/*
 * Builds and tears down the relayed server setup: open() runs its steps in a fixed order (relay,
 * environment, route, short waits, optional Swedish, opening, checks, seed auction) and stops at
 * the first failure with the reason in *why; close() undoes them, and open() calls it first so a
 * repeated open starts clean.
 */
#include "tests/support/RelayedServer.h"

#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/SwedishServer.h"

#include <QSqlError>
#include <QSqlQuery>

bool RelayedServer::open(Messages messages, QString *why)
{
    // Used where this function supplies the reason itself; steps that fill *why on their own
    // return false directly.
    const auto fail = [why](const QString &reason) {
        *why = reason;
        return false;
    };
    close();
    relay_ = std::make_unique<ServerRelay>(TestEnvironment::testServerSocket());
    // A port of zero or less means the relay is not listening.
    if (relay_->port() <= 0)
        return fail(QStringLiteral("the relay could not start"));
    env_ = std::make_unique<TestEnvironment>();
    if (!env_->UseServerDataSource(why))
        return false;
    // Across the network, as a workstation reaches the server.
    if (!relay_->routeDataSource(env_->dataSourceName(), why))
        return false;
    SetServerWaits(kShortServerWaits);
    // Before the opening: the language is the database's, taken by each
    // session as it begins.
    if (messages == Messages::Swedish)
        if (const QString failure = MakeServerDatabaseSpeakSwedish(*env_); !failure.isEmpty())
            return fail(failure);
    if (!env_->openUpgradedDatabase())
        return fail(QStringLiteral("cannot open the upgraded server database"));
    // Catches a data source that opened some engine other than the server behind the relay.
    if (DialectOf(gblConnection()).engine() != SqlEngine::Server)
        return fail(QStringLiteral("the data source did not open the server"));
    if (messages == Messages::Swedish) {
        QSqlQuery language(gblConnection());
        if (!language.exec(QStringLiteral("SHOW lc_messages")) || !language.next())
            return fail(language.lastError().text());
        if (const QString spoken = language.value(0).toString(); spoken != QStringLiteral("sv_SE.UTF-8"))
            return fail(QStringLiteral("the server's messages are in %1, not Swedish").arg(spoken));
    }
    const UnrecordedStatements testsOwn;
    Statement auction(gblConnection());
    if (!auction.run(QStringLiteral("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')"), {kRelayedAuction}))
        return fail(auction.lastError().text());
    return true;
}

void RelayedServer::close()
{
    if (!relay_)
        return;
    // Resumed first so that closing the connection is not held up by a relay left silent or
    // stalled.
    relay_->resume();
    CloseDatabaseConnection();
    relay_.reset();
    env_.reset();
}
