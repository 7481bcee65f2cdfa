// The workbook reader on crafted files: a hand-typed .xlsx read exactly
// (shared and inline strings, dates, cells without a reference), damaged
// parts (a document type declaration among them), cut packages, oversized
// entries, too many cells or strings and too much text refused with their reason, sheets
// of 200 MB of blanks refused before they are unpacked, and .xls files made
// by LibreOffice read directly unless their first sheet holds formulas, with
// the office counted through the reader's converter.

#include "platform/core/Numbers.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"
#include "shared/core/PlatformWords.h"
#include "tests/support/OfficeConvert.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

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

SheetLimits Limits(qint64 entry, qint64 package)
{
    SheetLimits limits;
    limits.parts = {entry, package};
    return limits;
}

SheetLimits Counts(qint64 cells, qint64 strings)
{
    SheetLimits limits;
    limits.cells = cells;
    limits.strings = strings;
    return limits;
}

SheetLimits Characters(qint64 cell, qint64 sheet)
{
    SheetLimits limits;
    limits.cellText = cell;
    limits.sheetText = sheet;
    return limits;
}

// Raw deflate of `data` as a piece that can be joined to others: flushed
// whole, so that nothing after it refers back into it; `last` ends the data.
QByteArray DeflatedPiece(const QByteArray &data, bool last, int repeat = 1)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray buffer(1 << 16, '\0');
    for (int i = 0; i < repeat; ++i) {
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        s.avail_in = uInt(data.size());
        const int flush = i + 1 < repeat ? Z_NO_FLUSH : last ? Z_FINISH : Z_FULL_FLUSH;
        do {
            s.next_out = reinterpret_cast<Bytef *>(buffer.data());
            s.avail_out = uInt(buffer.size());
            deflate(&s, flush);
            out.append(buffer.constData(), buffer.size() - s.avail_out);
        } while (s.avail_out == 0);
    }
    deflateEnd(&s);
    return out;
}

void Append16(QByteArray *d, quint32 v)
{
    d->append(char(v & 0xff));
    d->append(char((v >> 8) & 0xff));
}
void Append32(QByteArray *d, quint32 v)
{
    Append16(d, v & 0xffff);
    Append16(d, v >> 16);
}

// The hand-typed workbook with `megabytes` MB of blanks after the first tag
// of each of `parts`: blanks are what deflate packs best, 200 MB into about
// 200 KB. Packed as it is made, without holding the blanks unpacked.
QByteArray WithBlanks(const QStringList &parts, int megabytes)
{
    const QByteArray megabyte(1 << 20, ' ');
    const QByteArray blanks = DeflatedPiece(megabyte, false, megabytes);
    quint32 blanksCrc = 0;
    for (int i = 0; i < megabytes; ++i)
        blanksCrc = quint32(crc32(blanksCrc, reinterpret_cast<const Bytef *>(megabyte.constData()), megabyte.size()));
    QByteArray zip;
    QByteArray directory;
    const Parts all = HandTyped();
    for (const auto &[name, content] : all) {
        QByteArray packed;
        quint32 crc = 0;
        qint64 size = content.size();
        if (parts.contains(name)) {
            const qsizetype at = content.indexOf('>', content.indexOf("<s")) + 1;
            const QByteArray head = content.left(at);
            const QByteArray tail = content.mid(at);
            packed = DeflatedPiece(head, false) + blanks + DeflatedPiece(tail, true);
            crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(head.constData()), head.size()));
            crc = quint32(crc32_combine(crc, blanksCrc, qint64(megabytes) << 20));
            crc = quint32(crc32(crc, reinterpret_cast<const Bytef *>(tail.constData()), tail.size()));
            size += qint64(megabytes) << 20;
        } else {
            packed = DeflatedPiece(content, true);
            crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), content.size()));
        }
        const QByteArray utf8 = name.toUtf8();
        const quint32 offset = quint32(zip.size());
        for (QByteArray *record : {&zip, &directory}) {
            const bool central = record == &directory;
            Append32(record, central ? 0x02014b50 : 0x04034b50);
            if (central)
                Append16(record, 20);
            for (const quint32 v : {20u, 0u, 8u, 0u, 0u})
                Append16(record, v);
            Append32(record, crc);
            Append32(record, quint32(packed.size()));
            Append32(record, quint32(size));
            Append16(record, quint32(utf8.size()));
            Append16(record, 0);
            if (central) {
                for (int i = 0; i < 3; ++i) // comment, disk, internal attributes
                    Append16(record, 0);
                Append32(record, 0); // external attributes
                Append32(record, offset);
            }
            *record += utf8;
        }
        zip += packed;
    }
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    Append32(&zip, 0x06054b50);
    for (const quint32 v : {0u, 0u, quint32(all.size()), quint32(all.size())})
        Append16(&zip, v);
    Append32(&zip, quint32(directory.size()));
    Append32(&zip, directoryOffset);
    Append16(&zip, 0);
    return zip;
}

} // namespace

