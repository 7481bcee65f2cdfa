// Printing through the office kept running for the program, with the real
// LibreOffice behind a stand-in start script: an office that asks to be
// started again (code 81, as on a new profile) is started once more and the
// documents go through it, never through a one-off conversion; an office
// that cannot come up hands the document to the one-off conversion without
// waiting out the pipe's limit; a document the office answers it cannot read
// is not tried again by a one-off conversion. While a document is made the
// hourglass shows and the event loop runs.

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxBook.h"
#include "tests/platform/documents/KeptOfficeFixture.h"
#include "tests/support/StubProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

QStringList Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class KeptOfficeStartsTest : public QObject, KeptOfficeFixture
{
    Q_OBJECT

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
    void initTestCase() { findRealOffice(); }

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
        // An ended office is not waited for: waiting for its pipe would take
        // the pipe's whole 30 s, however fast the machine.
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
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

QTEST_MAIN(KeptOfficeStartsTest)
#include "test_kept_office_starts.moc"
