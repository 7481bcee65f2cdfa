// The workbook reader on the largest workbooks it takes and on crafted ones
// it refuses, as the imports read them (ReadWorkbookSheet). Each file is read
// in a process of its own, so that the peak memory shown is that read's:
//
//   - an object sheet of 50,000 objects as the export writes it (the largest
//     import measured elsewhere);
//   - the most the reader takes: a sheet of blank cells and shared strings
//     of blanks up to the part limits; the most cells and shared strings,
//     each as short as the format allows; the most text the cells may hold
//     together, one shared string as long as a cell holds in 1,024 cells;
//   - crafted files it refuses: one shared string of blanks as large as a
//     part may be, in one cell; 200 MB of blanks in the sheet (about 200 KB
//     packed), the same in the sheet and the shared strings, and both with
//     headers that declare 1 KB; one shared string standing in many cells,
//     longer than a cell holds (1,000 cells of 1,048,576 characters from a
//     file of about 20 KB) or as long as a cell holds but together past the
//     sheet's total (100,000 cells of 32,767 characters).
//
//   build-bench/bin/bench_workbook_reader
//
// Goal: any workbook read or refused within about 2 s and 300 MB.

#include "platform/documents/WorkbookReader.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/ZipEntries.h"
#include "shared/core/PlatformWords.h"
#include "tests/support/Workbooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace {

// A workbook of one sheet and its shared strings, as given, its A1 the first
// shared string.
QByteArray Workbook(const QByteArray &sheetData, const QByteArray &strings)
{
    const QByteArray zip = HandMadeWorkbook("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>" + sheetData, strings);
    if (zip.isEmpty())
        qFatal("workbook not written");
    return zip;
}

QByteArray Repeated(const QByteArray &piece, qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + piece.size());
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

// The package with the size `name` declares set to `size`.
QByteArray Declaring(QByteArray zip, const QString &name, quint32 size)
{
    const QByteArray utf8 = name.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        const int length = uchar(zip[at + 28]) | uchar(zip[at + 29]) << 8;
        if (zip.mid(at + 46, length) == utf8)
            for (int i = 0; i < 4; ++i)
                zip[at + 24 + i] = char((size >> (8 * i)) & 0xff);
    }
    return zip;
}

QByteArray ObjectSheet(int objects)
{
    XlsxBook book;
    book.text(0, 0, QStringLiteral("Objektlista"));
    for (int c = 0; c < 13; ++c)
        book.text(1, c, QStringLiteral("Kolumn %1").arg(c + 1));
    for (int i = 1; i <= objects; ++i) {
        const int r = i + 1;
        book.number(r, 0, i);
        book.text(r, 1, QStringLiteral("Objekt nummer %1 med en beskrivning").arg(i));
        book.text(r, 2, QStringLiteral("0"));
        book.text(r, 3, QString::number(1 + i % 700));
        book.text(r, 4, QStringLiteral("400"));
        book.text(r, 5, QStringLiteral("500"));
        book.text(r, 6, QStringLiteral("0"));
        book.text(r, 7, QStringLiteral("V"));
        book.text(r, 8, QString());
        book.text(r, 9, QString());
        book.text(r, 10, QStringLiteral("Fin"));
        book.text(r, 11, QStringLiteral("100"));
        book.text(r, 12, QStringLiteral("Konst"));
    }
    QString error;
    const QByteArray bytes = book.finish(&error);
    if (bytes.isEmpty())
        qFatal("sheet not written: %s", qPrintable(error));
    return bytes;
}

struct Case
{
    const char *name;
    std::function<QByteArray()> make;
};

