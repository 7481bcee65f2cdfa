// The template patcher on small workbooks written with libxlsxwriter: values
// written into a fresh copy, rows inserted with everything below moving down
// (cells, formula references, merged cells, the print area, other sheets,
// formats and validations), cached results dropped, and the refusals.

#include "platform/documents/CellReferences.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/XlsxReader.h"
#include "platform/documents/XlsxTemplate.h"
#include "platform/documents/ZipEntries.h"
#include "shared/core/PlatformWords.h"

#include <QTest>

namespace {

// Returns one part of a package as text, given its path inside the zip, so a test can search the
// raw XML. A part that is absent gives an empty string, through QHash::value's default. A package
// that cannot be read at all stops the run with qFatal.
QString Part(const QByteArray &xlsx, const QString &name)
{
    QHash<QString, QByteArray> entries;
    QString error;
    if (!ReadZipEntries(xlsx, &entries, &error))
        qFatal("unreadable package: %s", qPrintable(error));
    return QString::fromUtf8(entries.value(name));
}

// Reads the sheet at the given 0-based index back through ReadXlsxSheet, so tests compare cells by
// reference. A workbook that cannot be read ends the run with qFatal rather than returning an
// empty sheet.
XlsxSheet SheetOf(const QByteArray &xlsx, int index = 0)
{
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(xlsx, index, &error);
    if (!sheet)
        qFatal("unreadable workbook: %s", qPrintable(error));
    return *sheet;
}

// Blad1: values in A1, A5, A10; formulas in row 1 to 5 naming them; merged
// cells above, across and below row 7; a print area; a conditional format and
// a validation below. The first sheet is libxlsxwriter's "Sheet1".
QByteArray Fixture(const std::function<void(lxw_workbook *, lxw_worksheet *)> &extra = {})
{
    XlsxBook book;
    lxw_worksheet *ws = book.sheet();
    book.text(0, 0, "ovanför");
    book.number(4, 0, 5);
    book.number(9, 0, 10);
    // Row and column are 0-based here, so (0, 1) is B1 and (9, 0) is A10.
    book.formula(0, 1, "A1&\"A10\"", 0);
    book.formula(1, 1, "$A$10+A5+A$10", 15);
    book.formula(2, 1, "SUM(A5:A10)", 15);
    book.formula(3, 1, "SUM(A8:A10)+SUM($A$1:$A$4)+LOG10(A10)", 11);
    book.formula(4, 1, "A10", 10);
    // libxlsxwriter takes first row, first column, last row, last column, all 0-based: this is
    // E2:F3 above the insertion, the next is E5:F8 across it, and the one after is E8:F9 below it.
    worksheet_merge_range(ws, 1, 4, 2, 5, "över", nullptr);
    worksheet_merge_range(ws, 4, 4, 7, 5, "tvärs", nullptr);
    worksheet_merge_range(ws, 7, 4, 8, 5, "under", nullptr);
    // Rows 0 to 11 and columns 0 to 5 make the print area A1:F12, which
    // insertedRowsMoveEverythingBelow expects to end at $F$14.
    worksheet_print_area(ws, 0, 0, 11, 5);
    lxw_conditional_format cf{};
    cf.type = LXW_CONDITIONAL_TYPE_CELL;
    cf.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
    cf.value = 3;
    // The conditional format covers A8:A10, and the validation on the next step sits on A9. Both
    // lie below the insertion and must move.
    worksheet_conditional_format_range(ws, 7, 0, 9, 0, &cf);
    lxw_data_validation dv{};
    dv.validate = LXW_VALIDATION_TYPE_INTEGER;
    dv.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    dv.minimum_number = 1;
    dv.maximum_number = 9;
    worksheet_data_validation_cell(ws, 8, 0, &dv);
    // Runs after the fixture content and before finish, so a test can add a sheet, a chart or a
    // table to the same workbook.
    if (extra)
        extra(book.workbook(), ws);
    QString error;
    // The error text is not kept. A failure shows only through the returned bytes.
    return book.finish(&error);
}

} // namespace

