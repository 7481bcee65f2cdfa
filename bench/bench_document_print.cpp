// What the cashier waits for when a 50-object invoice is printed (built and
// converted to PDF the way a print does), in three situations:
//   cold  - the program has just opened the auction on a new office profile
//           and the print follows at once (the office starts, asks to be
//           started again, comes up); the print after it is noted too,
//   up    - the first print once the office had time to come up (20 s after
//           the auction opened, a new converter each time),
//   warm  - the prints after that.
// Every print is checked to have gone through the kept office (none fell
// back to a one-off conversion). Beside them: a bare one-off conversion of
// the same workbook (soffice --convert-to, warm profile) and a client that
// stays connected to an office of its own (the conversion alone).
// Usage: bench_document_print [warm runs] (default 10; cold and up: 3 each).

#include "bench/BenchSupport.h"

#include "documents/BuyerDocument.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/KeptOffice.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modFilSparning.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int kSituationRuns = 3;

// A client that stays connected: converts the file argv[3] times, printing
// the milliseconds of each conversion (load, store as PDF, close).
constexpr char kConnectedClient[] = R"PY(
import sys, time, uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
def prop(n, v):
    p = PropertyValue(); p.Name = n; p.Value = v; return p
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
deadline = time.monotonic() + 120
while True:
    try:
        ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % sys.argv[1]); break
    except NoConnectException:
        if time.monotonic() > deadline: raise
        time.sleep(0.1)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
source = uno.systemPathToFileUrl(sys.argv[2])
for i in range(int(sys.argv[3]) + 1):
    start = time.monotonic()
    doc = desktop.loadComponentFromURL(source, "_blank", 0, (prop("Hidden", True),))
    doc.storeToURL(source + ".pdf", (prop("FilterName", "calc_pdf_Export"),))
    doc.close(True)
    if i > 0:
        print("%.1f" % ((time.monotonic() - start) * 1000), flush=True)
)PY";