QList<Case> Cases()
{
    const SheetLimits limits;
    const qint64 blanks = qint64(200) << 20;
    const QByteArray sheet = "xl/worksheets/sheet1.xml";
    const QByteArray strings = "xl/sharedStrings.xml";
    return {
        {"object sheet of 50,000 objects", [] { return ObjectSheet(50000); }},
        {"blank cells and blanks up to the part limits",
         [=] {
             const QByteArray row = "<row>" + Repeated("<c/>", 4 * 16000) + "</row>";
             return Workbook(Repeated(row, limits.parts.entry - 4096),
                             "<si><t>a</t></si>" + QByteArray(limits.parts.package - limits.parts.entry - 4096, ' '));
         }},
        {"the most cells and shared strings",
         [=] {
             // Rows of 1,000 cells, up to the limit (the first row has one).
             const QByteArray cell = "<c><v>1</v></c>";
             const QByteArray row = "<row>" + Repeated(cell, cell.size() * 1000) + "</row>";
             return Workbook(Repeated(row, (limits.cells - 1) / 1000 * row.size()),
                             Repeated("<si><t>a</t></si>", 17 * limits.strings));
         }},
        {"one shared string of blanks as large as a part, in A1 (refused)",
         [=] { return Workbook({}, "<si><t>" + QByteArray(limits.parts.entry - 200, ' ') + "</t></si>"); }},
        {"200 MB of blanks in the sheet (refused)", [=] { return Workbook(QByteArray(blanks, ' '), "<si/>"); }},
        {"200 MB of blanks in the sheet and the shared strings (refused)",
         [=] { return Workbook(QByteArray(blanks, ' '), "<si/>" + QByteArray(blanks, ' ')); }},
        {"the same, each declaring 1 KB (refused)",
         [=] {
             return Declaring(Declaring(Workbook(QByteArray(blanks, ' '), "<si/>" + QByteArray(blanks, ' ')),
                                        sheet, 1024),
                              strings, 1024);
         }},
        {"one shared string of 32,767 characters in 1,024 cells (the most text)",
         [=] { return SharedTextWorkbook(QString(limits.cellText, u'x'), int(limits.sheetText / limits.cellText)); }},
        {"one shared string of 1,048,576 characters in 1,000 cells (refused)",
         [] { return SharedTextWorkbook(QString(1 << 20, u'x'), 1000); }},
        {"one shared string of 32,767 characters in 100,000 cells (refused)",
         [=] { return SharedTextWorkbook(QString(limits.cellText, u'x'), 100000); }},
    };
}

qint64 PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

// One read in this process: "<ms> <process CPU ms> <peak MB> <outcome>".
int ReadOne(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    const std::optional<XlsxSheet> sheet = ReadWorkbookSheet(path, &error);
    const double ms = clock.nsecsElapsed() / 1e6;
    qint64 cells = 0;
    qint64 characters = 0;
    if (sheet)
        for (const XlsxRow &row : sheet->rows()) {
            cells += qint64(row.cells.size());
            for (const XlsxCell &cell : row.cells)
                characters += cell.type == XlsxCell::Type::Text ? cell.text.size() : 0;
        }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("%.0f %.0f %lld %s\n", ms, cpuMs, static_cast<long long>(PeakMegabytes()),
                qPrintable(sheet ? QStringLiteral("read, %1 cells, %2 characters of text").arg(cells).arg(characters)
                                 : QStringLiteral("refused: ") + error));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The reasons in words, as the programs show them.
    SetPlatformWording(&PlatformWords);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("read"))
        return ReadOne(arguments[2]);

    QTemporaryDir dir;
    std::printf("%-72s %9s %9s %8s  %s\n", "workbook", "time", "CPU", "peak", "outcome");
    int failed = 0;
    for (const Case &c : Cases()) {
        const QByteArray bytes = c.make();
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read"), path});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::printf("%-72s failed\n", c.name);
            failed = 1;
            continue;
        }
        const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        const QStringList fields = line.split(u' ');
        std::printf("%-72s %6s ms %6s ms %5s MB  %s (%lld KB file)\n", c.name, qPrintable(fields.value(0)),
                    qPrintable(fields.value(1)), qPrintable(fields.value(2)), qPrintable(line.section(u' ', 3)),
                    static_cast<long long>(bytes.size() >> 10));
        std::fflush(stdout);
    }
    return failed;
}
