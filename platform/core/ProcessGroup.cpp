#include "platform/core/ProcessGroup.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QVariant>

#include <csignal>

#include <unistd.h>

namespace {

// The group's id, the leader's process id, kept on the QProcess: once the
// leader has ended QProcess no longer gives it, while what it started may
// still run in its group.
const char *const kLeaderProperty = "klubbixProcessGroupLeader";

qint64 groupLeader(const QProcess &process)
{
    if (process.state() != QProcess::NotRunning && process.processId() > 0)
        return process.processId();
    return process.property(kLeaderProperty).toLongLong();
}

// Sends `signal` to every process of the group that `leader` (its process
// id) leads; false when the group has no process left.
bool signalProcessGroup(qint64 leader, int signal)
{
    return leader > 0 && ::kill(-pid_t(leader), signal) == 0;
}

} // namespace

void LeadOwnProcessGroup(QProcess &process, const std::function<void()> &inChild)
{
    process.setChildProcessModifier([inChild] {
        ::setpgid(0, 0);
        if (inChild)
            inChild();
    });
    process.setProperty(kLeaderProperty, QVariant());
    QObject::connect(&process, &QProcess::started, &process,
                     [&process] { process.setProperty(kLeaderProperty, process.processId()); });
}

void EndProcessGroup(QProcess &process, int graceMs)
{
    const qint64 leader = groupLeader(process);
    if (graceMs > 0 && signalProcessGroup(leader, SIGTERM)) {
        const QDeadlineTimer grace(graceMs);
        // The leader is waited for (and so reaped) first; then the group is
        // gone once none of it is left to signal.
        process.waitForFinished(graceMs);
        while (!grace.hasExpired() && signalProcessGroup(leader, 0))
            ::usleep(20000);
    }
    if (!signalProcessGroup(leader, SIGKILL))
        process.kill();
    process.waitForFinished(30000);
}
