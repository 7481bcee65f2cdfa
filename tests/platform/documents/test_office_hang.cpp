// An office that hangs is ended whole, with the office its start script
// started: in the tests' own conversions and in the office the program keeps
// for printing. And the limit of one test function covers the waits for the
// office that one function makes. The office here is a stand-in: a start
// script that starts a child of its own, as soffice starts soffice.bin, and
// then waits, as a hung office does. The real office kept for printing,
// stopped as a hung one is, costs one document its limit and is replaced
// at once for the next.

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "platform/documents/XlsxBook.h"
#include "shared/core/PlatformWords.h"
#include "tests/support/OfficeConvert.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// The state letter of process `pid` from /proc ('Z' for one ended but not
// yet reaped); a blank when there is no such process.
QChar processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return u' ';
    // "pid (name) state ...": the name may hold blanks and brackets.
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() ? QChar::fromLatin1(line.at(state)) : u' ';
}

bool processRuns(qint64 pid)
{
    const QChar state = processState(pid);
    return state != u' ' && state != u'Z';
}

// A stand-in office at `path`: it starts a child that ignores the request to
// end (SIGTERM), as an office busy elsewhere may, writes the child's process
// id into `childFile`, and waits for it.
bool writeHangingOffice(const QString &path, const QString &childFile)
{
    const QByteArray child = QFile::encodeName(childFile);
    return WriteScript(path, "#!/bin/sh\n"
                             "(trap '' TERM; exec sleep 600) &\n"
                             "echo $! > '" + child + ".part'\n"
                             "mv '" + child + ".part' '" + child + "'\n"
                             "wait\n");
}

// The office this program started itself (soffice.bin); 0 when none runs.
qint64 ownOffice()
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(soffice.bin)") && fields.size() > 1 && fields[0] != "Z" &&
            fields[1].toLongLong() == ::getpid())
            return entry.toLongLong();
    }
    return 0;
}

