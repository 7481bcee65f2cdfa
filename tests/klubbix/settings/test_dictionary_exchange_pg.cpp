// The dictionary editor's exchange with a spreadsheet, with real workbooks
// written by the document layer and a real database: the sheet's rows and
// their cleaning, known and repeated words, a failure midway that leaves the
// table unchanged, unreadable files, and an export that the import reads
// back to the same words.

#include "klubbix/settings/frmSprakAdmin.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/XlsxReader.h"
#include "platform/documents/ZipEntries.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/OfficeConvert.h"
#include "tests/klubbix/settings/DictionaryRows.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace {

// Drives the dictionary editor's workbook import and export against a live database, then checks
// the stored rows, the returned counts, the status labels and the messages shown. writeSheet
// builds each test workbook from row strings in which "|" separates the cells. Each case gets a
// fresh editor from open(), and cleanup() deletes it. Before every case, init() empties the språk
// table, the message fixture and the recording output, reopening the database first when it is not
// on RowEngine()'s engine. Export cases read the bytes captured by the recording output rather
// than a file, and the round-trip case writes them to disk and imports them again.
const QString kImportFailed = QStringLiteral("Fel inträffade vid import av data.");

// A workbook whose first sheet holds `rows` from A1 ("|" between cells; a
// cell "#3.5" is written as the number 3.5, an empty one not at all).
QString writeSheet(const QString &path, const QStringList &rows)
{
    XlsxBook book;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < cells.size(); ++c) {
            if (cells[c].startsWith(u'#'))
                book.number(r, c, cells[c].mid(1).toDouble());
            else if (!cells[c].isEmpty())
                book.text(r, c, cells[c]);
        }
    }
    QString error;
    const QByteArray bytes = book.finish(&error);
    QFile file(path);
    // A failed build or write only warns and still returns the path, so the import then meets a
    // missing or partial file. The short-circuit order keeps the file from being opened when
    // finish() produced no bytes.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("sheet not written: %s", qPrintable(error));
    return path;
}

} // namespace

class DictionaryExchangeTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture messages;
    RecordingOutput output;
    // Because this is a QPointer, it becomes null once the editor is deleted, so a later cleanup()
    // in a case that never called open() deletes null, which does nothing.
    QPointer<frmSprakAdmin> editor;

    QString file(const QString &name) const { return env.root() + u'/' + name; }

    frmSprakAdmin &open()
    {
        // The previous editor is not deleted here; every case calls open() once and relies on
        // cleanup() to delete it.
        editor = new frmSprakAdmin;
        return *editor;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts in these cases are Swedish, with translation switched on and language
        // index 1.
        OPEN_UPGRADED_ON(env, SqlEngine::Sqlite);
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        messages.install();
        // Exports go to the recorder instead of a real viewer; cleanupTestCase() sets this back to
        // nullptr so nothing keeps pointing at the member once the test object is gone.
        SetDocumentOutput(&output);
    }

    void cleanupTestCase() { SetDocumentOutput(nullptr); }

    // The cases with engine rows run on theirs, the others on SQLite.
    void init()
    {
        if (!IsOpenOn(RowEngine())) {
            // After a reopen the message fixture is installed again, in the same order as in
            // initTestCase().
            OPEN_UPGRADED_ON(env, RowEngine());
            messages.install();
        }
        ExecOrFail("DELETE FROM språk");
        messages.clear();
        output.calls.clear();
        // Clearing both failure strings keeps a prepare or deliver failure injected in one case
        // from reaching the next.
        output.failPrepare.clear();
        output.failDeliver.clear();
    }

    void cleanup()
    {
        delete editor;
    }

    void importsTheSheetsRows_data()
    {
        // "known" rows are inserted before the import, "sheet" is the workbook, "stored" is the
        // whole table afterwards in "|" form, and "imported" is ImportWorkbook's return value.
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("sheet");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<qint64>("imported");
        QTest::newRow("A1 empty") << QStringList() << QStringList{"|chair", "bord|table"} << QStringList() << 0LL;
        // A word already stored is not overwritten: stol keeps chair, Stuhl and the rest, and only
        // bord counts, giving 1.
        QTest::newRow("known and new") << QStringList{"stol|chair|Stuhl|chaise|tuoli"}
                                       << QStringList{"stol|seat|Sitz|siège|istuin", "bord|table|Tisch|table|pöytä"}
                                       << QStringList{"stol|chair|Stuhl|chaise|tuoli", "bord|table|Tisch|table|pöytä"}
                                       << 1LL;
        // STOL in the sheet matches the stored stol, so the row is skipped and 0 is returned.
        QTest::newRow("known in another case") << QStringList{"stol||||"} << QStringList{"STOL|seat"}
                                               << QStringList{"stol||||"} << 0LL;
        // Only the first word of column A is kept ("lilla"); columns B and C are stored whole,
        // spaces included.
        QTest::newRow("several words in a cell")
            << QStringList() << QStringList{"lilla stol|little chair|kleiner Stuhl"}
            << QStringList{"lilla|little chair|kleiner Stuhl||"} << 1LL;
        // Apostrophes are removed from every column, so the quoted OR text is stored as plain
        // words.
        QTest::newRow("apostrophes") << QStringList() << QStringList{"barn's|child's|x' OR '1'='1|d'|e'"}
                                     << QStringList{"barns|childs|x OR 1=1|d|e"} << 1LL;
        QTest::newRow("empty B to E") << QStringList() << QStringList{"vas"} << QStringList{"vas||||"} << 1LL;
        // The second "vas" row is skipped as a repeat, so two of the three rows are counted.
        QTest::newRow("a word twice") << QStringList() << QStringList{"vas|vase", "pall|stool", "vas|urn"}
                                      << QStringList{"vas|vase|||", "pall|stool|||"} << 2LL;
        // Reading ends at the row with an empty A cell, so "pall" is never reached even though a
        // later row has a word.
        QTest::newRow("stops at the first empty A")
            << QStringList() << QStringList{"vas|vase", "|gap", "pall|stool"} << QStringList{"vas|vase|||"} << 1LL;
        // Numbers come back as text the way the sheet shows them, so 3.5 is stored as "3,5" with a
        // decimal comma.
        QTest::newRow("numbers as shown") << QStringList() << QStringList{"#12|#3.5|#-2"}
                                          << QStringList{"12|3,5|-2||"} << 1LL;
    }

    void importsTheSheetsRows()
    {
        QFETCH(QStringList, known);
        QFETCH(QStringList, sheet);
        QFETCH(QStringList, stored);
        QFETCH(qint64, imported);
        for (const QString &row : known) {
            QStringList texts = row.split(u'|');
            // Known rows are padded to five cells so that the INSERT always gets five values;
            // "stol||||" therefore stores four empty strings.
            while (texts.size() < 5)
                texts << QString("");
            ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES (?, ?, ?, ?, ?)",
                       {texts[0], texts[1], texts[2], texts[3], texts[4]});
        }
        frmSprakAdmin &w = open();
        QCOMPARE(w.ImportWorkbook(writeSheet(file("ordlista.xlsx"), sheet)), imported);
        QCOMPARE(StoredDictionaryRows(), stored);
        // The import label goes back to "..." even when nothing was imported, as in the "A1 empty"
        // case.
        QCOMPARE(w.labImport->text(), QStringLiteral("..."));
        QVERIFY(messages.shown.isEmpty());
    }

    // On the SQLite file and on the database server.
    void aFailureMidwayImportsNothing_data() { AddEngineRows(); }
    void aFailureMidwayImportsNothing()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        // The third row's translation is longer than the column holds.
        frmSprakAdmin &w = open();
        const QString path = writeSheet(file("lang.xlsx"), {"vas|vase", "pall|stool", "bord|" + QString(256, u'x')});
        // The return value is -1 and the table is empty, so the two valid rows written before the
        // 256-character translation did not stay in the table.
        QCOMPARE(w.ImportWorkbook(path), -1);
        QVERIFY(StoredDictionaryRows().isEmpty());
        // The database's reason follows the message.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts()[0].startsWith(kImportFailed + u' ') && messages.texts()[0].contains("för lång"),
                 qPrintable(messages.texts()[0]));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(w.labImport->text(), QStringLiteral("..."));
        // The connection is usable again afterwards.
        messages.clear();
        // The same editor imports again, so the failed import left nothing behind that blocks a
        // later one.
        QCOMPARE(w.ImportWorkbook(writeSheet(file("ok.xlsx"), {"vas|vase"})), 1);
        QCOMPARE(StoredDictionaryRows(), QStringList({"vas|vase|||"}));
    }

    void unreadableWorkbooksImportNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // No content is given, so no file is written and the import receives a path with nothing
        // behind it.
        QTest::newRow("missing") << "missing.xlsx" << QByteArray() << "Filen kan inte öppnas: missing.xlsx";
        QTest::newRow("broken") << "broken.xlsx" << QByteArray("PK\x03\x04 not really a workbook")
                                << "Arbetsboken är skadad: Zip-paketets innehållsförteckning saknas eller är skadad.";
        QTest::newRow("old format") << "old.xls" << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1")
                                    << "Filen kan inte läsas som Excel-arbetsbok. old.xls";
        // A half-saved workbook: its shared strings cut in half.
        QTest::newRow("shared strings cut") << "cut.xlsx" << QByteArray()
                                            << "Arbetsboken är skadad: Delen xl/sharedStrings.xml är inte giltig XML";
    }

    void unreadableWorkbooksImportNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // Builds a real workbook of 100 distinct words, cuts only xl/sharedStrings.xml to its
        // first half, copies every other entry whole and writes the package again. The zip stays
        // readable, so the expected reason is the invalid XML of that one part.
        if (name == u"cut.xlsx") {
            QStringList words;
            for (int i = 0; i < 100; ++i)
                words << QString("ord%1|word%1").arg(i);
            QHash<QString, QByteArray> entries;
            QString error;
            QFile whole(writeSheet(file("whole.xlsx"), words));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            QVERIFY(ReadZipEntries(whole.readAll(), &entries, &error));
            QList<QPair<QString, QByteArray>> parts;
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                parts.append({it.key(), it.key() == u"xl/sharedStrings.xml" ? it.value().left(it.value().size() / 2)
                                                                             : it.value()});
            content = WriteZipEntries(parts, &error);
        }
        // Empty content means no file is written, which is how the "missing" row gets its path
        // with nothing behind it.
        if (!content.isEmpty()) {
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // This known row must still be the only stored row after every kind of unreadable file.
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES ('stol', '', '', '', '')");
        frmSprakAdmin &w = open();
        QCOMPARE(w.ImportWorkbook(file(name)), -1);
        QCOMPARE(StoredDictionaryRows(), QStringList({"stol||||"}));
        QCOMPARE(messages.texts().size(), 1);
        // Only the start is compared, so the message may carry more text after the expected
        // reason.
        QVERIFY2(messages.texts()[0].startsWith(kImportFailed + u' ' + reason), qPrintable(messages.texts()[0]));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
    }

    void anOldFormatWorkbookImportsLikeANewOne()
    {
        const QString xlsx = writeSheet(file("gammal.xlsx"), {"vas|vase|Vase", "pall|stool"});
        QDir().mkpath(file("converted"));
        // When the conversion produces no file the case is skipped, so it never fails on a machine
        // without the converter.
        const QString xls = ConvertWithOffice(xlsx, QStringLiteral("xls"), file("converted"));
        if (xls.isEmpty())
            QSKIP("LibreOffice made no .xls here");
        frmSprakAdmin &w = open();
        // The converted sheet must give the same two rows and counts as the workbook it came from.
        QCOMPARE(w.ImportWorkbook(xls), 2);
        QCOMPARE(StoredDictionaryRows(), QStringList({"vas|vase|Vase||", "pall|stool|||"}));
        QVERIFY(messages.texts().isEmpty());
    }

    void theButtonImportsTheChosenFileAndACancelSaysNothing()
    {
        const auto chooser = frmSprakAdmin::ImportFileChooser;
        const QString path = writeSheet(file("chosen.xlsx"), {"vas|vase", "pall|stool"});
        QString answer;
        // The lambda captures answer by reference, so changing answer between the clicks changes
        // what the chooser returns. The empty first answer acts as a cancel: nothing is stored and
        // no message is shown.
        frmSprakAdmin::ImportFileChooser = [&](QWidget *) { return answer; };
        frmSprakAdmin &w = open();
        w.Command6->click();
        QVERIFY(StoredDictionaryRows().isEmpty());
        QVERIFY(messages.shown.isEmpty());
        answer = path;
        w.Command6->click();
        // The original chooser is put back before the remaining checks.
        frmSprakAdmin::ImportFileChooser = chooser;
        QCOMPARE(StoredDictionaryRows().size(), 2);
        // After the import the editor's list shows both new words.
        QCOMPARE(w.List1->count(), 2);
        QVERIFY(messages.shown.isEmpty());
    }

    void theExportReadsBackToTheSameWords()
    {
        // The last row has an empty Swedish word and sorts first, which puts it in row 1 of the
        // export: A1 is empty and B1 holds "no word".
        const QStringList words{"bord|table|Tisch|table|pöytä", "stol|chair|||", "Äpple|apple|Apfel|pomme|omena",
                                "|no word|||"};
        for (const QString &row : words) {
            const QStringList t = row.split(u'|');
            ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES (?, ?, ?, ?, ?)",
                       {t[0], t[1], t[2], t[3], t[4]});
        }
        frmSprakAdmin &w = open();
        // Command7_Click returns true on success, and the checks below confirm one prepare and one
        // deliver call in Show mode.
        QVERIFY(w.Command7_Click());
        QCOMPARE(output.count(RecordingOutput::Call::Prepare), 1);
        QCOMPARE(output.count(RecordingOutput::Call::Deliver), 1);
        QCOMPARE(output.calls[0].mode, OutputMode::Show);
        QCOMPARE(w.labExport->text(), QString());
        const QByteArray xlsx = output.calls[0].xlsx;

        // Every word in LANG_1 order from A1, columns A to E 20 wide.
        QString error;
        const std::optional<XlsxSheet> sheet = ReadXlsxSheet(xlsx, 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(sheet->cell("A1").text, QString());
        QCOMPARE(sheet->cell("B1").text, QStringLiteral("no word"));
        QCOMPARE(sheet->cell("A2").text, QStringLiteral("bord"));
        QCOMPARE(sheet->cell("E2").text, QStringLiteral("pöytä"));
        QCOMPARE(sheet->cell("A4").text, QStringLiteral("Äpple"));
        QHash<QString, QByteArray> entries;
        QVERIFY(ReadZipEntries(xlsx, &entries, &error));
        const QByteArray sheetXml = entries.value(QStringLiteral("xl/worksheets/sheet1.xml"));
        // One <col> element must span columns 1 to 5 with a width of 20 plus some fraction.
        QVERIFY2(QRegularExpression(R"(<col min="1" max="5" width="20\.[0-9]+")").match(sheetXml).hasMatch(),
                 sheetXml.left(600).constData());

        // Read back into an empty dictionary: the same words. The row without a
        // Swedish word sorts first, so the import stops at once: the words are
        // read back without it.
        ExecOrFail("DELETE FROM språk WHERE LANG_1 = ''");
        // This second export, taken after the empty-word row is deleted, is written to disk
        // because ImportWorkbook reads from a path.
        QVERIFY(w.Command7_Click());
        const QString path = file("export.xlsx");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(output.calls.last().xlsx);
        out.close();
        const QStringList before = StoredDictionaryRows();
        ExecOrFail("DELETE FROM språk");
        // The three remaining words come back, so export and import agree on the column order and
        // on the cell texts.
        QCOMPARE(w.ImportWorkbook(path), 3);
        QCOMPARE(StoredDictionaryRows(), QStringList({"bord|table|Tisch|table|pöytä", "stol|chair|||",
                                            "Äpple|apple|Apfel|pomme|omena"}));
        QCOMPARE(before.size(), 3);
        QVERIFY(messages.shown.isEmpty());
    }

    void aFailedExportShowsItsReasonAndNothing()
    {
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES ('stol', '', '', '', '')");
        frmSprakAdmin &w = open();
        // With prepare failing, deliver is never called and the message is exactly the failure
        // text, with no import prefix.
        output.failPrepare = QStringLiteral("Disken är full");
        QVERIFY(!w.Command7_Click());
        QCOMPARE(output.count(RecordingOutput::Call::Deliver), 0);
        QCOMPARE(messages.texts(), QStringList({"Disken är full"}));

        messages.clear();
        output.failPrepare.clear();
        // A failing deliver also returns false, shows only its own text and leaves the export
        // label empty.
        output.failDeliver = QStringLiteral("Dokumentet kunde inte visas");
        QVERIFY(!w.Command7_Click());
        QCOMPARE(messages.texts(), QStringList({"Dokumentet kunde inte visas"}));
        QCOMPARE(w.labExport->text(), QString());
    }

    void theLayoutHelpShowsTheFourParts()
    {
        frmSprakAdmin &w = open();
        w.Picture9_Click();
        QCOMPARE(messages.shown.size(), 1);
        // The help text's parts are separated by '\r'; only the second and fourth parts are
        // compared.
        const QStringList parts = messages.shown[0].text.split(u'\r');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[1], QStringLiteral("-Används kolumner A..E för respektive språk"));
        QCOMPARE(parts[3], QStringLiteral("-Inga tomrader får finnas"));
    }
};

QTEST_MAIN(DictionaryExchangeTest)
#include "test_dictionary_exchange_pg.moc"
