#pragma once
// A test server database that speaks Swedish, as one on a server set up on a
// Swedish machine does: the server's messages, and the system error texts
// within them, come in Swedish to every session opened from then on, whatever
// language the test cluster itself speaks.

#include "tests/support/TestEnvironment.h"

#include <QString>

// Makes the server database of `env` (UseServerDataSource) speak Swedish;
// psql's complaint when it cannot be.
inline QString MakeServerDatabaseSpeakSwedish(const TestEnvironment &env)
{
    return env.runOnServerDatabase(
        QStringLiteral("ALTER DATABASE %1 SET lc_messages = 'sv_SE.UTF-8'").arg(env.serverDatabase()));
}
