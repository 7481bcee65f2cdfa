#pragma once
// What the tests of a cut or silent database server share: the message a
// window shows for a cut connection, a read of one object as a window makes
// it, and the ways a server stops answering in the middle of an action with
// the time the programs' own waits give the desk for each.

#include "shared/data/modAccessHandler.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/ServerRelay.h"

#include <QString>
#include <QTest>

// The message for a cut connection, whatever the driver said.
inline void VerifyCutMessage(const QString &text)
{
    QVERIFY2(text.startsWith(QStringLiteral("Förbindelsen med databasservern bröts.")), qPrintable(text));
}

// A read of object `number` of `auction` as a window makes it; its error text
// when it fails, empty when the object was read.
inline QString ReadObjectFailure(const QString &auction, int number)
{
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), auction, number);
    if (!read.ok())
        return read.errorText();
    return read->has_value() ? QString() : QStringLiteral("object %1 not found").arg(number);
}

// How the server stops answering: gone silent (a relay between that drops
// everything), taking everything in and never answering (a relay that
// accepts and forwards nothing), or restarted.
enum class ServerStop { Silence, Stall, Restart };

// How much later than its bound a wait may end on a loaded machine.
inline constexpr qint64 kServerStopLateMs = 6000;

// The columns "stop" and "boundMs" and a row for each way, its bound that of
// the programs' own waits (the README's 30 and 46 seconds, and at once).
inline void AddServerStopRows()
{
    const ServerWaits waits;
    QTest::addColumn<ServerStop>("stop");
    QTest::addColumn<qint64>("boundMs");
    QTest::newRow("a relay that drops everything") << ServerStop::Silence << qint64(waits.silenceSeconds) * 1000;
    QTest::newRow("a relay that accepts and never forwards") << ServerStop::Stall << qint64(waits.noAnswerBoundMs());
    QTest::newRow("the server restarted") << ServerStop::Restart << qint64(0);
}

// The relay stops the server as `stop` says.
inline void StopServer(ServerRelay &relay, ServerStop stop)
{
    switch (stop) {
    case ServerStop::Silence: relay.silence(); break;
    case ServerStop::Stall: relay.stall(); break;
    case ServerStop::Restart: relay.restartKeepingHeld(); break;
    }
}
