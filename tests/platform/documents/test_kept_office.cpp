// Printing through the office kept running for the program. Two printing
// programs of one user (real processes) each keep an office of their own:
// the first ending leaves the second's office serving it; a program killed
// takes its office and converter with it, and the next program prints at
// once. With the real LibreOffice behind a stand-in start script: an office
// that asks to be started again (code 81, as on a new profile) is started
// once more and the documents go through it, never through a one-off
// conversion; an office that cannot come up hands the document to the
// one-off conversion without waiting out the pipe's limit; a document the
// office answers it cannot read is not tried again by a one-off conversion.
// While a document is made the hourglass shows and the event loop runs.

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "platform/documents/XlsxBook.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

QByteArray SmallWorkbook()
{
    XlsxBook book;
    book.text(0, 0, QStringLiteral("KVITTO"));
    book.number(1, 0, 1234);
    QString error;
    const QByteArray bytes = book.finish(&error);
    if (bytes.isEmpty())
        qFatal("workbook not written: %s", qPrintable(error));
    return bytes;
}

bool WriteScript(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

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
            process.waitForFinished(5000);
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

class KeptOfficeTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QString realOffice;

    QString file(const QString &name) const { return env.root() + u'/' + name; }

    // Prints one document into a PDF file through the real output; notes the
    // cursor a timer saw while the document was being made.
    std::optional<PreparedDocument> printDocument(const QString &name, QString *cursorSeen, QString *error)
    {
        OfficeOutput output;
        OutputRequest request;
        request.mode = OutputMode::Print;
        request.printer.pdfFile = file(name + QStringLiteral(".pdf"));
        bool making = true;
        *cursorSeen = QStringLiteral("timer not run while the document was made");
        QTimer::singleShot(0, this, [&] {
            if (!making)
                return;
            const QCursor *cursor = QApplication::overrideCursor();
            *cursorSeen = cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait")
                                                                       : QStringLiteral("not the hourglass");
        });
        auto prepared = output.prepare({SmallWorkbook(), name}, request, error);
        making = false;
        return prepared;
    }

private Q_SLOTS:
    void initTestCase()
    {
        realOffice = CurrentOfficePrograms().office;
        if (realOffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        // The profile is the test's own, new.
        QVERIFY(OfficeProfile(QStringLiteral("office")).startsWith(env.home()));
    }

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
            QVERIFY(killed.process.waitForFinished(5000));
        }
        const auto orphans = [&] {
            QStringList running;
            for (const qint64 pid : started)
                if (ProcessRuns(pid))
                    running << QString::number(pid) + u' ' + ProcessName(pid);
            return running;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(orphans().isEmpty(), qPrintable(orphans().join(QStringLiteral(", "))), 10000);

        PrintingProgram next;
        const QString answer = next.print(file(QStringLiteral("next.pdf")));
        const QList<int> printed = Printed(answer);
        QVERIFY2(!printed.isEmpty(), qPrintable(answer));
        QCOMPARE(printed[0], 1);
        QVERIFY(next.end());
    }

    void officeAskingForRestartIsStartedOnceAndKept()
    {
        const QString starts = file(QStringLiteral("office-starts"));
        // The first start makes the profile and asks for another start, as
        // LibreOffice does on a new profile; later starts are the office.
        const QByteArray script = "#!/bin/sh\n"
                                  "echo start >> '" + starts.toUtf8() + "'\n"
                                  "if [ ! -e '" + starts.toUtf8() + ".once' ]; then\n"
                                  "  : > '" + starts.toUtf8() + ".once'\n"
                                  "  '" + realOffice.toUtf8() + "' --terminate_after_init \"$@\"\n"
                                  "  exit 81\n"
                                  "fi\n"
                                  "exec '" + realOffice.toUtf8() + "' \"$@\"\n";
        QVERIFY(WriteScript(file(QStringLiteral("office")), script));
        QVERIFY(WriteArgumentRecorder(file(QStringLiteral("one-off"))));
        qputenv("STUB_OUTPUT", file(QStringLiteral("one-off-called")).toUtf8());
        SetOfficePrograms(OfficePrograms{file(QStringLiteral("office")), file(QStringLiteral("one-off")), {}});
        const KeptOfficeCounts before = KeptOfficeStatistics();

        // As when an auction opens: the office starts; the first receipt
        // follows at once and waits for the office to come up.
        StartKeptOffice();
        for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
            QString cursor, error;
            const auto prepared = printDocument(name, &cursor, &error);
            QVERIFY2(prepared, qPrintable(name + u':' + error));
            QVERIFY2(QFileInfo(prepared->file).size() > 0, qPrintable(name));
            QCOMPARE(cursor, QStringLiteral("wait"));
        }
        QVERIFY(!QApplication::overrideCursor());

        const KeptOfficeCounts after = KeptOfficeStatistics();
        QCOMPARE(Lines(starts).size(), 2);
        QCOMPARE(after.officeStarts - before.officeStarts, 2);
        QCOMPARE(after.converterStarts - before.converterStarts, 1);
        QCOMPARE(after.conversions - before.conversions, 2);
        QVERIFY2(!QFile::exists(file(QStringLiteral("one-off-called"))), "a one-off conversion was started");
        SetOfficePrograms(std::nullopt);
    }

    void officeThatEndsHandsTheDocumentToTheOneOffConversion()
    {
        const QString starts = file(QStringLiteral("failing-starts"));
        QVERIFY(WriteScript(file(QStringLiteral("failing-office")),
                            "#!/bin/sh\necho start >> '" + starts.toUtf8() + "'\nexit 3\n"));
        QVERIFY(WriteArgumentRecorder(file(QStringLiteral("one-off"))));
        const QString called = file(QStringLiteral("one-off-called-2"));
        qputenv("STUB_OUTPUT", called.toUtf8());
        SetOfficePrograms(OfficePrograms{file(QStringLiteral("failing-office")), file(QStringLiteral("one-off")), {}});

        QElapsedTimer timer;
        timer.start();
        const QString xlsx = file(QStringLiteral("failing.xlsx"));
        QFile out(xlsx);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(SmallWorkbook());
        out.close();
        QString error;
        // The stand-in converts nothing: the conversion fails and says so.
        QVERIFY(!ConvertToPdf(xlsx, file(QStringLiteral("failing.pdf")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(file(QStringLiteral("failing.pdf"))));
        QVERIFY(WaitForRecordedArguments(called).contains(xlsx.toUtf8()));
        QCOMPARE(Lines(starts).size(), 1);
        // An ended office is not waited for: far below the pipe's 30 s.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        SetOfficePrograms(std::nullopt);
    }

    // A file the office answers it cannot load is not tried again by a
    // one-off conversion; the office goes on serving the next document.
    void documentTheOfficeCannotReadIsTriedOnce()
    {
        QVERIFY(WriteArgumentRecorder(file(QStringLiteral("one-off"))));
        const QString called = file(QStringLiteral("one-off-called-3"));
        qputenv("STUB_OUTPUT", called.toUtf8());
        SetOfficePrograms(OfficePrograms{{}, file(QStringLiteral("one-off")), {}});
        const KeptOfficeCounts before = KeptOfficeStatistics();

        QByteArray noise(8192, '\0');
        QRandomGenerator generator(49);
        generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QString unreadable = file(QStringLiteral("unreadable.xlsx"));
        const QString good = file(QStringLiteral("good.xlsx"));
        for (const auto &[path, bytes] : {std::pair{unreadable, noise}, std::pair{good, SmallWorkbook()}}) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        }
        QString error;
        QVERIFY(!ConvertToPdf(unreadable, file(QStringLiteral("unreadable.pdf")), &error));
        QVERIFY2(error.startsWith(QStringLiteral("LibreOffice kunde inte göra om dokumentet till PDF. ")),
                 qPrintable(error));
        QVERIFY2(!QFile::exists(called), "a one-off conversion was started");

        QVERIFY2(ConvertToPdf(good, file(QStringLiteral("good.pdf")), &error), qPrintable(error));
        const KeptOfficeCounts after = KeptOfficeStatistics();
        QCOMPARE(after.conversions - before.conversions, 1);
        QVERIFY(!QFile::exists(called));
        SetOfficePrograms(std::nullopt);
    }
};

QTEST_MAIN(KeptOfficeTest)
#include "test_kept_office.moc"