Q_DECLARE_METATYPE(SheetLimits)

class WorkbookReaderTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QTemporaryDir cache;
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
    // The reasons read as the programs show them: in words the translation
    // module gives the platform pieces (it installs them wherever it is
    // linked; these tests use the platform alone). The office the reader
    // converts with keeps its profile in a cache folder of this test's own:
    // the user's would be shared with every other process of the user that
    // converts (one conversion at a time), other test runs included.
    void initTestCase()
    {
        SetPlatformWording(&PlatformWords);
        QVERIFY(cache.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        QVERIFY(OfficeProfile(QStringLiteral("office-once")).startsWith(cache.path()));
    }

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
        // C3 (<c/>) holds nothing and is not kept.
        QCOMPARE(sheet->addresses(), QStringList({"A1", "B1", "C1", "D1", "E1", "A3", "B3", "D3", "A4"}));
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
        QTest::addColumn<SheetLimits>("limits");
        QTest::addColumn<QString>("reason");
        const Parts good = HandTyped();
        const SheetLimits normal;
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

        // A document type declaration, whose entities would be dropped
        // unseen, and an entity never declared.
        const QByteArray external = "<!DOCTYPE x [<!ENTITY namn SYSTEM \"file:///etc/hostname\">]>";
        const QString doctype = "(rad 1): en dokumenttypdeklaration (DOCTYPE) hör inte hemma i en arbetsbok";
        QTest::newRow("shared string of an outside entity")
            << Zip(With(good, "xl/sharedStrings.xml",
                        external + "<sst " + kMain + "><si><t>&namn;</t></si><si><t>B</t></si></sst>"))
            << normal << damaged + "Delen xl/sharedStrings.xml är inte giltig XML " + doctype;
        QTest::newRow("inline string of an outside entity")
            << Zip(With(good, sheet, external + SheetXml("<c r=\"A1\" t=\"inlineStr\"><is><t>&namn;</t></is></c>")))
            << normal << damaged + "Delen " + sheet + " är inte giltig XML " + doctype;
        QTest::newRow("workbook with a declaration")
            << Zip(With(good, "xl/workbook.xml", "<!DOCTYPE workbook>" + good[1].second)) << normal
            << damaged + "Delen xl/workbook.xml är inte giltig XML " + doctype;
        QTest::newRow("entity never declared")
            << Zip(With(good, sheet, SheetXml("<c r=\"A1\" t=\"inlineStr\"><is><t>&namn;</t></is></c>"))) << normal
            << damaged + "Delen " + sheet + " är inte giltig XML (rad 1): Entity 'namn' not declared.";

        // The package itself.
        const QByteArray zip = Zip(good);
        QTest::newRow("package cut in half")
            << zip.left(zip.size() / 2) << normal << damaged + "Zip-paketets innehållsförteckning saknas eller är skadad.";
        QTest::newRow("packed data changed") << Flipped(zip, sheet) << normal << damaged + "Delen " + sheet + " är skadad.";
        QTest::newRow("declares less than it holds")
            << Declaring(zip, sheet, 10) << normal << damaged + "Delen " + sheet + " är skadad.";
        // What the package declares beyond the limits is refused before
        // any work; nothing is unpacked past what it declares.
        QTest::newRow("declares 4 GB") << Declaring(zip, sheet, 0xFFFFFFF0) << normal
                                       << unreadable + "Delen " + sheet + " är större än 32 MiB.";
        const QByteArray big = Zip(With(good, sheet, Padded(good.last().second, 1 << 20)));
        QTest::newRow("larger than the part's limit")
            << big << Limits(64 << 10, 1 << 20) << unreadable + "Delen " + sheet + " är större än 64 KiB.";
        QTest::newRow("declares 100 B of a part of 1 MB")
            << Declaring(big, sheet, 100) << Limits(64 << 10, 1 << 20) << damaged + "Delen " + sheet + " är skadad.";
        QTest::newRow("parts larger than the package's limit")
            << Zip(With(With(good, sheet, Padded(good.last().second, 40 << 10)), "xl/sharedStrings.xml",
                        "<sst " + kMain + ">" + QByteArray(40 << 10, ' ') + "<si><t>A</t></si><si><t>B</t></si></sst>"))
            << Limits(64 << 10, 80 << 10) << unreadable + "Paketet packas upp till mer än 80 KiB.";
        QTest::newRow("file larger than the package's limit")
            << zip << Limits(64 << 10, 100) << unreadable + "Filen är större än 100 B.";
        QTest::newRow("more cells than kept") << zip << Counts(8, 2)
                                              << unreadable + "Kalkylbladet har fler än 8 celler med innehåll.";
        QTest::newRow("more shared strings than kept") << zip << Counts(9, 1)
                                                       << unreadable + "Arbetsboken har fler än 1 delade texter.";
        // A text longer than a cell holds, shared or inline, and texts that
        // together pass the sheet's total (the hand-typed ones hold 35
        // characters: a shared string stands in each cell that refers to it).
        const QByteArray tooLong(32768, 'x');
        QTest::newRow("shared string longer than a cell holds")
            << Zip(With(good, "xl/sharedStrings.xml", "<sst " + kMain + "><si><t>" + tooLong + "</t></si></sst>"))
            << normal << unreadable + "Cellen A1 har mer än 32 767 tecken.";
        QTest::newRow("inline string longer than a cell holds")
            << Zip(With(good, sheet,
                        SheetXml("<c r=\"A1\"><v>1</v></c><c t=\"inlineStr\"><is><t>" + tooLong + "</t></is></c>")))
            << normal << unreadable + "Cellen B1 har mer än 32 767 tecken.";
        QTest::newRow("texts beyond the sheet's total")
            << zip << Characters(13, 34) << unreadable + "Kalkylbladets celler har tillsammans mer än 34 tecken.";
        QTest::newRow("a text beyond the cell's limit")
            << zip << Characters(12, 100) << unreadable + "Cellen A3 har mer än 12 tecken.";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SheetLimits, limits);
        QFETCH(QString, reason);
        QString error;
        WorkbookReading reading;
        reading.limits = limits;
        QVERIFY(!ReadWorkbookSheet(write(bytes), &error, reading));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
    }

    // Within the limits the same packages read: the limits are not off by
    // one, a cell holding nothing is not counted, and a part the reader does
    // not need (a picture) is never unpacked.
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
        QVERIFY2(ReadZipEntries(Zip(good), &entries, &error, {entry, total}), qPrintable(error));
        QCOMPARE(entries.value(largest.first), largest.second);
        QVERIFY(!ReadZipEntries(Zip(good), &entries, &error, {entry - 1, total}));
        QVERIFY(entries.isEmpty());
        QVERIFY(!ReadZipEntries(Zip(good), &entries, &error, {entry, total - 1}));

        // The parts read are all but [Content_Types].xml.
        const qint64 read = total - good.first().second.size();
        const Parts withPicture = With(good, "xl/media/image1.png", QByteArray(1 << 20, 'x'));
        for (const SheetLimits &limits : {Limits(entry, read), Counts(9, 2)}) {
            const auto sheet = ReadXlsxSheet(Zip(withPicture), 0, &error, limits);
            QVERIFY2(sheet, qPrintable(error));
            QCOMPARE(SheetCellText(*sheet, 1, 3), QString("Stol med dyna"));
        }
        QVERIFY(!ReadXlsxSheet(Zip(good), 0, &error, Limits(entry, read - 1)));

        // Texts exactly at the limits of a cell and of the sheet.
        const QString longest(32767, u'x');
        const auto full = ReadXlsxSheet(
            Zip(With(good, "xl/sharedStrings.xml",
                     "<sst " + kMain + "><si><t>" + longest.toLatin1() + "</t></si><si><t>B</t></si></sst>")),
            0, &error);
        QVERIFY2(full, qPrintable(error));
        QCOMPARE(SheetCellText(*full, 1, 1), longest);
        QVERIFY2(ReadXlsxSheet(Zip(good), 0, &error, Characters(13, 35)), qPrintable(error));
    }

    // Blanks that unpack to 200 MB from a file of about 200 KB, in the sheet
    // or in the sheet and the shared strings, and the same with a header
    // that declares 1 KB: refused before they are unpacked, or one byte
    // past what they declare.
    void blankPartsAreRefusedUnpacked()
    {
        const QString sheet = "xl/worksheets/sheet1.xml";
        const QString strings = "xl/sharedStrings.xml";
        const QByteArray oneBlankPart = WithBlanks({sheet}, 200);
        const QByteArray twoBlankParts = WithBlanks({sheet, strings}, 200);
        QVERIFY(oneBlankPart.size() < 300 << 10);
        QVERIFY(twoBlankParts.size() < 600 << 10);
        const QString unreadable = "Filen kan inte läsas som Excel-arbetsbok. ";
        const QList<std::tuple<QByteArray, QString>> files{
            {oneBlankPart, unreadable + "Delen " + sheet + " är större än 32 MiB."},
            {twoBlankParts, unreadable + "Delen " + strings + " är större än 32 MiB."},
            {Declaring(oneBlankPart, sheet, 1024), "Arbetsboken är skadad: Delen " + sheet + " är skadad."},
            {Declaring(Declaring(twoBlankParts, sheet, 1024), strings, 1024),
             "Arbetsboken är skadad: Delen " + strings + " är skadad."}};
        QString error;
        for (const auto &[bytes, reason] : files) {
            QVERIFY(!ReadWorkbookSheet(write(bytes), &error));
            QCOMPARE(error, reason);
        }
        // With 2 MB of blanks the same files are workbooks that read whole.
        const auto small = ReadWorkbookSheet(write(WithBlanks({sheet, strings}, 2)), &error);
        QVERIFY2(small, qPrintable(error));
        QCOMPARE(SheetCellText(*small, 1, 3), QString("Stol med dyna"));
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
        // The same limits of text as for .xlsx ("Vas med åäö" has 11 characters).
        WorkbookReading shortTexts = counted;
        shortTexts.limits = Characters(10, 100);
        QVERIFY(!ReadWorkbookSheet(plainXls, &error, shortTexts));
        QCOMPARE(error, QString("Filen kan inte läsas som Excel-arbetsbok. Cellen B1 har mer än 10 tecken."));
        shortTexts.limits = Characters(11, 100);
        QVERIFY2(ReadWorkbookSheet(plainXls, &error, shortTexts), qPrintable(error));
        QCOMPARE(conversions, 0);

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

    // Long texts in an .xls made by LibreOffice. A text that runs over three
    // of the file's records is more than libfreexl reads: of one-byte
    // characters it gave up on the whole workbook, which was refused as one
    // without a sheet; of two-byte characters it came back cut and garbled.
    // Such a file is refused with the cell, the text's length and the way
    // out, without reaching the office; a text over two records is read.
    void longTextsInXls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString refused = "Filen kan inte läsas som Excel-arbetsbok. Cellen B2 har en text på %1 tecken. Ur en "
                                ".xls-fil kan bara texter på upp till %2 tecken läsas säkert: spara arbetsboken som "
                                ".xlsx, där en cell kan ha upp till " + FormatAmount(qint64(32767)) +
                                " tecken, och läs in den igen.";
        const auto amount = [](int n) { return FormatAmount(qint64(n)); };
        QTest::newRow("16,000 letters") << QString(16000, u'a') << QString();
        QTest::newRow("16,500 letters") << QString(16500, u'å') << refused.arg(amount(16500), amount(8200));
        QTest::newRow("32,767 letters") << QString(32767, u'a') << refused.arg(amount(32767), amount(8200));
        QTest::newRow("5,000 two-byte characters") << QString(5000, u'ł') << QString();
        QTest::newRow("9,000 two-byte characters") << QString(8999, u'a') + u'–'
                                                   << refused.arg(amount(9000), amount(4100));
    }
    void longTextsInXls()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        XlsxBook book;
        book.text(0, 0, "Objektnr");
        book.text(0, 1, "Beskrivning");
        book.number(1, 0, 1);
        book.text(1, 1, text);
        QString error;
        const QString xlsx = dir.filePath("long.xlsx");
        {
            QFile file(xlsx);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(book.finish(&error)) > 0);
        }
        const QString folder = dir.filePath(QTest::currentDataTag());
        QDir().mkpath(folder);
        const QString xls = ConvertWithOffice(xlsx, "xls", folder);
        QVERIFY(!xls.isEmpty());

        int conversions = 0;
        WorkbookReading counted;
        counted.convert = [&](const QString &workbook, const QString &converted, QString *why) {
            ++conversions;
            return ConvertToXlsx(workbook, converted, why);
        };
        const auto sheet = ReadWorkbookSheet(xls, &error, counted);
        QCOMPARE(conversions, 0);
        if (refusal.isEmpty()) {
            QVERIFY2(sheet, qPrintable(error));
            QCOMPARE(SheetCellText(*sheet, 2, 2), text);
            QCOMPARE(SheetCellText(*sheet, 1, 2), QString("1"));
        } else {
            QVERIFY(!sheet);
            QCOMPARE(error, refusal);
        }
    }
};

QTEST_MAIN(WorkbookReaderTest)
#include "test_workbook_reader.moc"
