// The cash sale in the object view, as the clerk does it: a lot hammered
// without a buyer number is shown, and F9 (the receipt printed after the
// printer dialog, the sale booked, the next lot shown) or F11 (the receipt
// shown, nothing booked, the view stays) is pressed; timed from the key
// until the command is done, the event loop running before the next key as
// between a clerk's keystrokes. The receipt goes to a recording output (no
// office), the printer dialog answers at once. Only the view's public
// interface and its keys, so that the same source measures any version of
// the view. In an auction of 1,000 objects and again of 100,000, on SQLite
// and on the database server, median of the runs (each on the next lot).
// Usage: bench_cash_sale [runs] (default 30).

#include "bench/ObjectViewBench.h"

#include "klubbix/objects/frmVisaObjekt.h"
#include "platform/core/ProgramFolder.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modLog.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

// Lots `from` to `to` of the open auction, hammered at 700 without a buyer,
// unpaid, in one statement.
bool fillObjects(int from, int to)
{
    return BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                    "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, "
                                    "kundnr_sälj, pris, betald, återköp, typ, droitdesuit, utropspris, "
                                    "bevakningspris, top_bud, datum, category) SELECT ?, i, 'Föremål med en längre "
                                    "beskrivning', '', '100', '700', 'Nej', '0', 'V', '0', '', '', '700', "
                                    "'2024-05-01 10:00:00', 'Kategori ' || (i % 40) FROM n")
                         .arg(from)
                         .arg(to),
                     {gblCurrentAuction});
}

// F9 (`print`) or F11 on `runs` lots from `first`, each timed from the key
// until the command is done; the median. F11 leaves the view on the lot:
// the next one is shown untimed. Negative when a lot was not sold as it
// should be.
double cashSalesMs(klubbix::frmVisaObjekt *view, bool print, int first, int runs)
{
    std::vector<double> times;
    for (int number = first; number < first + runs; ++number) {
        if (view->TboxObjektnr->text() != ObjectNumberText(number)) {
            std::fprintf(stderr, "the view shows %s, not %d\n", qPrintable(view->TboxObjektnr->text()), number);
            return -1;
        }
        QElapsedTimer clock;
        clock.start();
        (print ? view->mnuKvittoTillSkrivare : view->mnuKvittoTillExcel)->trigger();
        ClerkPause();
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (!print)
            view->mnuNästaObjekt->trigger();
        ClerkPause();
        if (view->TboxObjektnr->text() != ObjectNumberText(number + 1)) {
            std::fprintf(stderr, "the view did not move on from %d\n", number);
            return -1;
        }
    }
    if (!EveryLotFrom(first, runs, QStringLiteral("betald = 'Ja'"), "not every lot was sold"))
        return -1;
    return Median(times);
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    OpenBenchAuction();
    PrepareObjectDesk(env);
    gblSettings.ReceiptCopies = QStringLiteral("1");
    SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
    RecordingOutput output;
    SetDocumentOutput(&output);
    SetPrinterChooser([] {
        PrinterChoice choice;
        choice.printer = QStringLiteral("Disken");
        return choice;
    });
    {
        DbTransaction fill;
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (100, 'Anna', 'Berg')");
        if (!fillObjects(1, 1000) || !fill.commit())
            return 1;
    }
    if (!RefreshServerStatistics())
        return 1;

    int first = 1;
    for (const AuctionSize &size : kObjectViewSizes) {
        if (size.objects > 1000) {
            DbTransaction fill;
            if (!fillObjects(1001, size.objects) || !fill.commit() || !RefreshServerStatistics())
                return 1;
        }
        klubbix::frmVisaObjekt *view = OpenActiveView(first);
        if (!view)
            return 1;
        // One sale first, outside the figures: the first statements of a
        // connection are prepared then.
        if (cashSalesMs(view, true, first, 1) < 0)
            return 1;
        ++first;
        for (const bool print : {true, false}) {
            const double ms = cashSalesMs(view, print, first, runs);
            if (ms < 0)
                return 1;
            first += runs;
            const char *key = print ? "F9" : "F11";
            std::printf("-- %s: cash sale %s through the view: median %.2f ms (%d runs)\n", size.name, key, ms, runs);
            RecordFigure(QStringLiteral("cash sale %1, %2").arg(QLatin1String(key), QLatin1String(size.name)), ms);
        }
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::fflush(stdout);
    }
    SetPrinterChooser({});
    SetDocumentOutput(nullptr);
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(30)
