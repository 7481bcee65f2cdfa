// The object export and import and the customer import on a real database
// with real workbooks: the export's cells read back, the title during and
// after the run, an export → import round trip (.xlsx, and .xls made by
// LibreOffice), the refusals of bad sheets with nothing stored, and the
// customer import through the customer list window.

#include "documents/ObjectSheet.h"
#include "klubbix/customers/frmAddKund.h"
#include "klubbix/payments/CustomerImport.h"
#include "klubbix/payments/ExcelFiles.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"
#include "platform/ui/Desktop.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Messages.h"
#include "tests/support/OfficeConvert.h"
#include "tests/support/Rows.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/Workbooks.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>
#include <QElapsedTimer>
#include <QTest>

using namespace klubbix;

namespace {

// The auction every test starts in; the round trips import into kOther instead, so the copied
// numbers don't clash with the exported objects that are still stored.
const QString kAuction = QStringLiteral("Vårauktion");
const QString kOther = QStringLiteral("Höstauktion");
// The object import's one message for every failure whose reason is written to the dialog's log
// instead, such as a damaged workbook, a bad number or a taken number.
const QString kGeneralFailure = QStringLiteral(
    "Fel inträffade vid import av data. Se log för vidare ledtråd till var felet kan ligga. Korrigera sedan i "
    "Excel-dokument och prova igen.");
// The plain done text; imported() adds the count to it, and the gap cases add the ending row after
// that.
const QString kImported = QStringLiteral("Import av data är klar. Auktionen måste nu startas om!");
// The import's done message for `count` objects read, with nothing left
// below the empty row.
QString imported(int count) { return kImported + QStringLiteral("\n\nInlästa objekt: %1.").arg(count); }
// Shown alone, with no reason in the log, when a required cell is empty; the "empty C" case leaves
// the price out.
const QString kMissing =
    QStringLiteral("Vissa fält saknar data. Import avbruten. Korrigera Excel-ark och försök igen!");
// Shown when column G holds anything other than the exact "Droit De Suite" or "0"; both the
// lower-case text and an empty cell end here.
const QString kColumnG =
    QStringLiteral("Kolumn G saknar korrekt data. Import avbruten. Korrigera Excel-ark och försök igen!");

// A sheet's cells from A1.
using Cells = SheetCells;

// Returns the path written; badSheets treats an empty result as a failed write.
QString writeSheet(const QString &path, const Cells &rows) { return WriteSheet(path, rows); }

// An object row of the sheet (A to M).
QVariantList objectRow(const QVariant &number, const QVariant &price = "100", const QVariant &dds = "0",
                       const QVariant &description = "Vas")
{
    // Indexes as the tests use them: 4 is E (reserve), 5 is F (estimate), 6 is G (droit de suite),
    // 8 is I (buyer, left empty), 9 is J (extra description, empty), 10 is K (condition) and 11 is
    // L (start price). Every row is filled with valid values, so a case changes one cell and the
    // fault is known.
    return {number, description, price, "7", "50", "80", dds, "V", QVariant(), QVariant(), "Fin", "10", "Glas"};
}

Cells objectSheet(const QList<QVariantList> &rows)
{
    // Two rows above the objects, like the export's note in A1 and its headers in row 2, so the
    // first object is on row 3; the log's "Rad 3", "Rad 4" and "Rad 5" count from this.
    Cells cells{{"note"}, {"headers"}};
    cells << rows;
    return cells;
}

// The workbook at `path` again, its shared strings cut in half (as a
// half-saved file has them); the new file's path.
QString cutSharedStrings(const QString &path)
{
    // Unpacks every zip entry, keeps all but xl/sharedStrings.xml unchanged and halves that one's
    // bytes, so the file is still a valid zip while one part is broken XML.
    QFile in(path);
    QHash<QString, QByteArray> entries;
    QString error;
    // An empty path is returned on any failure, and the import then sees no readable file.
    if (!in.open(QIODevice::ReadOnly) || !ReadZipEntries(in.readAll(), &entries, &error))
        return {};
    QList<QPair<QString, QByteArray>> parts;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        parts.append({it.key(), it.key() == u"xl/sharedStrings.xml" ? it.value().left(it.value().size() / 2) : it.value()});
    // "whole.xlsx" becomes "whole-cut.xlsx" beside it, and the source workbook is left untouched.
    const QString cut = QString(path).replace(".xlsx", "-cut.xlsx");
    QFile out(cut);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteZipEntries(parts, &error)) <= 0)
        return {};
    return cut;
}

// Counts only one auction's rows, so a test can tell an import into kOther from the objects that
// stay in kAuction.
qint64 objects(const QString &auction) { return QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {auction}); }

} // namespace

