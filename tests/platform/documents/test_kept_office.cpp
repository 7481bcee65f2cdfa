// Printing through the office kept running for the program, with the real
// LibreOffice behind a stand-in start script: an office that asks to be
// started again (code 81, as on a new profile) is started once more and the
// documents go through it, never through a one-off conversion; an office
// that cannot come up hands the document to the one-off conversion without
// waiting out the pipe's limit. While a document is made the hourglass shows
// and the event loop runs.

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "platform/documents/XlsxBook.h"
#include "tests/support/StubProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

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
};

QTEST_MAIN(KeptOfficeTest)
#include "test_kept_office.moc"