// The process id the stand-in wrote into `childFile`; 0 until it did.
qint64 childOf(const QString &childFile)
{
    QFile file(childFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

} // namespace

class OfficeHangTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QList<qint64> children;

    QString file(const QString &name) const { return env.root() + u'/' + name; }

    // Waits for the stand-in's child named in `childFile`: its process id
    // into *child.
    void waitForChild(const QString &childFile, qint64 *child)
    {
        QTRY_VERIFY((*child = childOf(childFile)) > 0);
        children << *child;
    }

private Q_SLOTS:
    void initTestCase() { SetPlatformWording(&PlatformWords); }

    void cleanup()
    {
        // Nothing of a failed check is left running.
        for (const qint64 child : std::as_const(children))
            if (processRuns(child))
                ::kill(pid_t(child), SIGKILL);
        children.clear();
    }

    // ctest gives every test the function limit in its environment, and it
    // covers two conversions that each take the office's whole limit.
    void theFunctionLimitIsInTheEnvironment()
    {
        const QByteArray given = qgetenv("QTEST_FUNCTION_TIMEOUT");
        QVERIFY2(!given.isEmpty(), "QTEST_FUNCTION_TIMEOUT is not set: run the test through ctest, which sets it");
        bool number = false;
        const qint64 limit = given.toLongLong(&number);
        QVERIFY2(number, given.constData());
        QCOMPARE(limit, qint64(kTestFunctionLimitMs));
        QVERIFY(limit > 2 * qint64(kOfficeHangLimitMs));
        QVERIFY(limit < qint64(kTestLimitMs));
    }

    // The tests' own conversion gives up on a hung office at its limit and
    // ends it whole: the start script and the office it started.
    void aHungConversionIsEndedWhole()
    {
        const QString bin = file(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString childFile = file(QStringLiteral("conversion-child"));
        QVERIFY(writeHangingOffice(bin + QStringLiteral("/soffice"), childFile));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        const QString csv = file(QStringLiteral("rows.csv"));
        QFile rows(csv);
        QVERIFY(rows.open(QIODevice::WriteOnly));
        rows.write("1;Vas\n");
        rows.close();

        // A limit of seconds stands for the ten minutes: the stand-in never ends.
        const QString made = ConvertWithOffice(csv, QStringLiteral("xls"), file(QStringLiteral("out")), 3000);
        qputenv("PATH", path);
        QCOMPARE(made, QString());
        qint64 child = 0;
        waitForChild(childFile, &child);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!processRuns(child));
    }

    // The office kept for printing is ended whole when the program ends it,
    // also where the office is a start script (no soffice.bin beside it) and
    // what it started does not end when asked.
    void theKeptOfficeIsEndedWhole()
    {
        const QString childFile = file(QStringLiteral("kept-child"));
        QVERIFY(writeHangingOffice(file(QStringLiteral("kept-office")), childFile));
        SetOfficePrograms(OfficePrograms{file(QStringLiteral("kept-office")), {}, {}});
        StartKeptOffice();
        qint64 child = 0;
        waitForChild(childFile, &child);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(processRuns(child));

        StopKeptOffice();
        SetOfficePrograms(std::nullopt);
        QTRY_VERIFY(!processRuns(child));
    }

    // The real office, up and serving, stops answering (its process
    // stopped): the document waits for the office's limit and fails with the
    // reason, without a one-off conversion after it; the office is ended and
    // a fresh one started at once, which converts the next document.
    void aHungKeptOfficeIsReplaced()
    {
        if (CurrentOfficePrograms().office.isEmpty())
            QSKIP("LibreOffice is not installed");
        QVERIFY(WriteArgumentRecorder(file(QStringLiteral("one-off"))));
        const QString oneOff = file(QStringLiteral("one-off-called"));
        qputenv("STUB_OUTPUT", QFile::encodeName(oneOff));
        SetOfficePrograms(OfficePrograms{{}, file(QStringLiteral("one-off")), {}});
        XlsxBook book;
        book.text(0, 0, QStringLiteral("KVITTO"));
        QString error;
        const QByteArray bytes = book.finish(&error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        const QString xlsx = file(QStringLiteral("kvitto.xlsx"));
        QFile workbook(xlsx);
        QVERIFY(workbook.open(QIODevice::WriteOnly) && workbook.write(bytes) == bytes.size());
        workbook.close();

        QVERIFY2(ConvertToPdf(xlsx, file(QStringLiteral("first.pdf")), &error), qPrintable(error));
        const qint64 office = ownOffice();
        QVERIFY(office > 0);
        children << office;
        const KeptOfficeCounts before = KeptOfficeStatistics();
        QCOMPARE(::kill(pid_t(office), SIGSTOP), 0);
        SetOfficeLimits(OfficeLimits{2000, 2000});
        QVERIFY(!ConvertToPdf(xlsx, file(QStringLiteral("hung.pdf")), &error));
        QCOMPARE(error, QStringLiteral("LibreOffice svarade inte på 4 sekunder och startas om till nästa dokument."));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("hung.pdf"))));
        QVERIFY2(!QFile::exists(oneOff), "a one-off conversion was started after the hang");
        QVERIFY(!processRuns(office));
        QCOMPARE(KeptOfficeStatistics().officeStarts - before.officeStarts, 1);

        // The next document: the fresh office, however long it takes to come up.
        SetOfficeLimits(std::nullopt);
        QVERIFY2(ConvertToPdf(xlsx, file(QStringLiteral("next.pdf")), &error), qPrintable(error));
        QVERIFY(QFileInfo(file(QStringLiteral("next.pdf"))).size() > 0);
        const KeptOfficeCounts after = KeptOfficeStatistics();
        QCOMPARE(after.conversions - before.conversions, 1);
        QCOMPARE(after.officeStarts - before.officeStarts, 1);
        QVERIFY(!QFile::exists(oneOff));
        StopKeptOffice();
        SetOfficePrograms(std::nullopt);
    }
};

QTEST_MAIN(OfficeHangTest)
#include "test_office_hang.moc"
