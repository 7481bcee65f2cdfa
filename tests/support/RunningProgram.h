#pragma once
#include "tests/support/HangLimits.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// A real program of a test's program folder, started with the trace that
// names every window shown and every message box (answered with OK), and
// worked by the test as a user would (drive, value).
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
        environment.insert(QStringLiteral("KLUBBIX_TEST_DRIVE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProgram(folder.file(program));
        process.setArguments(arguments);
        process.start();
        clock_.start();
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
    // Works the program (shared/ui/TestTrace.h): sends `fields` as one line
    // and waits until the program has done it; false when the control is not
    // there, the program ended or `timeoutMs` passed.
    bool drive(const QStringList &fields, int timeoutMs = 20000)
    {
        QString line = fields.join(u'\t');
        process.write((line.replace(u'\n', QStringLiteral("\\n")) + u'\n').toUtf8());
        const QString done = QStringLiteral("DRIVEN %1").arg(++driven_);
        return waitForTrace(done, timeoutMs) && !trace().contains(QStringLiteral("DRIVE MISSING"));
    }
    // The text a control shows now (a check box: "1" or "0"); a null text when
    // it cannot be read.
    QString value(const QString &control)
    {
        if (!drive({QStringLiteral("read"), control}))
            return QString();
        const QString prefix = QStringLiteral("VALUE ") + control + u'\t';
        const QStringList lines = trace().split(u'\n');
        for (auto line = lines.crbegin(); line != lines.crend(); ++line)
            if (line->startsWith(prefix))
                return line->mid(prefix.size()).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return QString();
    }

    QString trace()
    {
        output_ += QString::fromUtf8(process.readAllStandardError());
        // When each message box was seen: the trace is read as it comes.
        for (qsizetype end; (end = output_.indexOf(u'\n', timedUpTo_)) >= 0; timedUpTo_ = end + 1)
            if (QStringView(output_).sliced(timedUpTo_).startsWith(QLatin1String("MSGBOX ")))
                messageTimes_ << clock_.elapsed();
        return output_;
    }
    // The time since the program was started, in ms.
    qint64 elapsed() const { return clock_.elapsed(); }
    // When the trace showed each message box so far (elapsed()), in order.
    QList<qint64> messageTimes()
    {
        trace();
        return messageTimes_;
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
    int driven_ = 0;
    QElapsedTimer clock_;
    qsizetype timedUpTo_ = 0;
    QList<qint64> messageTimes_;
};