// Lets the event loop run for `ms` (the office's exit and restart are
// handled there, as in the program).
void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Builds the invoice and converts it; milliseconds, or -1 on a failure.
double PrintInvoice(const QTemporaryDir &dir)
{
    QElapsedTimer timer;
    timer.start();
    BuyerDocumentData data;
    QString error;
    if (!SelectBuyerDocument("7", "", 0, true, true, &data, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    const std::optional<Document> document = BuildBuyerWorkbook(data, &error);
    const QString xlsx = dir.filePath("invoice.xlsx");
    QFile file(xlsx);
    if (!document || !file.open(QIODevice::WriteOnly) || file.write(document->xlsx) < 0) {
        std::fprintf(stderr, "could not build the invoice\n");
        return -1;
    }
    file.close();
    if (!ConvertToPdf(xlsx, dir.filePath("invoice.pdf"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// A print that went through the kept office; -1 when it fell back.
double KeptPrint(const QTemporaryDir &dir)
{
    const int before = KeptOfficeStatistics().conversions;
    const double ms = PrintInvoice(dir);
    if (ms >= 0 && KeptOfficeStatistics().conversions != before + 1) {
        std::fprintf(stderr, "a print did not go through the kept office\n");
        return -1;
    }
    return ms;
}

double Max(const std::vector<double> &values) { return *std::max_element(values.begin(), values.end()); }

// One soffice --convert-to of `xlsx`, on a profile made by a first run.
std::vector<double> OneOffConversions(const QString &xlsx, const QTemporaryDir &dir, int runs)
{
    std::vector<double> times;
    const QString profile = OfficeProfileArgument(dir.filePath("one-off-profile"));
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QProcess soffice;
        soffice.start(CurrentOfficePrograms().oneOff,
                      {"--headless", "--norestore", "--nologo", profile, "--convert-to", "pdf", "--outdir",
                       dir.filePath("one-off"), xlsx});
        soffice.waitForFinished(120000);
        if (run > 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// The conversion alone through a client connected to an office of its own.
std::vector<double> ConnectedClientConversions(const QString &xlsx, const QTemporaryDir &dir, int runs)
{
    const QString pipe = QStringLiteral("klubbix_bench_%1").arg(QCoreApplication::applicationPid());
    QProcess office;
    office.start(CurrentOfficePrograms().office,
                 {"--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                  OfficeProfileArgument(dir.filePath("one-off-profile")),
                  QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)});
    QProcess client;
    client.start(CurrentOfficePrograms().python,
                 {"-c", QString::fromUtf8(kConnectedClient), pipe, xlsx, QString::number(runs)});
    client.waitForFinished(300000);
    std::vector<double> times;
    for (const QByteArray &line : client.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.toDouble());
    office.terminate();
    office.waitForFinished(10000);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 10);
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    if (CurrentOfficePrograms().office.isEmpty() || CurrentOfficePrograms().python.isEmpty()) {
        std::fprintf(stderr, "LibreOffice or python3 is not installed\n");
        return 1;
    }
    OpenBenchAuction();
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (7, 'Anna', 'Berg')");
    for (int i = 1; i <= 50; ++i)
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, pris, betald, droitdesuit) "
                   "VALUES (?, ?, 'Föremål med en längre beskrivning', '7', ?, 'Nej', '0')",
                   {gblCurrentAuction, i, QString::number(100 * i)});
    QTemporaryDir dir;

    // Cold: a program start on a new profile, the print at once.
    std::vector<double> cold, afterCold;
    for (int run = 0; run < kSituationRuns; ++run) {
        StopKeptOffice();
        QDir(OfficeProfile(QStringLiteral("office"))).removeRecursively();
        const int starts = KeptOfficeStatistics().officeStarts;
        StartKeptOffice();
        cold.push_back(KeptPrint(dir));
        afterCold.push_back(KeptPrint(dir));
        std::printf("cold run %d: first %.0f ms, second %.0f ms, office started %d times\n", run + 1, cold.back(),
                    afterCold.back(), KeptOfficeStatistics().officeStarts - starts);
    }

    // Up: the program started the office a while before the first print.
    std::vector<double> up;
    for (int run = 0; run < kSituationRuns; ++run) {
        StopKeptOffice();
        StartKeptOffice();
        RunEventsFor(20000);
        up.push_back(KeptPrint(dir));
    }

    std::vector<double> warm;
    for (int run = 0; run < runs; ++run)
        warm.push_back(KeptPrint(dir));
    StopKeptOffice();

    const std::vector<double> all[] = {cold, afterCold, up, warm};
    for (const auto &figures : all)
        if (std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; }))
            return 1;

    const QString xlsx = dir.filePath("invoice.xlsx");
    const std::vector<double> oneOff = OneOffConversions(xlsx, dir, kSituationRuns);
    const std::vector<double> connected = ConnectedClientConversions(xlsx, dir, runs);
    if (connected.empty()) {
        std::fprintf(stderr, "the connected client converted nothing\n");
        return 1;
    }

    std::printf("50-object invoice, build and convert to PDF through the kept office:\n");
    std::printf("  cold, new profile, print at once:   median %.0f ms, worst %.0f ms (aim < 6000, once)\n",
                Median(cold), Max(cold));
    std::printf("  the print after the cold one:       median %.0f ms, worst %.0f ms\n", Median(afterCold),
                Max(afterCold));
    std::printf("  first print, office came up before: median %.0f ms, worst %.0f ms (aim < 500)\n", Median(up),
                Max(up));
    std::printf("  warm:                               median %.0f ms, worst %.0f ms (aim < 300; %d runs)\n",
                Median(warm), Max(warm), runs);
    std::printf("beside them, the same workbook:\n");
    std::printf("  one-off soffice --convert-to:       median %.0f ms (%d runs)\n", Median(oneOff), kSituationRuns);
    std::printf("  conversion alone, connected client: median %.0f ms (%zu runs)\n", Median(connected),
                connected.size());
    return 0;
}