// Each test runs on the real database from OpenTranslatedDatabase; init() empties the objects and
// customers first, and the fixtures stand in for message boxes, document output and the file
// chooser.
class ExcelTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records each message box instead of showing it; tests read texts() and shown[i].icon.
    MessageFixture messages;
    // Keeps each export's calls and the workbook bytes given to it, so the sheet can be read back
    // with no program opening it; failPrepare makes it fail with a reason.
    RecordingOutput output;
    QTemporaryDir dir;
    // What the file chooser returns; reset() stands in for the clerk pressing cancel.
    std::optional<QString> chosen;

    // The import dialog with `path` chosen, started.
    QStringList import(const QString &path, frmImporteraExcel *dialog = nullptr)
    {
        // A local dialog is used when none is given; tests pass their own to check its labels or
        // buttons afterwards.
        frmImporteraExcel own;
        frmImporteraExcel *w = dialog ? dialog : &own;
        chosen = path;
        // Command1 asks the chooser, which returns chosen, and Command2 starts the import; the
        // order matters because the start button stays off until a file is chosen.
        w->Command1_Click();
        w->Command2_Click();
        // The dialog's List1 log in order; on failure its last line holds the reason.
        QStringList log;
        for (int i = 0; i < w->List1->count(); ++i)
            log << w->List1->item(i)->text();
        return log;
    }

    QByteArray exportAuction(frmExportera &w)
    {
        // Cleared first so that only this run's Prepare call is found, not one left from a
        // previous export in the same test.
        output.calls.clear();
        w.Command3_Click();
        for (const auto &call : output.calls)
            if (call.kind == RecordingOutput::Call::Prepare)
                return call.xlsx;
        // Empty when no Prepare call was recorded.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every later test needs the translated database; the rest of the suite is pointless
        // without it.
        QVERIFY(OpenTranslatedDatabase(env));
        messages.install();
        SetDocumentOutput(&output);
        // The lambda reads chosen at call time, so each test only sets the member before clicking.
        SetExcelFileChooser([this] { return chosen; });
    }
    void init()
    {
        // Deleted before every test so counts start from zero; the objects table is shared by both
        // auctions.
        ExecOrFail("DELETE FROM objekt");
        ExecOrFail("DELETE FROM kund");
        messages.clear();
        output.calls.clear();
        // Reset because several tests switch the current auction to kOther before importing.
        gblCurrentAuction = kAuction;
    }

    // --- The reader ------------------------------------------------------------------

    void cellTexts()
    {
        // Seven cells on row 1 cover a decimal, an integer, zero, a repeating fraction, text with
        // blanks, a date-formatted number and a negative value.
        XlsxBook book;
        book.number(0, 0, 12.1);
        book.number(0, 1, 1500);
        book.number(0, 2, 0);
        book.number(0, 3, 1.0 / 3);
        book.text(0, 4, " 1500 ");
        lxw_format *date = book.newFormat();
        format_set_num_format(date, "yyyy-mm-dd");
        book.number(0, 5, 45413, date); // 2024-05-01
        book.number(0, 6, -2.5);
        QString error;
        const QString path = dir.filePath("texts.xlsx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(book.finish(&error));
        file.close();
        const auto sheet = ReadWorkbookSheet(path, &error);
        QVERIFY2(sheet, qPrintable(error));
        // Decimals come back with a comma, 1/3 with 15 significant digits, and text with its
        // blanks. The eighth entry is column H, which was never written, so a missing cell reads
        // as "".
        const QStringList expected{"12,1", "1500", "0", "0,333333333333333", " 1500 ", "2024-05-01", "-2,5", ""};
        for (int c = 0; c < expected.size(); ++c)
            QCOMPARE(SheetCellText(*sheet, c + 1, 1), expected[c]);
        // Row 2 was never written either, and a missing row gives an empty text too.
        QCOMPARE(SheetCellText(*sheet, 1, 2), QString());
    }

    void badFiles()
    {
        // A semicolon text with an .xlsx name, bytes that start like a zip but aren't one, a file
        // that doesn't exist and an empty path: each must return no sheet and a non-empty reason.
        const QString text = dir.filePath("not.xlsx");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("objektnr;beskrivning\n1;Vas\n");
        f.close();
        const QString fakeZip = dir.filePath("broken.xlsx");
        QFile z(fakeZip);
        QVERIFY(z.open(QIODevice::WriteOnly));
        z.write("PK\x03\x04 garbage");
        z.close();
        for (const QString &path : {text, fakeZip, dir.filePath("missing.xlsx"), QString()}) {
            QString error;
            QVERIFY(!ReadWorkbookSheet(path, &error));
            QVERIFY2(!error.isEmpty(), qPrintable(path));
        }
    }

    // An .xls read with libfreexl, and one with formulas read through the
    // office's conversion: never an empty value for a formula.
    void xlsFiles()
    {
        // LibreOffice turns CSV files into .xls for the reader; the first file holds a decimal, a
        // text with marked letters and a zero.
        const QString csv = dir.filePath("plain.csv");
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // LibreOffice reads a CSV in Latin-1 here.
        f.write("12.5,Vas med \xe5\xe4\xf6,0\n");
        f.close();
        const QString formulas = dir.filePath("formulas.csv");
        QFile g(formulas);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // A1 is 2, B1 multiplies it by 3 and C1 joins two texts, so the expected values are 6 and
        // "Droit De Suite".
        g.write("2,=A1*3,=\"Droit De \"&\"Suite\"\n");
        g.close();
        QTemporaryDir out;
        const QString plainXls = ConvertWithOffice(csv, "xls", out.path());
        const QString formulaXls = ConvertWithOffice(formulas, "xls", out.path());
        // An empty path means the conversion failed, and nothing can be read then.
        QVERIFY(!plainXls.isEmpty() && !formulaXls.isEmpty());
        QString error;
        auto sheet = ReadWorkbookSheet(plainXls, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(SheetCellText(*sheet, 1, 1), QString("12,5"));
        QCOMPARE(SheetCellText(*sheet, 2, 1), QString("Vas med åäö"));
        QCOMPARE(SheetCellText(*sheet, 3, 1), QString("0"));
        sheet = ReadWorkbookSheet(formulaXls, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(SheetCellText(*sheet, 2, 1), QString("6"));
        QCOMPARE(SheetCellText(*sheet, 3, 1), QString("Droit De Suite"));
    }

    // A half-saved workbook (its shared strings cut in half) stops both
    // imports with the reader's reason; nothing is stored.
    void damagedWorkbookImportsNothing()
    {
        // 200 distinct descriptions give the shared strings part enough content to be cut through.
        QList<QVariantList> rows;
        for (int i = 1; i <= 200; ++i)
            rows << objectRow(i, "100", "0", QString("Vas nr %1").arg(i));
        const QString reason = "Arbetsboken är skadad: Delen xl/sharedStrings.xml är inte giltig XML";
        // The object import, where the reason must be the log's last line and the message is only
        // the general failure.
        const QStringList log = import(cutSharedStrings(writeSheet(dir.filePath("whole.xlsx"), objectSheet(rows))));
        QCOMPARE(messages.texts(), QStringList{kGeneralFailure});
        QVERIFY2(!log.isEmpty() && log.last().startsWith(reason), qPrintable(log.join('\n')));
        // Nothing is stored even though the sheet's first part is readable.
        QCOMPARE(objects(kAuction), 0);

        messages.clear();
        Cells customerRows;
        for (int i = 1; i <= 100; ++i)
            customerRows << QVariantList{double(i), "Att", QString("Firma %1").arg(i), "Bo"};
        chosen = cutSharedStrings(writeSheet(dir.filePath("kunder.xlsx"), customerRows));
        frmAddKund *w = frmAddKund::Show();
        w->Command7_Click();
        // Unlike the object import, the customer import puts the reader's reason inside its one
        // critical message.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts()[0].startsWith("Fel inträffade vid import av data. " + reason),
                 qPrintable(messages.texts()[0]));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 0);
        w->close();
    }

    // --- The export ------------------------------------------------------------------

    void exportCells()
    {
        // Object 12.1 gets an empty buyer, a 5000-character extra description and a reserve of 50;
        // object 3 gets a null extra text and condition, buyer 7 and droit de suite on; object 4
        // gets an empty extra text; object 5 is in the other auction and must be left out.
        ObjectRow full = PlainObject(12.1, kAuction);
        full.description = "Vas, blå";
        full.buyer = "";
        full.extraDescription = QString(5000, u'x');
        full.reserve = "50";
        InsertObject(full);
        InsertObject(3, {{"BESKRIVNING_EXTRA", QVariant()}, {"SKICK", QVariant()}, {"kundnr_köp", "7"},
                         {"droitdesuit", "Droit De Suite"}},
                     kAuction);
        InsertObject(4, {{"BESKRIVNING_EXTRA", ""}}, kAuction);
        InsertObject(5, {}, kOther);

        QWidget main;
        main.setWindowTitle("Klubbix");
        frmExportera w;
        // The export writes its row count into this window's title while it runs and puts the old
        // title back afterwards.
        w.titleWindow = &main;
        QStringList titles;
        // Samples the title each time a row is added to the log, so three objects give three
        // samples.
        connect(w.List1->model(), &QAbstractItemModel::rowsInserted, this,
                [&] { titles << main.windowTitle(); });
        const QByteArray xlsx = exportAuction(w);
        QCOMPARE(messages.texts(), QStringList{"Export klar!"});
        // Preparing the workbook and then showing it; the first call recorded carries the Show
        // mode.
        QCOMPARE(output.calls.size(), 2);
        QCOMPARE(output.calls[0].mode, OutputMode::Show);
        // The title counts the rows at the pace of the event passes (the
        // first at once, then at most every 20 ms) and comes back afterwards.
        QCOMPARE(titles.size(), 3);
        QCOMPARE(titles.mid(0, 2), (QStringList{"Klubbix", "4"}));
        QVERIFY2(titles[2] == "4" || titles[2] == "5", qPrintable(titles[2]));
        QCOMPARE(main.windowTitle(), QString("Klubbix"));

        QString error;
        // Sheet 0 is read back from the bytes that were handed to the output.
        const auto sheet = ReadXlsxSheet(xlsx, 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(sheet->cell("A1").text,
                 QString("För att en import av data skall kunna ske måste denna struktur följas. Observera att fälten "
                         "objektnr, beskrivning, pris, droit de suite, Typ inte får lämnas tomma!!."));
        QCOMPARE(sheet->cell("G2").text, QString("Droit De Suite('Droit De Suite' = on, '0' = off"));
        QCOMPARE(sheet->cell("H2").text, QString("Typ (V=ordinary object, A=Biddingobject)"));
        QCOMPARE(sheet->cell("M2").text, QString("Kategori"));
        // Ordered by number: 3, 4, 12,1.
        QCOMPARE(sheet->cell("A3").type, XlsxCell::Type::Number);
        QCOMPARE(SheetCellText(*sheet, 1, 5), QString("12,1"));
        // I3 is the buyer 7; the empty buyer of 12.1 gives an empty I5 cell rather than an empty
        // text.
        QCOMPARE(sheet->cell("I3").text, QString("7"));
        QCOMPARE(sheet->cell("G3").text, QString("Droit De Suite"));
        QCOMPARE(sheet->cell("J3").type, XlsxCell::Type::Empty); // null memo
        QCOMPARE(sheet->cell("K3").type, XlsxCell::Type::Empty); // null condition
        QCOMPARE(sheet->cell("J4").type, XlsxCell::Type::Empty); // empty memo
        QCOMPARE(sheet->cell("J5").text, QString(5000, u'x'));
        QCOMPARE(sheet->cell("I5").type, XlsxCell::Type::Empty); // unsold
        QCOMPARE(sheet->cell("E5").text, QString("50"));
        // Only three object rows: the object in kOther is not exported.
        QVERIFY(!sheet->has("A6"));

        // The log has one line per object in number order; a description with a comma stays whole
        // inside the comma-joined line.
        QCOMPARE(w.List1->count(), 3);
        QCOMPARE(w.List1->item(0)->text(), QString("3, Vas, 0, 100, , , Droit De Suite, V, 7, , , Glas"));
        QCOMPARE(w.List1->item(2)->text(), QString("12,1, Vas, blå, 0, 100, 50, , 0, V, , , , Glas"));

        // The looks: Times New Roman, the blue header with white bold text.
        QHash<QString, QByteArray> entries;
        QVERIFY(ReadZipEntries(xlsx, &entries, &error));
        // The blue header fill and white font show up as ARGB colours in the styles part.
        const QByteArray styles = entries.value("xl/styles.xml");
        QVERIFY(styles.contains("Times New Roman"));
        QVERIFY(styles.contains("FF0000FF"));
        QVERIFY(styles.contains("FFFFFFFF"));

        // A second run appends to the same log.
        exportAuction(w);
        // The log is not cleared between runs, so 3 + 3 lines.
        QCOMPARE(w.List1->count(), 6);
    }

    // The logs of the export and the import show the ring of Å and the dots
    // of Ä and Ö of the descriptions they list.
    void logLinesSeenWhole()
    {
        // Two descriptions full of Å, Ä and Ö; MarksCutIn returns the log lines whose marks are
        // drawn cut off.
        InsertObject(1, {{"beskrivning", "Åkesson-Östergrens byrå"}}, kAuction);
        InsertObject(2, {{"beskrivning", "Ödmarks skåp"}}, kAuction);
        frmExportera exporter;
        // Shown and exposed so the list is laid out with real fonts before the marks are checked.
        exporter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exporter));
        exportAuction(exporter);
        QCOMPARE(exporter.List1->count(), 2);
        QStringList cut = MarksCutIn(exporter.List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

        // The import side uses other marked descriptions and numbers 5 and 6.
        const QString path = writeSheet(dir.filePath("marked.xlsx"),
                                        objectSheet({objectRow(5, "100", "0", "Änglunds kista"),
                                                      objectRow(6, "100", "0", "Örebrostol")}));
        frmImporteraExcel importer;
        importer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&importer));
        import(path, &importer);
        cut = MarksCutIn(importer.List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // A pass of events that takes longer than the pace (a slow paint) still
    // leaves the run its 20 ms before the next pass.
    void eventPacerCountsFromTheEndOfAPass()
    {
        // The single-shot runs inside the first pass of events and sleeps 40 ms, so that pass ends
        // well after it began.
        EventPacer pacer;
        int shown = 0;
        QTimer::singleShot(0, this, [] { QThread::msleep(40); });
        // The first call always processes events and runs the callback.
        QVERIFY(pacer.maybeProcess([&] { ++shown; }));
        QElapsedTimer gap;
        gap.start();
        // Called right after the slow pass; the 20 ms must count from where that pass ended, so it
        // returns false.
        const bool again = pacer.maybeProcess([&] { ++shown; });
        // If the second call took 15 ms or more, the timing can't show which start the pacer
        // counted from.
        if (gap.elapsed() >= 15)
            QSKIP("the machine stalled between two calls");
        QVERIFY(!again);
        // Only the first call ran the callback.
        QCOMPARE(shown, 1);
    }

    void exportEmptyAuction()
    {
        QWidget main;
        main.setWindowTitle("Klubbix");
        frmExportera w;
        w.titleWindow = &main;
        QStringList titles;
        // Listens to the title itself, so any change at all would be caught.
        connect(&main, &QWidget::windowTitleChanged, this, [&](const QString &t) { titles << t; });
        const QByteArray xlsx = exportAuction(w);
        QString error;
        const auto sheet = ReadXlsxSheet(xlsx, 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // With no objects the sheet still has the note in A1 and headers through M2, and nothing
        // on row 3.
        QVERIFY(sheet->has("A1") && sheet->has("M2"));
        QVERIFY(!sheet->has("A3"));
        QCOMPARE(w.List1->count(), 0);
        // No rows means the title is never touched, not even to be put back.
        QVERIFY(titles.isEmpty());
        QCOMPARE(messages.texts(), QStringList{"Export klar!"});
    }

    // With the real output the workbook is shown from the program's own
    // folder of shown documents: "Export klar!" says where it lies, and a
    // workbook no program opens is named with its whole path.
    void exportNamesWhereTheWorkbookIs_data()
    {
        // Whether the fake desktop opener reports that a program opened the file.
        QTest::addColumn<bool>("opened");
        QTest::newRow("a program opened it") << true;
        QTest::newRow("no program opened it") << false;
    }
    void exportNamesWhereTheWorkbookIs()
    {
        QFETCH(bool, opened);
        InsertObject(1, {}, kAuction);
        QList<QUrl> asked;
        // Stands in for the desktop: records each URL asked for and returns the row's answer.
        SetDesktopFileOpener([&](const QUrl &url) {
            asked << url;
            return opened;
        });
        // With no recording output the real one writes the file to disk and hands it to the
        // desktop opener.
        SetDocumentOutput(nullptr);
        // Puts back the recording output and clears the fake opener even when a check fails and
        // returns early.
        const auto restore = qScopeGuard([this] {
            SetDesktopFileOpener({});
            SetDocumentOutput(&output);
        });
        frmExportera w;
        // No title window, so no title is set during the run.
        w.titleWindow = nullptr;
        w.Command3_Click();
        QCOMPARE(asked.size(), 1);
        const QString file = asked[0].toLocalFile();
        // The file must really exist where it was offered.
        QVERIFY(QFile::exists(file));
        // A successful open names the file's place; a failed one turns into an export failure with
        // FileNotOpenedText for the whole path.
        QCOMPARE(messages.texts(), QStringList{opened ? "Export klar!\nFilen ligger här:\n" + file
                                                      : "Exporten kunde inte göras:\n" + FileNotOpenedText(file)});
    }

    void exportFailureShowsReason()
    {
        InsertObject(1, {}, kAuction);
        frmExportera w;
        w.titleWindow = nullptr;
        // The recording output fails its prepare with this reason; it is cleared right after the
        // run so later tests export normally.
        output.failPrepare = "no room";
        exportAuction(w);
        output.failPrepare.clear();
        QCOMPARE(messages.texts(), QStringList{"Exporten kunde inte göras:\nno room"});
    }

    // A text longer than a cell holds (32 767 characters) is written cut,
    // ending in "…", and the message names the objects and columns: the
    // first ten, the rest counted. The sheet imports again.
    void exportCutsTextsLongerThanACell()
    {
        // The ellipsis that ends every text cut to fit a cell.
        const QString ellipsis(QChar(0x2026));
        // Object 1's extra text is 40000 characters; objects 2 to 12 have descriptions one
        // character over the 32767 limit; object 13 is exactly at it and must stay whole.
        InsertObject(1, {{"BESKRIVNING_EXTRA", QString(40000, u'å')}}, kAuction);
        for (int number = 2; number <= 12; ++number)
            InsertObject(number, {{"beskrivning", QString(32768, u'x')}}, kAuction);
        InsertObject(13, {{"beskrivning", QString(32767, u'y')}}, kAuction);
        frmExportera w;
        w.titleWindow = nullptr;
        const QByteArray xlsx = exportAuction(w);
        QStringList named;
        // Twelve cut texts: object 1 and objects 2 to 10 are named, ten in all, and objects 11 and
        // 12 become "och 2 till".
        named << "Objekt 1: kolumnen Beskrivning extra";
        for (int number = 2; number <= 10; ++number)
            named << QString("Objekt %1: kolumnen Beskrivning").arg(number);
        QCOMPARE(messages.texts(),
                 QStringList{"Export klar!\n\nDessa texter är längre än de 32 767 tecken en cell rymmer och har kortats; "
                             "de slutar med \"…\":\n" + named.join('\n') + " och 2 till"});

        QString error;
        const auto sheet = ReadXlsxSheet(xlsx, 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // 32766 characters plus the ellipsis make exactly 32767. Object 1 is on row 3 and object 2
        // on row 4, and object 13 on row 15 is kept whole.
        QCOMPARE(sheet->cell("J3").text, QString(32766, u'å') + ellipsis);
        QCOMPARE(sheet->cell("B4").text, QString(32766, u'x') + ellipsis);
        QCOMPARE(sheet->cell("B15").text, QString(32767, u'y'));

        // Written to disk so the cut workbook goes through the ordinary import.
        const QString path = dir.filePath("cut.xlsx");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xlsx);
        }
        messages.clear();
        // Imported into the other auction, where all 13 numbers are free.
        gblCurrentAuction = kOther;
        import(path);
        QCOMPARE(messages.texts(), QStringList{imported(13)});
        QCOMPARE(objects(kOther), 13);
        // The stored copy keeps the cut text and its ellipsis.
        QCOMPARE((*ObjectStore::ReadObject(gblConnection(), kOther, 4))->description, QString(32766, u'x') + ellipsis);
    }

    // A NUL and the list's own separators in the texts of a few lots, as an
    // older file or another program leaves them: every lot is exported, each
    // such text without the characters a cell cannot hold, and the message
    // names them (also a text both cut and changed so).
    void exportWritesEveryLotPastAnOddByte()
    {
        // 110 objects, enough to show that no lot after an odd one is lost.
        for (int number = 1; number <= 110; ++number)
            InsertObject(number, {}, kAuction);
        // Object 31 gets a NUL in the middle of its description.
        ExecSqliteOrFail("UPDATE objekt SET beskrivning = 'Vas' || char(0) || 'med lock' WHERE objektnr = 31");
        // Object 40 gets ASCII characters 30 and 31 (record and unit separator) in its extra text.
        ExecSqliteOrFail("UPDATE objekt SET BESKRIVNING_EXTRA = 'a' || char(30) || 'b' || char(31) || 'c' WHERE "
                         "objektnr = 40");
        // hex of a 20000-byte zero blob is 40000 zeros, turned to 40000 x's after a leading NUL,
        // so this text is both too long and holds a character a cell can't hold.
        ExecSqliteOrFail("UPDATE objekt SET beskrivning = char(0) || replace(hex(zeroblob(20000)), '0', 'x') WHERE "
                         "objektnr = 50");
        frmExportera w;
        w.titleWindow = nullptr;
        const QByteArray xlsx = exportAuction(w);
        // The cut list and the dropped-characters list are separate; object 50 appears in both.
        QCOMPARE(messages.texts(),
                 QStringList{"Export klar!\n\nDessa texter är längre än de 32 767 tecken en cell rymmer och har "
                             "kortats; de slutar med \"…\":\nObjekt 50: kolumnen Beskrivning\n\nDessa texter har "
                             "tecken som en cell inte kan rymma och är skrivna utan dem:\nObjekt 31: kolumnen "
                             "Beskrivning\nObjekt 40: kolumnen Beskrivning extra\nObjekt 50: kolumnen Beskrivning"});
        QCOMPARE(w.List1->count(), 110);

        QString error;
        const auto sheet = ReadXlsxSheet(xlsx, 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // Each object n is on row n + 2, from row 3 to row 112.
        for (int number = 1; number <= 110; ++number)
            QCOMPARE(SheetCellText(*sheet, 1, number + 2), QString::number(number));
        QVERIFY(!sheet->has("A113"));
        // The NUL is dropped, not replaced, so the words join.
        QCOMPARE(sheet->cell("B33").text, QString("Vasmed lock"));
        QCOMPARE(sheet->cell("J42").text, QString("abc"));
        // Cutting to 32766 x's and the ellipsis gives the 32767-character limit.
        QCOMPARE(sheet->cell("B52").text, QString(32766, u'x') + QChar(0x2026));
    }

    // --- The import ------------------------------------------------------------------

    void roundTrip_data()
    {
        // The same round trip once with the exported .xlsx and once after LibreOffice turns it
        // into .xls.
        QTest::addColumn<bool>("xls");
        QTest::newRow("xlsx") << false;
        QTest::newRow("xls made by LibreOffice") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, xls);
        // Every field set to a non-default value, so a column lost on the way would show; object 2
        // has price 0 and an empty buyer.
        ObjectRow first = PlainObject(12.1, kAuction);
        first.description = "Vas's lock";
        first.price = "1500";
        first.seller = "7";
        first.reserve = "900";
        first.estimate = "1000";
        first.droitDeSuite = "Droit De Suite";
        first.type = "A";
        first.buyer = "42";
        first.paid = "Ja";
        first.buyBack = "1";
        first.extraDescription = "Lång text\nrad två";
        first.condition = "Fin";
        first.startPrice = "800";
        first.category = "Glas";
        InsertObject(first);
        InsertObject(2, {{"pris", "0"}, {"kundnr_köp", ""}}, kAuction);
        frmExportera exporter;
        exporter.titleWindow = nullptr;
        // Different names per row, so the .xls case converts its own file.
        QString path = dir.filePath(xls ? "trip.xlsx" : "round.xlsx");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(exportAuction(exporter));
        }
        QTemporaryDir out;
        if (xls) {
            path = ConvertWithOffice(path, "xls", out.path());
            QVERIFY(!path.isEmpty());
        }
        messages.clear();
        // Imported into kOther so the numbers from kAuction don't count as taken.
        gblCurrentAuction = kOther;
        const QStringList log = import(path);
        QCOMPARE(messages.texts(), QStringList{imported(2)});
        // One log line per object in number order, so 12.1 is the second.
        QCOMPARE(log.size(), 2);
        // In the log the apostrophe turns into a blank and the number has a point; the stored
        // description below keeps the apostrophe.
        QVERIFY2(log[1].startsWith("12.1, Vas s lock ,  42 ,  1500 ,  Nej , "), qPrintable(log[1]));

        const auto copy = ObjectStore::ReadObject(gblConnection(), kOther, 12.1);
        QVERIFY(copy && *copy);
        const ObjectRow &c = **copy;
        QCOMPARE(c.description, first.description);
        QCOMPARE(c.price, first.price);
        QCOMPARE(c.seller, first.seller);
        QCOMPARE(c.reserve, first.reserve);
        QCOMPARE(c.estimate, first.estimate);
        QCOMPARE(c.droitDeSuite, first.droitDeSuite);
        QCOMPARE(c.type, first.type);
        QCOMPARE(c.buyer, first.buyer);
        QCOMPARE(c.extraDescription, first.extraDescription);
        QCOMPARE(c.condition, first.condition);
        QCOMPARE(c.startPrice, first.startPrice);
        QCOMPARE(c.category, first.category);
        // Paid, buy-back, top bid and date are not copied: the import stores "Nej", "0", null and
        // today.
        QCOMPARE(c.paid, QString("Nej"));
        QCOMPARE(c.buyBack, QString("0"));
        QVERIFY(c.topBid.isNull());
        QCOMPARE(QDateTime::fromString(c.date, "yyyy-MM-dd HH:mm:ss").date(), QDate::currentDate());
        QCOMPARE(objects(kOther), 2);
        // Both numbers are stored as SQL reals, the integer 2 too.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND typeof(objektnr) = 'real'",
                            {kOther}),
                 2);
        // The same sheet again: every number is taken now.
        messages.clear();
        import(path);
        // A second import of the same sheet fails on the taken numbers and stores nothing more.
        QCOMPARE(messages.texts(), QStringList{kGeneralFailure});
        QCOMPARE(objects(kOther), 2);
    }

    void badSheets_data()
    {
        // cells is the sheet; message is the one box expected; lastLog, when set, is the log's
        // last line.
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lastLog");
        // Object 2's price is empty, which gives kMissing and no reason line in the log.
        QTest::newRow("empty C") << objectSheet({objectRow(1), objectRow(2, QVariant())}) << kMissing << "";
        QTest::newRow("lower-case G") << objectSheet({objectRow(1), objectRow(2, "5", "droit de suite")}) << kColumnG
                                      << "";
        QTest::newRow("empty G") << objectSheet({objectRow(1, "5", QVariant())}) << kColumnG << "";
        // "tre" is on row 4, after the good object 1 on row 3.
        QTest::newRow("number not a number") << objectSheet({objectRow(1), objectRow("tre")}) << kGeneralFailure
                                             << "Rad 4: objektnumret är inget tal: tre";
        // The repeated 1 is on row 5 and is reported the same way as a number already in the
        // auction.
        QTest::newRow("number twice in the sheet") << objectSheet({objectRow(1), objectRow(2), objectRow(1)})
                                                   << kGeneralFailure
                                                   << "Rad 5: objektnumret finns redan i auktionen: 1";
        // badSheets stores object 8 first, so a sheet holding it fails on row 3.
        QTest::newRow("number already in the auction") << objectSheet({objectRow(8)}) << kGeneralFailure
                                                       << "Rad 3: objektnumret finns redan i auktionen: 8";
        // No cells: badSheets writes plain text under the .xlsx name instead of a workbook.
        QTest::newRow("no workbook") << Cells{} << kGeneralFailure << "";

        // Hand-typed numbers the new-object dialog refuses, after a good row.
        const QString unusable = "Rad 4: objektnumret måste vara större än 0 och skrivas utan exponent och avrundning: ";
        const QList<std::pair<QVariant, QString>> numbers{{-5.0, "-5"},
                                                          {"-5", "-5"},
                                                          {0.0, "0"},
                                                          {"0,0", "0,0"},
                                                          {1e308, "1E+308"},
                                                          {"1E+308", "1E+308"},
                                                          {"12,123456789012345", "12,123456789012345"},
                                                          {12.123456789012345, "12,1234567890123"}};
        // The tag says whether the number was a number cell or a text, since both kinds of cell
        // appear with the same shown value.
        for (const auto &[number, shown] : numbers)
            QTest::addRow("object number %s (%s)", qPrintable(shown), number.typeId() == QMetaType::Double ? "number" : "text")
                << objectSheet({objectRow(1), objectRow(number)}) << kGeneralFailure << unusable + shown;

        // Prices and estimates the payment desk could not read.
        QVariantList estimate = objectRow(2);
        // Index 5 is column F, the estimate.
        estimate[5] = "ca 500";
        QTest::newRow("price as text") << objectSheet({objectRow(1), objectRow(2, "abc")}) << kGeneralFailure
                                       << "Rad 4, kolumn C: priset är inget tal: abc";
        QTest::newRow("price beyond any amount") << objectSheet({objectRow(1), objectRow(2, "1E+308")})
                                                 << kGeneralFailure << "Rad 4, kolumn C: priset är inget tal: 1E+308";
        QTest::newRow("estimate as text") << objectSheet({objectRow(1), estimate}) << kGeneralFailure
                                          << "Rad 4, kolumn F: utropspriset är inget tal: ca 500";
        // A buyer the desk could not find, as the object view refuses him.
        QVariantList buyer = objectRow(2);
        // Index 8 is column I, the buyer.
        buyer[8] = "12a";
        QTest::newRow("buyer not a customer number") << objectSheet({objectRow(1), buyer}) << kGeneralFailure
                                                     << "Rad 4, kolumn I: köparen är inget kundnummer: 12a";

        // Reserves and start prices the new-object dialog's boxes would not take.
        const QString reserve = "Rad 4, kolumn E: bevakningspriset ska vara siffror, högst 8 tecken: ";
        const QString start = "Rad 4, kolumn L: startpriset ska vara siffror, högst 30 tecken: ";
        const QList<std::tuple<int, QVariant, QString>> boxes{{4, "abc", reserve + "abc"},
                                                              {4, 50.5, reserve + "50,5"},
                                                              {4, "-50", reserve + "-50"},
                                                              {4, "123456789", reserve + "123456789"},
                                                              {11, "abc", start + "abc"},
                                                              {11, "1 500", start + "1 500"},
                                                              {11, QString(31, '9'), start + QString(31, '9')}};
        for (const auto &[column, value, log] : boxes) {
            QVariantList row = objectRow(2);
            row[column] = value;
            // mid(4) drops "Rad " from the log line to make the row's tag.
            QTest::addRow("%s", qPrintable(log.mid(4))) << objectSheet({objectRow(1), row}) << kGeneralFailure << log;
        }
    }
    void badSheets()
    {
        QFETCH(Cells, cells);
        QFETCH(QString, message);
        QFETCH(QString, lastLog);
        // The one object that must still be the only one after every failed import.
        InsertObject(8, {}, kAuction);
        // Blanks are taken out of the data tag to make the file name.
        QString path = dir.filePath(QString("bad%1.xlsx").arg(QTest::currentDataTag()).remove(' '));
        if (cells.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("just text");
        } else {
            QVERIFY(!writeSheet(path, cells).isEmpty());
        }
        frmImporteraExcel w;
        const QStringList log = import(path, &w);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        // When the reason isn't fixed in the data, a general failure must at least have put
        // something in the log.
        if (!lastLog.isEmpty())
            QCOMPARE(log.last(), lastLog);
        else if (message == kGeneralFailure)
            QVERIFY(!log.isEmpty()); // the reason
        // All or nothing: only the object that was there before.
        QCOMPARE(objects(kAuction), 1);
    }

    void acceptedCells()
    {
        // Row 3 has a price with blanks, droit de suite as the number 0 and a description with
        // blanks; row 4 has only A, C and G filled.
        const QString path = writeSheet(dir.filePath("good.xlsx"),
                                        objectSheet({objectRow(1, " 1500 ", 0.0, " Vas "),
                                                      {2.5, QVariant(), "10", QVariant(), QVariant(), QVariant(), "0"}}));
        frmImporteraExcel w;
        import(path, &w);
        QCOMPARE(messages.texts(), QStringList{imported(2)});
        QCOMPARE(w.Label4->text(), QString("Importerar data från objekt 5"));
        const auto one = ObjectStore::ReadObject(gblConnection(), kAuction, 1);
        QVERIFY(one && *one);
        // The price is trimmed, the description kept as typed, and the number cell 0 becomes the
        // text "0".
        QCOMPARE((*one)->price, QString("1500"));          // trimmed
        QCOMPARE((*one)->description, QString(" Vas "));  // kept
        QCOMPARE((*one)->droitDeSuite, QString("0"));      // a number 0
        const auto two = ObjectStore::ReadObject(gblConnection(), kAuction, 2.5);
        QVERIFY(two && *two);
        QCOMPARE((*two)->description, QString(""));
        QCOMPARE((*two)->type, QString(""));
        // Empty cells are stored as the empty text, never as null.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 2.5 AND beskrivning = '' AND "
                            "kundnr_köp = '' AND kundnr_sälj = '' AND bevakningspris = '' AND utropspris = '' AND "
                            "typ = '' AND BESKRIVNING_EXTRA = '' AND SKICK = '' AND start_price = '' AND "
                            "category = ''"),
                 1);
    }

    // Numbers and amounts as a clerk types them: every form the new-object
    // dialog and the payment desk read is taken.
    void handTypedGoodRows()
    {
        // Number " 9 " with blanks, price "1 500" with a space, and an estimate of two blanks.
        QVariantList blankEstimate = objectRow(" 9 ", "1 500");
        blankEstimate[5] = "  ";
        // Reserve and start price: digits with blanks around them, a number
        // cell, as long as their boxes are, or empty.
        QVariantList fullBoxes = objectRow("10,5");
        fullBoxes[4] = "99999999";
        fullBoxes[11] = QString(30, '9');
        QVariantList blankBoxes = objectRow("11.5");
        blankBoxes[4] = " 500 ";
        blankBoxes[11] = 2500.0;
        QVariantList emptyBoxes = objectRow(12.1);
        emptyBoxes[4] = QVariant();
        emptyBoxes[11] = QVariant();
        // 7.0 and 1500.0 as number cells; "999999999999999" is 15 digits, the longest number that
        // still imports.
        const Cells cells = objectSheet({objectRow(7.0, 1500.0), objectRow("8", "1500,75"), blankEstimate, fullBoxes,
                                         blankBoxes, emptyBoxes, objectRow("999999999999999")});
        import(writeSheet(dir.filePath("typed.xlsx"), cells));
        QCOMPARE(messages.texts(), QStringList{imported(7)});
        const auto numbers = ObjectStore::ReadObjectNumbers(gblConnection(), kAuction);
        QVERIFY(numbers);
        // Numbers come back sorted whatever form they were typed in.
        QCOMPARE(*numbers, (QList<double>{7, 8, 9, 10.5, 11.5, 12.1, 999999999999999}));
        // Prices are stored as typed, comma and blanks included.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 8 AND pris = '1500,75'"), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 9 AND pris = '1 500' AND utropspris = '  '"),
                 1);
        // The longest reserve of 8 digits and start price of 30 digits are taken.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 10.5 AND bevakningspris = '99999999' AND "
                            "start_price = ?",
                            {QString(30, '9')}),
                 1);
        // The reserve keeps its blanks; the number cell 2500 is stored as "2500".
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 11.5 AND bevakningspris = ' 500 ' AND "
                            "start_price = '2500'"),
                 1);
    }

    // The sample sheet delivered in the program folder imports as it is.
    void sampleSheet()
    {
        import(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR "/Auktion.xlsx"));
        QCOMPARE(messages.texts(), QStringList{imported(4)});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QCOMPARE(objects(kAuction), 4);
        // Its object 2.1 has droit de suite off, stored as "0".
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 2.1 AND droitdesuit = '0'"), 1);
    }

    void emptySheetAndStartButton()
    {
        frmImporteraExcel w;
        // Start is disabled until a file is chosen.
        QVERIFY(!w.Command2->isEnabled());
        // Cancel with no earlier choice leaves the start button off.
        chosen.reset(); // cancel
        w.Command1_Click();
        QVERIFY(!w.Command2->isEnabled());
        // Only the note and header rows, so the import finds nothing and reports 0.
        const QString path = writeSheet(dir.filePath("empty.xlsx"), objectSheet({}));
        import(path, &w);
        QCOMPARE(messages.texts(), QStringList{imported(0)});
        QCOMPARE(objects(kAuction), 0);
        // A later cancel keeps the chosen file.
        chosen.reset();
        w.Command1_Click();
        QVERIFY(w.Command2->isEnabled());
        QVERIFY(w.Label5->text().endsWith("empty.xlsx"));
    }

    // The import ends at the first row whose column A is empty, as before;
    // the clerk is told how many lots were read and, where rows with data
    // lie below that row (in the columns read, A to M), that they were not
    // read, the first of them named. Lots 10-12 of a sheet holding 10-15.
    void anEmptyRowEndsTheImportAndTheClerkIsTold_data()
    {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QString>("message");
        // The sheet's row 6 is the first row below lots 10 to 12 on rows 3 to 5; %1 is the first
        // row with data under it.
        const QString told = imported(3) + QStringLiteral(
            "\nImporten slutade vid rad 6, där kolumn A är tom. Rader med data från den raden och nedåt lästes inte "
            "in; den första är rad %1.");
        const QList<QVariantList> above{objectRow(10), objectRow(11), objectRow(12)};
        // An empty row 6 and lot 13 on row 7.
        QTest::newRow("an empty row before more lots")
            << objectSheet(above + QList<QVariantList>{{}, objectRow(13), objectRow(14), objectRow(15)})
            << told.arg(7);
        // 20 empty rows fill rows 6 to 25, so lot 13 lies on row 26.
        QTest::newRow("empty rows before a lot far below")
            << objectSheet(above + QList<QVariantList>(20, QVariantList{}) + QList<QVariantList>{objectRow(13)})
            << told.arg(26);
        // A lot whose number is missing: the import ends at its own row.
        QVariantList noNumber = objectRow(QVariant());
        // The lot without a number is on row 6 itself, so it is both the ending row and the first
        // one not read.
        QTest::newRow("a lot without its number")
            << objectSheet(above + QList<QVariantList>{noNumber, objectRow(14)}) << told.arg(6);
        // Only B7 is filled below the empty row.
        QTest::newRow("a lot's description alone below")
            << objectSheet(above + QList<QVariantList>{{}, {QVariant(), "Vas"}}) << told.arg(7);
        // Nothing a lot is read from: blanks, and a note beyond column M.
        QVariantList blanks{"  ", " ", QVariant(), "\t"};
        QVariantList note(13);
        note << "anteckning";
        QTest::newRow("blanks and a note past M below")
            << objectSheet(above + QList<QVariantList>{{}, blanks, note}) << imported(3);
    }
    void anEmptyRowEndsTheImportAndTheClerkIsTold()
    {
        QFETCH(Cells, cells);
        QFETCH(QString, message);
        import(writeSheet(dir.filePath(QString("gap%1.xlsx").arg(QTest::currentDataTag()).remove(' ')), cells));
        QCOMPARE(messages.texts(), QStringList{message});
        // The plain done message is an information box; a message about unread rows is a warning.
        QCOMPARE(messages.shown[0].icon,
                 message == imported(3) ? QMessageBox::Information : QMessageBox::Warning);
        const auto numbers = ObjectStore::ReadObjectNumbers(gblConnection(), kAuction);
        QVERIFY(numbers);
        // Only the three lots above the gap are stored, whatever lies below.
        QCOMPARE(*numbers, (QList<double>{10, 11, 12}));
    }

    // A path longer than the window loses its middle, never the file's name;
    // the tool tip holds it whole.
    void longChosenPathIsElidedInTheMiddle()
    {
        // Three folder levels of about 70 characters each, far wider than the label.
        const QString folder = dir.filePath(QString("Auktioner %1/").arg(QString(60, u'x')).repeated(3));
        QVERIFY(QDir().mkpath(folder));
        chosen = folder + "Vårauktion objekt.xlsx";
        frmImporteraExcel w;
        w.show();
        // Shown first, so the label has its real width when the path is elided.
        w.Command1_Click();
        const QString text = w.Label5->text();
        // The ellipsis is in the middle and the file name at the end is whole.
        QVERIFY2(text.contains(QChar(0x2026)) && text.endsWith("Vårauktion objekt.xlsx"), qPrintable(text));
        // The elided text fits inside the label, and the label inside the window.
        QVERIFY(w.Label5->fontMetrics().horizontalAdvance(text) <= w.Label5->contentsRect().width());
        QVERIFY(w.Label5->geometry().right() <= w.rect().right());
        QCOMPARE(w.Label5->toolTip(), *chosen);
    }

    // --- The customer import -------------------------------------------------------

    void customers()
    {
        // Numbers 5 and 20 are taken before the import.
        InsertCustomer(5);
        InsertCustomer(20);
        const QString path = writeSheet(
            dir.filePath("customers.xlsx"),
            {{5.0, "Att", "O'Brien AB", "Seán", "O'Brien", "Gatan 1", "12345", "Ort", "19700101-1234", "1", "2", "3",
              "4", "a@b.se", "Privat", "x', 'y'); DROP TABLE kund; --", "10", "20"},
             {30.0, QVariant(), QVariant(), "Bo"},
             {20.0, QVariant(), QVariant(), "Cy"}});
        chosen = path;
        frmAddKund *w = frmAddKund::Show();
        w->Command7_Click();
        // Every row is stored, the one with a taken number too, under a new number.
        QCOMPARE(messages.texts(), QStringList{"Importen klar!\n\nInlästa kunder: 3."});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QSqlQuery q(gblConnection());
        QVERIFY(q.exec("SELECT kundnr, företagsnamn, efternamn, förnamn, ovrigt, PROVISION, SLAGAVGIFT, "
                       "PUBLISH_ON_WWW, SEND_EMAIL, datum FROM kund ORDER BY kundnr"));
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // Nulls are shown as "NULL" so a null column can be told from an empty text.
            for (int i = 0; i < 9; ++i)
                values << (q.value(i).isNull() ? "NULL" : q.value(i).toString());
            rows << values.join('|');
        }
        // 5 and 20 taken: the highest + 1 and, counting the run's own rows, + 2.
        QCOMPARE(rows.size(), 5);
        // Sheet number 5 is taken, so it becomes 21, one above the highest stored number. The
        // apostrophes are dropped and the SQL text is stored as plain text, leaving the table in
        // place.
        QCOMPARE(rows[2], QString("21|OBrien AB|OBrien|Seán|x, y); DROP TABLE kund; --|10|20|0|NULL"));
        // 30 is free and kept; the sheet's 20 is taken and, with 30 now the highest, becomes 31.
        QCOMPARE(rows[3].section('|', 0, 0), QString("30"));
        QCOMPARE(rows[4].section('|', 0, 0), QString("31"));
        QCOMPARE(rows[4].section('|', 3, 3), QString("Cy"));
        w->close();
    }

    // The same for the customer import, from its row 1 and its columns A to
    // R: the customers above the empty row are stored, and the clerk is told
    // of the one below.
    void customerImportToldOfRowsBelowAnEmptyRow()
    {
        // Customers on rows 1 and 2, empty rows 3 and 4, and a third customer on row 5.
        chosen = writeSheet(dir.filePath("kundgap.xlsx"),
                            {{1.0, QVariant(), QVariant(), "Bo"}, {2.0, QVariant(), QVariant(), "Cy"}, {}, {},
                             {3.0, QVariant(), QVariant(), "Di"}});
        frmAddKund *w = frmAddKund::Show();
        w->Command7_Click();
        QCOMPARE(messages.texts(),
                 QStringList{"Importen klar!\n\nInlästa kunder: 2.\nImporten slutade vid rad 3, där kolumn A är tom. "
                             "Rader med data från den raden och nedåt lästes inte in; den första är rad 5."});
        // Told of unread rows, so a warning rather than information.
        QCOMPARE(messages.shown[0].icon, QMessageBox::Warning);
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 2);
        // The customer below the gap is not stored.
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE kundnr = 3"), 0);
        w->close();
    }

    void customerFailures_data()
    {
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QString>("reason");
        // The customer import has no header rows, so a header in A1 fails at row 1.
        QTest::newRow("header row") << Cells{{"Säljnr", "Attension"}, {1.0}} << "Rad 1: kundnumret är inget heltal: Säljnr";
        // Customer numbers must be whole numbers; 12.5 shows as 12,5.
        QTest::newRow("decimal number") << Cells{{1.0}, {12.5}} << "Rad 2: kundnumret är inget heltal: 12,5";
        // The two good rows above the bad one are not stored either.
        QTest::newRow("bad last row") << Cells{{1.0}, {2.0}, {"x"}} << "Rad 3: kundnumret är inget heltal: x";
    }
    void customerFailures()
    {
        QFETCH(Cells, cells);
        QFETCH(QString, reason);
        chosen = writeSheet(dir.filePath(QString("kund%1.xlsx").arg(QTest::currentDataTag()).remove(' ')), cells);
        frmAddKund *w = frmAddKund::Show();
        w->Command7_Click();
        QCOMPARE(messages.texts(), QStringList{"Fel inträffade vid import av data. " + reason});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 0);
        w->close();
    }

    void customerEmptySheetAndCancel()
    {
        // A1 empty with only B1 filled: the import ends at once, succeeds and stores nothing.
        chosen = writeSheet(dir.filePath("nokund.xlsx"), Cells{{QVariant(), "only B"}});
        QString error;
        QVERIFY(ImportCustomersFromExcel(*chosen, &error));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), 0);
        // Cancelling the chooser shows no message at all.
        chosen.reset();
        frmAddKund *w = frmAddKund::Show();
        w->Command7_Click();
        QVERIFY(messages.texts().isEmpty());
        // A file that doesn't exist fails and gives a reason.
        QVERIFY(!ImportCustomersFromExcel(dir.filePath("nothing.xlsx"), &error));
        QVERIFY(!error.isEmpty());
        w->close();
    }
};

// Makes the test class the program's main, with the application object the widgets need.
QTEST_MAIN(ExcelTest)
#include "test_excel.moc"
