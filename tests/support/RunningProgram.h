#pragma once
#include "tests/support/HangLimits.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A real program of a test's program folder, started with the trace that
// names every window shown and every message box (answered with OK).
class RunningProgram
{
public:
    RunningProgram(const TestEnvironment &env, const TestProgramFolder &folder, const QString &program,
                   const QStringList &arguments = {})
        : RunningProgram(env.home(), folder, program, arguments)
    {
    }
    // The same with a home of the caller's choice (one without data sources,
    // say).
    RunningProgram(const QString &home, const TestProgramFolder &folder, const QString &program,
                   const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("ODBCINI"), home + QStringLiteral("/.odbc.ini"));
        environment.insert(QStringLiteral("KLUBBIX_PROGRAM_DIR"), folder.path());
        environment.insert(QStringLiteral("KLUBBIX_TEST_TRACE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProgram(folder.file(program));
        process.setArguments(arguments);
        process.start();
    }
    ~RunningProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kHangLimitMs);
        }
    }

    // Waits until the trace shows `line` (true) or the program ends or
    // `timeoutMs` passes (false).
    bool waitForTrace(const QString &line, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (trace().split(u'\n').contains(line))
                return true;
            if (process.state() == QProcess::NotRunning)
                return trace().split(u'\n').contains(line);
            process.waitForReadyRead(100);
        }
        return false;
    }
    QString trace()
    {
        output_ += QString::fromUtf8(process.readAllStandardError());
        return output_;
    }
    // The names of the windows shown so far, in order.
    QStringList shownWindows() { return traced(QStringLiteral("WINDOW ")); }
    // The message boxes shown so far as "<icon number>: <first line>", in order.
    QStringList shownMessages() { return traced(QStringLiteral("MSGBOX ")); }

    QProcess process;

private:
    QStringList traced(const QString &prefix)
    {
        QStringList lines;
        for (const QString &line : trace().split(u'\n'))
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        return lines;
    }

    QString output_;
};
