#pragma once
// A program started through QProcess that starts programs of its own, as the
// office's start script (soffice) starts the office itself (soffice.bin):
// ending only the program started leaves the office running, holding its
// profile and the test or print that waited for it. Started as the leader of
// a process group of its own, it is ended whole: the leader and everything
// it started.

#include <functional>

class QProcess;

// Makes the program that `process` starts the leader of a new process group.
// `inChild`, when given, runs in the new process too, before the program
// (only calls that are safe between fork and exec).
void LeadOwnProcessGroup(QProcess &process, const std::function<void()> &inChild = {});

// Ends the group that `process` leads (see LeadOwnProcessGroup): with a
// grace, asked to end first (SIGTERM) and what still runs after `graceMs`
// killed; without, killed at once. Waits for `process` itself. Also when the
// program has ended already, what it started and left running is ended. A
// process not started as a group's leader is killed alone.
void EndProcessGroup(QProcess &process, int graceMs = 0);
