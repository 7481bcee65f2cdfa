#pragma once
// Helpers of Display's tests: the trace of a running program, auctions and
// objects put into the database, a fake clock and the control window as the
// program's start opens it.

#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/RunningProgram.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "shared/data/modAccessHandler.h"

#include <QElapsedTimer>
#include <QProcess>

// True when the program's trace holds a line that starts with `start`.
inline bool TraceHasLine(RunningProgram &program, const QString &start)
{
    const QStringList lines = program.trace().split(u'\n');
    for (const QString &line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

inline QString MessageLine(QMessageBox::Icon icon, const QString &text)
{
    return QStringLiteral("MSGBOX %1: ").arg(int(icon)) + text;
}

inline void InsertAuction(const QString &name, const QString &date)
{
    ExecOrFail(QStringLiteral("INSERT INTO auktion (namn, datum) VALUES (?, ?)"), {name, date});
}
