// Printing through the office kept running for the program. Two printing
// programs of one user (real processes) each keep an office of their own:
// the first ending leaves the second's office serving it; a program killed
// takes its office and converter with it, and the next program prints at
// once. (How the office is started and what happens when it cannot serve:
// test_kept_office_starts.)

#include "tests/platform/documents/KeptOfficeFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The state letter of process `pid` from /proc ('Z' for one ended but not
// yet reaped), and its parent; a blank when there is no such process.
QChar ProcessState(qint64 pid, qint64 *parent = nullptr)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return u' ';
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2)
        return u' ';
    if (parent)
        *parent = fields[1].toLongLong();
    return QChar::fromLatin1(fields[0].at(0));
}

bool ProcessRuns(qint64 pid)
{
    const QChar state = ProcessState(pid);
    return state != u' ' && state != u'Z';
}

QString ProcessName(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

// The processes `pid` started, and theirs, as /proc shows them now.
QList<qint64> Descendants(qint64 pid)
{
    QMultiHash<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        qint64 parent = 0;
        if (number && ProcessRuns(child) && ProcessState(child, &parent) != u' ')
            children.insert(parent, child);
    }
    QList<qint64> found;
    QList<qint64> next{pid};
    while (!next.isEmpty()) {
        const QList<qint64> below = children.values(next.takeFirst());
        found << below;
        next << below;
    }
    return found;
}

// A program that prints, in a process of its own (the probe's "office"):
// each print() sends it a PDF path and returns its answer.
class PrintingProgram
{
public:
    PrintingProgram()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KLUBBIX_PROBE), {QStringLiteral("office")});
        process.waitForStarted();
    }
    ~PrintingProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kHangLimitMs);
        }
    }

    // The answer to one receipt printed into `pdf`: "printed <conversions
    // through the kept office> <office starts> <converter starts>" or
    // "failed: ...". The office's first start on a new profile takes a while.
    QString print(const QString &pdf)
    {
        process.write(pdf.toUtf8() + '\n');
        QElapsedTimer waited;
        waited.start();
        while (!process.canReadLine() && process.state() == QProcess::Running && waited.elapsed() < 150000)
            process.waitForReadyRead(1000);
        return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed()
                                     : QStringLiteral("no answer");
    }
    // The program's end, as when its user closes it.
    bool end()
    {
        process.closeWriteChannel();
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QProcess process;
};

// The three counts of a "printed" answer; empty for any other.
QList<int> Printed(const QString &answer)
{
    const QStringList words = answer.split(u' ');
    if (words.size() != 4 || words[0] != u"printed")
        return {};
    return {words[1].toInt(), words[2].toInt(), words[3].toInt()};
}

} // namespace

class KeptOfficeTest : public QObject, KeptOfficeFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { findRealOffice(); }

    // The desk's Klubbix and Customer on one workstation: the first ending
    // between two receipts of the second leaves the second's office serving
    // it. Its second receipt goes through the office and converter it
    // started, no new one and no one-off conversion (which would follow
    // the pipe's 30 s wait for an office that another program stopped).
    void twoProgramsEachKeepTheirOwnOffice()
    {
        // The second starts once the first's office serves.
        PrintingProgram first;
        const QString firstAnswer = first.print(file(QStringLiteral("first.pdf")));
        QVERIFY2(!Printed(firstAnswer).isEmpty(), qPrintable(firstAnswer));
        PrintingProgram second;
        const QString answer = second.print(file(QStringLiteral("second.pdf")));
        const QList<int> before = Printed(answer);
        QVERIFY2(!before.isEmpty(), qPrintable(answer));
        QCOMPARE(before[0], 1);
        QVERIFY(QFileInfo(file(QStringLiteral("second.pdf"))).size() > 0);

        QVERIFY(first.end());
        const QString again = second.print(file(QStringLiteral("second-again.pdf")));
        const QList<int> after = Printed(again);
        QVERIFY2(!after.isEmpty(), qPrintable(again));
        QCOMPARE(after[0], before[0] + 1); // through the kept office, no one-off
        QCOMPARE(after[1], before[1]);     // the office it started
        QCOMPARE(after[2], before[2]);     // and the same converter
        QVERIFY(QFileInfo(file(QStringLiteral("second-again.pdf"))).size() > 0);
        QVERIFY(second.end());
    }

    // Killed, a program takes its office and converter with it; the next
    // program prints through an office of its own at once.
    void killedProgramTakesItsOfficeAlong()
    {
        QList<qint64> started;
        {
            PrintingProgram killed;
            const QString answer = killed.print(file(QStringLiteral("killed.pdf")));
            QVERIFY2(!Printed(answer).isEmpty(), qPrintable(answer));
            started = Descendants(killed.process.processId());
            QStringList names;
            for (const qint64 pid : started)
                names << ProcessName(pid);
            QVERIFY2(names.contains(QStringLiteral("soffice.bin")) && names.contains(QStringLiteral("python3")),
                     qPrintable(names.join(u' ')));
            QCOMPARE(::kill(pid_t(killed.process.processId()), SIGKILL), 0);
            QVERIFY(killed.process.waitForFinished(kHangLimitMs));
        }
        const auto orphans = [&] {
            QStringList running;
            for (const qint64 pid : started)
                if (ProcessRuns(pid))
                    running << QString::number(pid) + u' ' + ProcessName(pid);
            return running;
        };
        QTRY_VERIFY2(orphans().isEmpty(), qPrintable(orphans().join(QStringLiteral(", "))));

        PrintingProgram next;
        const QString answer = next.print(file(QStringLiteral("next.pdf")));
        const QList<int> printed = Printed(answer);
        QVERIFY2(!printed.isEmpty(), qPrintable(answer));
        QCOMPARE(printed[0], 1);
        QVERIFY(next.end());
    }
};

QTEST_MAIN(KeptOfficeTest)
#include "test_kept_office.moc"