// Each slot builds its own workbook with Fixture. Apart from the wording installed once in
// initTestCase, the tests share no state.
class XlsxTemplateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reasons read as the programs show them: in words the translation
    // module gives the platform pieces (it installs them wherever it is
    // linked; these tests use the platform alone).
    void initTestCase() { SetPlatformWording(&PlatformWords); }

    // Rows from 7 down move by two: A7 becomes A9, and a range ending on 7 or starting on 7 has
    // those ends moved. References above, whole columns, quoted text, function names such as LOG10
    // and ATAN2 that look like cells, numbers, names and references to other sheets stay as
    // written.
    void formulaReferences_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("shifted"); // two rows inserted at row 7 of Blad1
        QTest::newRow("a cell above") << "A6+B1" << "A6+B1";
        QTest::newRow("the row itself moves") << "A7" << "A9";
        QTest::newRow("a cell below, absolute") << "$B$20*C$8" << "$B$22*C$10";
        QTest::newRow("a range ending on the row grows") << "SUM(C3:C7)" << "SUM(C3:C9)";
        QTest::newRow("spanning range") << "SUM(C5:C9)" << "SUM(C5:C11)";
        QTest::newRow("range below") << "SUM(C7:C9)" << "SUM(C9:C11)";
        QTest::newRow("whole rows") << "SUM(6:8)" << "SUM(6:10)";
        QTest::newRow("whole columns") << "SUM(A:B)" << "SUM(A:B)";
        QTest::newRow("text stays") << "\"A10\"&A10" << "\"A10\"&A12";
        QTest::newRow("function names stay") << "LOG10(A10)+ATAN2(1,2)" << "LOG10(A12)+ATAN2(1,2)";
        QTest::newRow("own sheet named") << "Blad1!A10+'Blad1'!$A$8" << "Blad1!A12+'Blad1'!$A$10";
        QTest::newRow("other sheet stays") << "Blad2!A10+'Mitt blad'!A10" << "Blad2!A10+'Mitt blad'!A10";
        QTest::newRow("numbers and names stay") << "1.5E10+Moms25+TRUE" << "1.5E10+Moms25+TRUE";
    }
    void formulaReferences()
    {
        QFETCH(QString, formula);
        QFETCH(QString, shifted);
        // The insertion is passed as one brace list naming row 7, two rows and sheet Blad1,
        // matching the note on the data column.
        QCOMPARE(ShiftFormulaRows(formula, {7, 2, "Blad1", true}), shifted);
    }

    void translatedSharedFormula()
    {
        // Only the relative parts move, here by 3 rows and 1 column: C13 becomes D16 and G13
        // becomes H16. B$2 keeps its row and moves to column C. $A$1 stays.
        QCOMPARE(TranslateFormula("SUM(C13:G13)+$A$1+B$2", 3, 1), QString("SUM(D16:H16)+$A$1+C$2"));
    }

    void valuesIntoAFreshCopy()
    {
        const QByteArray original = Fixture();
        std::optional<XlsxTemplate> t = XlsxTemplate::Read(original, nullptr);
        QVERIFY(t);
        // Apostrophes and non-ASCII letters must come back exactly as set.
        t->setText("A1", "Åsa's 'text'");
        t->setText("C3", "ny");
        t->setNumber("A5", 12.5);
        t->setDate("D4", QDate(2024, 3, 1));
        t->setFormula("G9", "A5*2", 25);
        t->setText("A10", ""); // empties the cell
        QString error;
        // finish builds a new package from the template. The original bytes stay readable, as the
        // last check shows.
        const QByteArray filled = t->finish(&error);
        QVERIFY2(!filled.isEmpty(), qPrintable(error));
        const XlsxSheet s = SheetOf(filled);
        QCOMPARE(s.cell("A1").text, QString("Åsa's 'text'"));
        QCOMPARE(s.cell("C3").text, QString("ny"));
        QCOMPARE(s.cell("A5").number, 12.5);
        QCOMPARE(s.cell("D4").number, 45352.0); // 2024-03-01 as a date serial
        QCOMPARE(s.cell("G9").formula, QString("A5*2"));
        QVERIFY(s.cell("G9").hasCachedValue);
        QCOMPARE(s.cell("A10").type, XlsxCell::Type::Empty);
        // The template's own formulas are computed again on opening.
        QCOMPARE(s.cell("B3").formula, QString("SUM(A5:A10)"));
        // B3 was untouched here, yet it comes back without a result. fullCalcOnLoad in the
        // workbook part makes the spreadsheet program compute it on opening.
        QVERIFY(!s.cell("B3").hasCachedValue);
        QVERIFY(Part(filled, "xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
        // The template itself is untouched.
        QCOMPARE(SheetOf(original).cell("A1").text, QString("ovanför"));
    }

    void insertedRowsMoveEverythingBelow()
    {
        std::optional<XlsxTemplate> t = XlsxTemplate::Read(Fixture(), nullptr);
        QVERIFY(t);
        QString error;
        // Insert two rows at row 7, the same insertion as the formula table: A10 moves to A12,
        // while A1 and A5 stay.
        QVERIFY2(t->insertRows(7, 2, &error), qPrintable(error));
        const QByteArray filled = t->finish(&error);
        const XlsxSheet s = SheetOf(filled);
        QCOMPARE(s.cell("A1").text, QString("ovanför"));
        QCOMPARE(s.cell("A5").number, 5.0);
        QCOMPARE(s.cell("A12").number, 10.0);
        // Row 10 is left without a cell once its content has moved.
        QVERIFY(!s.has("A10"));
        // The "A10" inside quotes is text and keeps its spelling.
        QCOMPARE(s.cell("B1").formula, QString("A1&\"A10\""));
        QCOMPARE(s.cell("B2").formula, QString("$A$12+A5+A$12"));
        QCOMPARE(s.cell("B3").formula, QString("SUM(A5:A12)"));
        // Only references at or below row 7 move: A8:A10 becomes A10:A12 and A10 becomes A12.
        // $A$1:$A$4 lies wholly above and stays.
        QCOMPARE(s.cell("B4").formula, QString("SUM(A10:A12)+SUM($A$1:$A$4)+LOG10(A12)"));
        QCOMPARE(s.cell("B5").formula, QString("A12"));

        const QString sheet = Part(filled, "xl/worksheets/sheet1.xml");
        // E2:F3 lies above and stays. E5:F8 crosses row 7 and grows to E5:F10. E8:F9 lies below
        // and moves to E10:F11.
        QVERIFY2(sheet.contains("<mergeCell ref=\"E2:F3\"/>"), qPrintable(sheet));
        QVERIFY(sheet.contains("<mergeCell ref=\"E5:F10\"/>"));
        QVERIFY(sheet.contains("<mergeCell ref=\"E10:F11\"/>"));
        QVERIFY(sheet.contains("sqref=\"A10:A12\""));  // the conditional format
        QVERIFY(sheet.contains("sqref=\"A11\""));       // the validation
        // The sheet's extent now ends at A12, the lowest cell after the move.
        QVERIFY(sheet.contains("<dimension ref=\"A1:F12\"/>"));
        // The print area lives in the workbook part, not the sheet, and grows from A1:F12 to end
        // at $F$14.
        QVERIFY2(Part(filled, "xl/workbook.xml").contains("Sheet1!$A$1:$F$14"), qPrintable(Part(filled, "xl/workbook.xml")));
    }

    void otherSheetsFollow()
    {
        // Blad2 refers to the first sheet by name twice and to its own A10 without a sheet name.
        const QByteArray original = Fixture([](lxw_workbook *wb, lxw_worksheet *) {
            lxw_worksheet *second = workbook_add_worksheet(wb, "Blad2");
            worksheet_write_formula_num(second, 0, 0, "=Sheet1!A10+Sheet1!A1+A10", nullptr, 0);
        });
        std::optional<XlsxTemplate> t = XlsxTemplate::Read(original, nullptr);
        QVERIFY(t);
        QString error;
        QVERIFY(t->insertRows(7, 2, &error));
        const XlsxSheet second = SheetOf(t->finish(&error), 1);
        // Only references naming the first sheet at or below row 7 move: Sheet1!A10 becomes A12.
        // Sheet1!A1 lies above and stays, and the unqualified A10 belongs to Blad2 and stays.
        QCOMPARE(second.cell("A1").formula, QString("Sheet1!A12+Sheet1!A1+A10"));
    }

    void whatCannotMoveIsRefused_data()
    {
        QTest::addColumn<bool>("chart");     // else a table
        QTest::addColumn<int>("firstRow");   // 0-based
        QTest::addColumn<bool>("refused");
        QTest::newRow("a table below") << false << 20 << true;
        QTest::newRow("a table across the row") << false << 5 << true;
        QTest::newRow("a table above") << false << 1 << false;
        QTest::newRow("a chart below") << true << 20 << true;
        QTest::newRow("a chart above") << true << 0 << false;
    }
    void whatCannotMoveIsRefused()
    {
        QFETCH(bool, chart);
        QFETCH(int, firstRow);
        QFETCH(bool, refused);
        const QByteArray original = Fixture([&](lxw_workbook *wb, lxw_worksheet *ws) {
            if (chart) {
                lxw_chart *c = workbook_add_chart(wb, LXW_CHART_COLUMN);
                chart_add_series(c, nullptr, "=Sheet1!$A$1:$A$5");
                lxw_chart_options options{};
                options.x_scale = 0.2;
                options.y_scale = 0.2;
                worksheet_insert_chart_opt(ws, lxw_row_t(firstRow), 10, c, &options);
            } else {
                worksheet_add_table(ws, lxw_row_t(firstRow), 8, lxw_row_t(firstRow + 2), 9, nullptr);
            }
        });
        std::optional<XlsxTemplate> t = XlsxTemplate::Read(original, nullptr);
        QVERIFY(t);
        QString error;
        // refused is true exactly when insertRows returns false.
        QCOMPARE(!t->insertRows(7, 1, &error), refused);
        if (refused)
            QVERIFY2(error.contains("tabell"), qPrintable(error));
    }

    void notAWorkbook()
    {
        QString error;
        // Bytes that are not a zip fail with an error naming the file type.
        QVERIFY(!XlsxTemplate::Read("plain text, no zip", &error));
        QVERIFY(error.contains(".xlsx"));
        // A path that does not exist gives the template-missing text itself, not a general read
        // error.
        QVERIFY(!XlsxTemplate::ReadFile("/no/such/folder/x.xlsx", &error));
        QCOMPARE(error, QString("Mallen finns inte"));
    }
};

QTEST_MAIN(XlsxTemplateTest)
#include "test_xlsx_template.moc"
