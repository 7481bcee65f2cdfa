// Registers the payment of a buyer with 30 unpaid objects in an auction of
// 5 000: the write transaction (receipt number, receipt rows, payment row,
// paid marks) and the receipt built for the recording output. The objects
// are made unpaid again between runs, outside the timing. Median of the
// runs, on SQLite and on the database server. Usage: bench_payment [runs]
// (default 20).

#include "bench/BenchSupport.h"

#include "klubbix/payments/PaymentRegistration.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/PaymentStore.h"

#include <QElapsedTimer>

#include <cstdio>

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    OpenBenchAuction();
    {
        DbTransaction fill;
        for (int customer = 1; customer <= 200; ++customer)
            ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, 'Anna', 'Berg')", {customer});
        // Buyer 7 has every 166th object, 30 in all; the rest is spread.
        for (int i = 1; i <= 5000; ++i) {
            const int buyer = i % 166 == 0 ? 7 : 1 + i % 200 == 7 ? 8 : 1 + i % 200;
            ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, "
                       "betald, droitdesuit) VALUES (?, ?, 'Föremål med en längre beskrivning', ?, '100', ?, 'Nej', ?)",
                       {gblCurrentAuction, i, QString::number(buyer), QString::number(100 + i),
                        i % 3 == 0 ? "Droit De Suite" : "0"});
        }
        fill.commit();
    }
    RecordingOutput output;
    SetDocumentOutput(&output);
    // What the desk shows buyer 7 owes, as every run starts from it.
    const DbResult<QList<BuyerObjectRow>> unpaid =
        PaymentStore::ReadBuyerObjects(gblConnection(), gblCurrentAuction, 7, BuyerObjects::MarkedNej);
    if (!unpaid)
        return 1;
    QList<BoughtObject> bought;
    for (const BuyerObjectRow &row : *unpaid)
        bought.append({row.pris, row.droitdesuit});
    const klubbix::PaymentAmounts shown =
        klubbix::AmountsOf(BuyerTotalsAtDesk(bought, CurrentAuctionFees(), CurrentDdsSettings()));

    for (int copies : {1, 0}) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            ExecOrFail("UPDATE objekt SET betald = 'Nej' WHERE kundnr_köp = '7'");
            klubbix::PaymentRequest request;
            request.buyer = 7;
            request.shown = shown;
            request.kind = QStringLiteral("Kontant");
            request.copies = copies;
            QElapsedTimer timer;
            timer.start();
            const klubbix::PaymentOutcome outcome = klubbix::RegisterPayment(request);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (!outcome.registered || !outcome.message.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
                return 1;
            }
        }
        const char *what = copies ? "with one receipt built for the fake output" : "the write transaction alone";
        std::printf("payment of 30 objects in 5000, %s: median %.1f ms (%d runs)\n", what, Median(times), runs);
        RecordFigure(QStringLiteral("payment, ") + QLatin1String(copies ? "with receipt" : "transaction alone"),
                     Median(times));
    }
    SetDocumentOutput(nullptr);
    return 0;
}

int main(int argc, char **argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 20);
    return MeasureOnBothEngines([runs] { return measure(runs); });
}
