// Registers the payment of a buyer with 30 unpaid objects in an auction of
// 5 000: the write transaction (receipt number, receipt rows, payment row,
// paid marks) and the receipt built for the recording output. The objects
// are made unpaid again between runs, outside the timing. Median of the
// runs, on SQLite and on the database server, beside the peer figure of the
// same run on SQLite: the receipt number, the 30 receipt lines and the paid
// marks written raw through SQLite in one transaction. Usage: bench_payment
// [runs] (default 20).

#include "bench/BenchSupport.h"

#include "klubbix/payments/PaymentRegistration.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/PaymentStore.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

// The payment's writes raw: the next receipt number, a receipt line per
// unpaid object of buyer 7 and the paid marks, in one write transaction.
double rawPaymentMs(const QString &databaseFile, const QString &auction)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 30000);
    const QByteArray name = auction.toUtf8();
    QElapsedTimer clock;
    clock.start();
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *next = nullptr, *objects = nullptr, *line = nullptr, *paid = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT coalesce(max(kvittonr), 0) + 1 FROM kvitto", -1, &next, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "SELECT objektnr, kundnr_sälj, beskrivning, pris FROM objekt WHERE auktionsnamn = ? "
                                "AND kundnr_köp = '7' AND betald = 'Nej'", -1, &objects, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "INSERT INTO kvitto (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, txt) "
                                "VALUES (?, '2024-05-01', '12:00:00', ?, '7', ?, ?)", -1, &line, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "UPDATE objekt SET betald = 'Ja' WHERE auktionsnamn = ? AND kundnr_köp = '7'", -1, &paid,
                            nullptr) == SQLITE_OK;
    sqlite3_int64 receipt = 0;
    if (ok && sqlite3_step(next) == SQLITE_ROW)
        receipt = sqlite3_column_int64(next, 0);
    if (ok) {
        sqlite3_bind_text(objects, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        while (ok && sqlite3_step(objects) == SQLITE_ROW) {
            sqlite3_bind_int64(line, 1, receipt);
            sqlite3_bind_text(line, 2, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_text(line, 3, reinterpret_cast<const char *>(sqlite3_column_text(objects, 1)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, reinterpret_cast<const char *>(sqlite3_column_text(objects, 2)), -1,
                              SQLITE_TRANSIENT);
            ok = sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
        sqlite3_bind_text(paid, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(paid) == SQLITE_DONE;
    }
    for (sqlite3_stmt *statement : {next, objects, line, paid})
        sqlite3_finalize(statement);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!ok)
        std::fprintf(stderr, "raw payment: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok ? ms : -1;
}

} // namespace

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
    if (BenchEngine() != Engine::Sqlite)
        return 0;
    std::vector<double> raw;
    for (int run = 0; run < runs; ++run) {
        ExecOrFail("UPDATE objekt SET betald = 'Nej' WHERE kundnr_köp = '7'");
        raw.push_back(rawPaymentMs(env.databaseFile(), gblCurrentAuction));
        if (raw.back() < 0)
            return 1;
    }
    std::printf("raw SQLite, the receipt number, 30 receipt lines and the paid marks: median %.1f ms\n", Median(raw));
    return 0;
}

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 20);
    return MeasureOnBothEngines([runs] { return measure(runs); });
}
