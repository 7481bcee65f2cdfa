// The workbook reader on crafted files: a hand-typed .xlsx read exactly
// (shared and inline strings, dates, cells without a reference), damaged
// parts, cut packages and oversized entries refused with their reason, and
// .xls files made by LibreOffice read directly unless their first sheet
// holds formulas, with the office counted through the reader's converter.

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"
#include "tests/support/OfficeConvert.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Parts = QList<QPair<QString, QByteArray>>;

const QByteArray kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A small workbook typed by hand, as other programs than ours write them:
// shared and inline strings, a styled date, a boolean, a string formula, and
// rows and cells without their reference.
Parts HandTyped()
{
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"xl/workbook.xml",
         "<workbook " + kMain +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"Blad1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst " + kMain +
                                     "><si><t>Vas</t></si><si><r><t>Stol </t></r><r><t>med dyna</t></r>"
                                     "<rPh><t>x</t></rPh></si></sst>"},
        {"xl/styles.xml", "<styleSheet " + kMain +
                              "><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
                              "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + kMain +
             "><sheetData>"
             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12.1</v></c><c r=\"C1\" s=\"1\"><v>45413</v></c>"
             "<c r=\"D1\" t=\"inlineStr\"><is><t>Inline</t></is></c><c r=\"E1\" t=\"b\"><v>1</v></c></row>"
             "<row r=\"3\"><c t=\"s\"><v>1</v></c><c><v>1500</v></c><c/><c t=\"str\"><f>A3</f><v>Stol med dyna</v></c></row>"
             "<row><c t=\"n\"><v>-2.5</v></c></row>"
             "</sheetData></worksheet>"},
    };
}

Parts With(Parts parts, const QString &name, const QByteArray &content)
{
    for (auto &part : parts)
        if (part.first == name) {
            part.second = content;
            return parts;
        }
    parts.append({name, content});
    return parts;
}

Parts Without(Parts parts, const QString &name)
{
    parts.removeIf([&](const auto &part) { return part.first == name; });
    return parts;
}

Parts Cut(const Parts &parts, const QString &name)
{
    for (const auto &part : parts)
        if (part.first == name)
            return With(parts, name, part.second.left(part.second.size() / 2));
    return parts;
}

QByteArray Zip(const Parts &parts)
{
    QString error;
    const QByteArray zip = WriteZipEntries(parts, &error);
    if (zip.isEmpty())
        qFatal("package not written: %s", qPrintable(error));
    return zip;
}

// A sheet with `cells` in row 1 ("A1" …) as its only content.
QByteArray SheetXml(const QByteArray &cells)
{
    return "<worksheet " + kMain + "><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
}

quint32 Get32(const QByteArray &d, qsizetype at)
{
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8 | quint32(uchar(d[at + 2])) << 16 |
           quint32(uchar(d[at + 3])) << 24;
}

void Put32(QByteArray *d, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        (*d)[at + i] = char((v >> (8 * i)) & 0xff);
}

// The central-directory record of the entry `name`.
qsizetype DirectoryRecord(const QByteArray &zip, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        const int length = uchar(zip[at + 28]) | uchar(zip[at + 29]) << 8;
        if (zip.mid(at + 46, length) == utf8)
            return at;
    }
    qFatal("no entry %s", qPrintable(name));
    return -1;
}

// The package with the unpacked size that `name` declares changed: the
// reader must not take it on trust.
QByteArray Declaring(QByteArray zip, const QString &name, quint32 size)
{
    Put32(&zip, DirectoryRecord(zip, name) + 24, size);
    return zip;
}

// The package with a byte of `name`'s packed data changed.
QByteArray Flipped(QByteArray zip, const QString &name)
{
    const qsizetype local = Get32(zip, DirectoryRecord(zip, name) + 42);
    const qsizetype data = local + 30 + (uchar(zip[local + 26]) | uchar(zip[local + 27]) << 8);
    zip[data + 3] = char(zip[data + 3] ^ 0x55);
    return zip;
}

QByteArray Padded(const QByteArray &xml, int blanks)
{
    QByteArray padded = xml;
    return padded.insert(padded.indexOf("<sheetData>"), QByteArray(blanks, ' '));
}

ZipLimits Limits(qint64 entry, qint64 package) { return {entry, package}; }

} // namespace

Q_DECLARE_METATYPE(ZipLimits)

class WorkbookReaderTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    int written = 0;

    QString write(const QByteArray &bytes, const QString &suffix = QStringLiteral(".xlsx"))
    {
        const QString path = dir.filePath(QString::number(++written) + suffix);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void handTypedWorkbookIsReadExactly()
    {
        QString error;
        const auto sheet = ReadWorkbookSheet(write(Zip(HandTyped())), &error);
        QVERIFY2(sheet, qPrintable(error));
        const QList<std::tuple<int, int, QString>> cells{
            {1, 1, "Vas"},       {2, 1, "12,1"},          {3, 1, "2024-05-01"}, {4, 1, "Inline"},
            {5, 1, "1"},         {1, 2, ""},              {1, 3, "Stol med dyna"}, {2, 3, "1500"},
            {3, 3, ""},          {4, 3, "Stol med dyna"}, {1, 4, "-2,5"},      {2, 4, ""},
            {6, 1, ""},          {1, 5, ""}};
        for (const auto &[column, row, text] : cells)
            QCOMPARE(SheetCellText(*sheet, column, row), text);
        QCOMPARE(sheet->addresses(), QStringList({"A1", "B1", "C1", "D1", "E1", "A3", "B3", "C3", "D3", "A4"}));
    }

    // Cells stored out of order (or twice) land where they belong.
    void cellsOutOfOrder()
    {
        XlsxSheet sheet;
        XlsxCell cell;
        cell.type = XlsxCell::Type::Text;
        for (const auto &[column, row, text] : QList<std::tuple<int, int, QString>>{
                 {3, 5, "C5"}, {1, 5, "A5"}, {2, 2, "B2"}, {30, 5, "AD5"}, {2, 5, "B5"}, {1, 5, "A5 igen"}}) {
            cell.text = text;
            sheet.set(column, row, cell);
        }
        QCOMPARE(sheet.addresses(), QStringList({"B2", "A5", "B5", "C5", "AD5"}));
        QCOMPARE(sheet.cell("a5").text, QString("A5 igen"));
        QCOMPARE(sheet.cell("AD5").text, QString("AD5"));
        QVERIFY(!sheet.has("D5"));
        QVERIFY(!sheet.has("B3"));
        QVERIFY(!sheet.find(2, 1));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ZipLimits>("limits");
        QTest::addColumn<QString>("reason");
        const Parts good = HandTyped();
        const ZipLimits normal;
        const QString damaged = "Arbetsboken är skadad: ";
        const QString unreadable = "Filen kan inte läsas som Excel-arbetsbok. ";
        const QString sheet = "xl/worksheets/sheet1.xml";

        // Damaged parts: every part read is checked.
        QTest::newRow("sheet cut in half")
            << Zip(Cut(good, sheet)) << normal << damaged + "Delen " + sheet + " är inte giltig XML";
        QTest::newRow("shared strings cut in half") << Zip(Cut(good, "xl/sharedStrings.xml")) << normal
                                                    << damaged + "Delen xl/sharedStrings.xml är inte giltig XML";
        QTest::newRow("workbook cut in half") << Zip(Cut(good, "xl/workbook.xml")) << normal
                                              << damaged + "Delen xl/workbook.xml är inte giltig XML";
        QTest::newRow("relationships cut in half") << Zip(Cut(good, "xl/_rels/workbook.xml.rels")) << normal
                                                   << damaged + "Delen xl/_rels/workbook.xml.rels är inte giltig XML";
        QTest::newRow("styles cut in half") << Zip(Cut(good, "xl/styles.xml")) << normal
                                            << damaged + "Delen xl/styles.xml är inte giltig XML";
        QTest::newRow("sheet missing") << Zip(Without(good, sheet)) << normal
                                       << damaged + "Delen " + sheet + " saknas.";
        QTest::newRow("no workbook part") << Zip(Without(good, "xl/workbook.xml")) << normal
                                          << unreadable + "Delen xl/workbook.xml saknas.";
        QTest::newRow("no sheet") << Zip(With(good, "xl/workbook.xml", "<workbook " + kMain + "><sheets/></workbook>"))
                                  << normal << "Arbetsboken har inget kalkylblad.";

        // Cells that cannot be read as the format has them.
        QTest::newRow("shared string beyond the list")
            << Zip(With(good, sheet, SheetXml("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>2</v></c>")))
            << normal << damaged + "Cellen B1 pekar på en delad text som saknas (nr 2).";
        QTest::newRow("shared string without a number") << Zip(With(good, sheet, SheetXml("<c r=\"C1\" t=\"s\"><v/></c>")))
                                                        << normal
                                                        << damaged + "Cellen C1 pekar på en delad text som saknas (nr ).";
        QTest::newRow("shared strings part missing")
            << Zip(Without(good, "xl/sharedStrings.xml")) << normal
            << damaged + "Cellen A1 pekar på en delad text som saknas (nr 0).";
        QTest::newRow("unknown cell type") << Zip(With(good, sheet, SheetXml("<c r=\"A1\" t=\"x\"><v>1</v></c>")))
                                           << normal << damaged + "Cellen A1 har en okänd celltyp: x";
        QTest::newRow("number that is no number")
            << Zip(With(good, sheet, SheetXml("<c r=\"A1\"><v>1</v></c><c><v>abc</v></c>"))) << normal
            << damaged + "Cellen B1 har ett värde som inte kan läsas: abc";
        QTest::newRow("infinite number") << Zip(With(good, sheet, SheetXml("<c r=\"A1\"><v>1E+999</v></c>")))
                                         << normal << damaged + "Cellen A1 har ett värde som inte kan läsas: 1E+999";
        QTest::newRow("truth value 2") << Zip(With(good, sheet, SheetXml("<c r=\"A1\" t=\"b\"><v>2</v></c>")))
                                       << normal << damaged + "Cellen A1 har ett värde som inte kan läsas: 2";
        QTest::newRow("address beyond the sheet") << Zip(With(good, sheet, SheetXml("<c r=\"XFE1\"><v>1</v></c>")))
                                                  << normal << damaged + "Ogiltig celladress: XFE1";
        QTest::newRow("row 0") << Zip(With(good, sheet, SheetXml("<c r=\"A0\"><v>1</v></c>"))) << normal
                               << damaged + "Ogiltig celladress: A0";

        // The package itself.
        const QByteArray zip = Zip(good);
        QTest::newRow("package cut in half")
            << zip.left(zip.size() / 2) << normal << damaged + "Zip-paketets innehållsförteckning saknas eller är skadad.";
        QTest::newRow("packed data changed") << Flipped(zip, sheet) << normal << damaged + "Delen " + sheet + " är skadad.";
        QTest::newRow("declares less than it holds")
            << Declaring(zip, sheet, 10) << normal << damaged + "Delen " + sheet + " är skadad.";

        // Beyond the limits: refused while unpacking, whatever the package declares.
        QTest::newRow("declares 4 GB") << Declaring(zip, sheet, 0xFFFFFFF0) << normal
                                       << unreadable + "Delen " + sheet + " är större än 256 MiB.";
        const QByteArray big = Zip(With(good, sheet, Padded(good.last().second, 1 << 20)));
        QTest::newRow("unpacks past the part's limit")
            << Declaring(big, sheet, 100) << Limits(64 << 10, 1 << 20)
            << unreadable + "Delen " + sheet + " är större än 64 KiB.";
        QTest::newRow("unpacks past the package's limit")
            << Zip(With(With(good, sheet, Padded(good.last().second, 40 << 10)), "xl/media/bild.xml",
                        QByteArray(40 << 10, ' ')))
            << Limits(64 << 10, 80 << 10) << unreadable + "Paketet packas upp till mer än 80 KiB.";
        QTest::newRow("file larger than the package's limit")
            << zip << Limits(64 << 10, 100) << unreadable + "Filen är större än 100 B.";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ZipLimits, limits);
        QFETCH(QString, reason);
        QString error;
        WorkbookReading reading;
        reading.limits = limits;
        QVERIFY(!ReadWorkbookSheet(write(bytes), &error, reading));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
    }

    // Within the limits the same packages read: the limits are not off by one.
    void limitsLetWhatFitsThrough()
    {
        const Parts good = HandTyped();
        QPair<QString, QByteArray> largest;
        qint64 total = 0;
        for (const auto &part : good) {
            total += part.second.size();
            if (part.second.size() > largest.second.size())
                largest = part;
        }
        const qint64 entry = largest.second.size();
        QHash<QString, QByteArray> entries;
        QString error;
        QVERIFY2(ReadZipEntries(Zip(good), &entries, &error, Limits(entry, total)), qPrintable(error));
        QCOMPARE(entries.value(largest.first), largest.second);
        QVERIFY(!ReadZipEntries(Zip(good), &entries, &error, Limits(entry - 1, total)));
        QVERIFY(entries.isEmpty());
        QVERIFY(!ReadZipEntries(Zip(good), &entries, &error, Limits(entry, total - 1)));
    }

    // Texts written by our own writer come back as written: the characters
    // XML cannot carry travel as "_xHHHH_" escapes, which the reader decodes.
    void writtenTextsComeBackWhole()
    {
        const QStringList texts{"Rad ett\r\nRad två", "Tab\there", "_x står kvar_", "Slut_"};
        XlsxBook book;
        for (int row = 0; row < texts.size(); ++row)
            book.text(row, 0, texts[row]);
        QString error;
        const QByteArray bytes = book.finish(&error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        const auto sheet = ReadWorkbookSheet(write(bytes), &error);
        QVERIFY2(sheet, qPrintable(error));
        for (int row = 0; row < texts.size(); ++row)
            QCOMPARE(SheetCellText(*sheet, 1, row + 1), texts[row]);
    }

    // .xls made by LibreOffice: a first sheet without formulas is read
    // directly (the office is not started, also when a later sheet has
    // formulas); one with formulas goes through the office; a damaged one is
    // refused without reaching it.
    void xlsFiles()
    {
        XlsxBook plain;
        plain.number(0, 0, 12.5);
        plain.text(0, 1, "Vas med åäö");
        plain.number(0, 2, 0);
        lxw_format *date = plain.newFormat();
        format_set_num_format(date, "yyyy-mm-dd");
        plain.number(0, 3, 45413, date);
        plain.number(0, 4, -2.5);
        plain.number(2, 0, 1500);
        plain.number(2, 1, 1.0 / 3);
        lxw_worksheet *second = workbook_add_worksheet(plain.workbook(), "Blad2");
        worksheet_write_formula_num(second, 0, 0, "=1+1", nullptr, 2);
        XlsxBook formulas;
        formulas.number(0, 0, 2);
        formulas.formula(0, 1, "A1*3", 6);
        formulas.formula(0, 2, "\"Droit De \"&\"Suite\"", 0);
        QString error;
        const QString plainXlsx = dir.filePath("plain.xlsx");
        const QString formulaXlsx = dir.filePath("formulas.xlsx");
        for (const auto &[book, path] : {std::pair{&plain, plainXlsx}, std::pair{&formulas, formulaXlsx}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(book->finish(&error));
        }
        QDir().mkpath(dir.filePath("xls"));
        const QString plainXls = ConvertWithOffice(plainXlsx, "xls", dir.filePath("xls"));
        const QString formulaXls = ConvertWithOffice(formulaXlsx, "xls", dir.filePath("xls"));
        QVERIFY(!plainXls.isEmpty() && !formulaXls.isEmpty());

        int conversions = 0;
        WorkbookReading counted;
        counted.convert = [&](const QString &workbook, const QString &xlsx, QString *why) {
            ++conversions;
            return ConvertToXlsx(workbook, xlsx, why);
        };
        auto sheet = ReadWorkbookSheet(plainXls, &error, counted);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(conversions, 0);
        const QStringList row1{"12,5", "Vas med åäö", "0", "2024-05-01", "-2,5", ""};
        for (int c = 0; c < row1.size(); ++c)
            QCOMPARE(SheetCellText(*sheet, c + 1, 1), row1[c]);
        QCOMPARE(SheetCellText(*sheet, 1, 2), QString());
        QCOMPARE(SheetCellText(*sheet, 1, 3), QString("1500"));
        QCOMPARE(SheetCellText(*sheet, 2, 3), QString("0,333333333333333"));

        sheet = ReadWorkbookSheet(formulaXls, &error, counted);
        QVERIFY2(sheet, qPrintable(error));
        QCOMPARE(conversions, 1);
        QCOMPARE(SheetCellText(*sheet, 2, 1), QString("6"));
        QCOMPARE(SheetCellText(*sheet, 3, 1), QString("Droit De Suite"));

        // An office that makes nothing of the file.
        WorkbookReading emptyOffice;
        emptyOffice.convert = [&](const QString &, const QString &xlsx, QString *) {
            ++conversions;
            XlsxBook empty;
            QString written;
            QFile file(xlsx);
            return file.open(QIODevice::WriteOnly) && file.write(empty.finish(&written)) > 0;
        };
        QVERIFY(!ReadWorkbookSheet(formulaXls, &error, emptyOffice));
        QCOMPARE(error, QString("Arbetsboken är skadad: LibreOffice läste arbetsboken som tom."));
        QCOMPARE(conversions, 2);

        // Damaged .xls files never reach the office.
        QFile file(plainXls);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray blanked = bytes;
        blanked.replace(512, bytes.size() - 1024, QByteArray(bytes.size() - 1024, '\0'));
        for (const QByteArray &damaged : {bytes.left(bytes.size() / 2), blanked}) {
            error.clear();
            QVERIFY(!ReadWorkbookSheet(write(damaged, ".xls"), &error, counted));
            QVERIFY(!error.isEmpty());
            QCOMPARE(conversions, 2);
        }
    }
};

QTEST_MAIN(WorkbookReaderTest)
#include "test_workbook_reader.moc"
