// The files of a Swedish workstation (LANG=sv_SE.UTF-8, whose numbers have a
// decimal comma), on both engines: the object export's workbook holds its
// numbers, column widths and page margins with a point and is read again by
// the import with its object numbers whole; a receipt printed through the
// office (which starts with the workstation's environment) keeps its page
// margins and its footer.

#include "documents/BuyerDocument.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/ZipEntries.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Locales.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/Rows.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace klubbix;

namespace {

const bool kSwedish = StartAsSwedishWorkstation();

const QString kAuction = QStringLiteral("Vårauktion");
const QString kOther = QStringLiteral("Höstauktion");

// The numbers written in the attributes and values of a workbook part that
// have a decimal comma.
QStringList commaNumbers(const QByteArray &part)
{
    static const QRegularExpression comma(QStringLiteral("(=\"|<v>)-?[0-9]+,[0-9]+"));
    QStringList found;
    for (auto it = comma.globalMatch(QString::fromUtf8(part)); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

} // namespace

class SwedishWorkstationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(kSwedish);
        if (!SwedishNumbersInstalled())
            QFAIL("the locale sv_SE.UTF-8 is not installed (localedef -i sv_SE -f UTF-8 sv_SE.UTF-8)");
    }

    // Objects 4.5 and 12.1 exported, the workbook's sheet read as XML, then
    // imported into another auction.
    void exportedWorkbookImportsAgain_data() { AddEngineRows(); }
    void exportedWorkbookImportsAgain()
    {
        QFETCH(SqlEngine, engine);
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, engine);
        QList<ShownMessage> shown;
        RecordMessages(shown);
        RecordingOutput output;
        SetDocumentOutput(&output);
        gblCurrentAuction = kAuction;
        InsertObject(PlainObject(4.5, kAuction));
        InsertObject(PlainObject(12.1, kAuction));

        frmExportera exporter;
        exporter.titleWindow = nullptr;
        exporter.Command3_Click();
        SetDocumentOutput(nullptr);
        QByteArray xlsx;
        for (const RecordingOutput::Call &call : output.calls)
            if (call.kind == RecordingOutput::Call::Prepare)
                xlsx = call.xlsx;
        QVERIFY(!xlsx.isEmpty());
        QHash<QString, QByteArray> parts;
        QString error;
        QVERIFY2(ReadZipEntries(xlsx, &parts, &error), qPrintable(error));
        const QByteArray sheet = parts.value(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains("<v>4.5</v>"));
        QVERIFY(sheet.contains("<v>12.1</v>"));
        QVERIFY2(QRegularExpression(QStringLiteral("<col [^>]*width=\"[0-9]+\\.[0-9]+\""))
                     .match(QString::fromUtf8(sheet))
                     .hasMatch(),
                 sheet.constData());
        QVERIFY2(sheet.contains("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\""), sheet.constData());
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            QVERIFY2(commaNumbers(it.value()).isEmpty(),
                     qPrintable(it.key() + QStringLiteral(": ") + commaNumbers(it.value()).join(u' ')));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(xlsx) == xlsx.size());
        file.close();
        shown.clear();
        gblCurrentAuction = kOther;
        frmImporteraExcel importer;
        importer.ImportObjectsFromExcel(path);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Import av data är klar. Auktionen måste nu startas om!\n\nInlästa objekt: 2."));
        for (const double number : {4.5, 12.1}) {
            const auto copy = ObjectStore::ReadObject(gblConnection(), kOther, number);
            QVERIFY2(copy && *copy, qPrintable(QString::number(number)));
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kOther}), qint64(2));
        SetMessageHook({});
    }

    // A receipt printed into a PDF file through LibreOffice, which starts
    // with the workstation's environment: its footer is there.
    void receiptThroughTheOfficeKeepsItsFooter_data() { AddEngineRows(); }
    void receiptThroughTheOfficeKeepsItsFooter()
    {
        QFETCH(SqlEngine, engine);
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        TestEnvironment env;
        OPEN_UPGRADED_ON(env, engine);
        QList<ShownMessage> shown;
        RecordMessages(shown);
        gblCurrentAuction = kAuction;
        gblVatPercent = QStringLiteral("25");
        gblBuyerFeePercent = QStringLiteral("12,5");
        gblHammerFee = QStringLiteral("20");
        gblVatFree = 0;
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 2000;
        InsertCustomer(7);
        InsertObject(4.5, {{QStringLiteral("kundnr_köp"), QStringLiteral("7")}, {QStringLiteral("pris"), QStringLiteral("1000")}},
                     kAuction);

        QTemporaryDir dir;
        OutputRequest request;
        request.mode = OutputMode::Print;
        request.printer.pdfFile = dir.filePath(QStringLiteral("kvitto.pdf"));
        QVERIFY(WriteBuyerDocument(QStringLiteral("7"), QString(), 17, false, false, request));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(pdf::PageCount(request.printer.pdfFile), 1);
        const QStringList lines = pdf::PageLines(request.printer.pdfFile, 1);
        const QString text = lines.join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("KVITTO")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1 395")), qPrintable(text)); // 1000 + 125 + 20 + 250
        QVERIFY2(text.contains(QStringLiteral("Sida 1 av 1")), qPrintable(text));
        // The sheet's margins (0.7 inch at the sides, 0.75 at the top: 50.4
        // and 54 points), not the paper's edge.
        const QList<pdf::Word> words = pdf::Words(request.printer.pdfFile);
        QVERIFY(!words.isEmpty());
        for (const pdf::Word &word : words)
            QVERIFY2(word.xMin >= 50 && word.yMin >= 50,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(word.text).arg(word.xMin).arg(word.yMin)));
        SetMessageHook({});
    }
};

QTEST_MAIN(SwedishWorkstationTest)
#include "test_swedish_workstation_pg.moc"
