// Registers the payment of a buyer with 30 unpaid objects as the house's
// history grows: an auction of 1,000 objects beside 1,000 receipt lines
// written before, then 1,000,000 receipt lines, then an auction of 1,000,000
// objects beside them. At each size: the payment's write transaction as a
// payment with one receipt runs it (receipt number, its 30 receipt lines,
// payment row, paid marks), and the whole payment with that receipt built
// for the recording output. The objects are made unpaid again between runs,
// outside the timing. Median of the runs, on SQLite and on the database
// server (its statistics refreshed after each fill, as the server's own
// vacuum keeps a house's), beside the raw peer of the same run: the receipt
// number, the 30 receipt lines and the paid marks written in one write
// transaction through SQLite's own interface, or on the server through
// libpq. Ends with how much each figure grew with the receipt lines and with
// the objects. Usage: bench_payment [runs] (default 20).

#include "bench/BenchSupport.h"

#include "klubbix/payments/PaymentRegistration.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/RegistrationStore.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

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

// The same writes on the server through libpq, each statement a round trip
// as a plain client sends it, in a transaction that takes the write lock as
// every writer's there does.
double rawServerPaymentMs(const QString &auction)
{
    if (!RawServerConnection())
        return -1;
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    auto run = [&](const QString &sql, const QVariantList &values) -> PGresult * {
        if (!ok)
            return nullptr;
        PGresult *result = RawServerExec(sql, values);
        ok = result != nullptr;
        return result;
    };
    // In the server's own words, as the programs' transactions begin.
    for (const EngineSql &begin : SqlDialect::Server().beginWriteStatements()) {
        PGresult *begun = PQexec(RawServerConnection(), begin.text().toUtf8().constData());
        ok = ok && (PQresultStatus(begun) == PGRES_COMMAND_OK || PQresultStatus(begun) == PGRES_TUPLES_OK);
        PQclear(begun);
    }
    PGresult *next = run(QStringLiteral("SELECT coalesce(max(kvittonr), 0) + 1 FROM kvitto"), {});
    const QString receipt = next && PQntuples(next) == 1 ? QString::fromUtf8(PQgetvalue(next, 0, 0)) : QString();
    PQclear(next);
    PGresult *objects = run(QStringLiteral("SELECT objektnr, kundnr_sälj, beskrivning, pris FROM objekt WHERE "
                                           "auktionsnamn = ? AND kundnr_köp = '7' AND betald = 'Nej'"),
                            {auction});
    for (int row = 0; ok && objects && row < PQntuples(objects); ++row)
        PQclear(run(QStringLiteral("INSERT INTO kvitto (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, "
                                   "txt) VALUES (?, '2024-05-01', '12:00:00', ?, '7', ?, ?)"),
                    {receipt.toLongLong(), auction, QString::fromUtf8(PQgetvalue(objects, row, 1)),
                     QString::fromUtf8(PQgetvalue(objects, row, 2))}));
    PQclear(objects);
    PQclear(run(QStringLiteral("UPDATE objekt SET betald = 'Ja' WHERE auktionsnamn = ? AND kundnr_köp = '7'"),
                {auction}));
    if (ok) {
        PGresult *committed = PQexec(RawServerConnection(), "COMMIT");
        ok = PQresultStatus(committed) == PGRES_COMMAND_OK;
        PQclear(committed);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!ok)
        PQclear(PQexec(RawServerConnection(), "ROLLBACK"));
    return ok ? ms : -1;
}

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;

// Objects `from` to `to` of the open auction, in one statement. Buyer 7 has
// every 33rd of the first thousand, 30 in all; the rest are spread over 199
// other buyers.
bool fillObjects(int from, int to)
{
    return BenchExec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, "
            "droitdesuit) SELECT ?, i, 'Föremål med en längre beskrivning', "
            "CASE WHEN i <= %3 AND i % 33 = 0 THEN '7' WHEN 1 + i % 200 = 7 THEN '8' ELSE CAST(1 + i % 200 AS TEXT) "
            "END, "
            "'100', CAST(100 + i % 5000 AS TEXT), 'Nej', CASE WHEN i % 3 = 0 THEN 'Droit De Suite' ELSE '0' END FROM n")
            .arg(from)
            .arg(to)
            .arg(kSmall),
        {gblCurrentAuction});
}

// `count` receipt lines of earlier auctions, 30 to a receipt, numbered on
// from the greatest receipt number there is.
bool fillReceiptLines(int count)
{
    const DbResult<qint64> next = RegistrationStore::NextReceiptNumber(gblConnection());
    return next.ok() &&
        BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                                 "INSERT INTO kvitto (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, "
                                 "txt) SELECT %2 + i / 30, '2023-10-01', '12:00:00', 'Höstauktion ' || (i / 30000), "
                                 "CAST(1 + i % 200 AS TEXT), '100', 'Pris: 1500.   Föremål med en längre "
                                 "beskrivning' FROM n")
                      .arg(count)
                      .arg(*next));
}

bool makeUnpaid()
{
    return BenchExec(QStringLiteral("UPDATE objekt SET betald = 'Nej' WHERE auktionsnamn = ? AND kundnr_köp = '7'"),
                     {gblCurrentAuction});
}

// The payment's figures at the present size, named after it.
bool measurePayments(const QString &size, const QString &databaseFile, const PaymentAmounts &shown, int runs)
{
    struct Figure {
        const char *name;
        klubbix::PaymentOutcome (*registration)(const klubbix::PaymentRequest &);
    };
    const Figure figures[] = {
        {"transaction", klubbix::RegisterPaymentTransaction},
        {"with receipt", klubbix::RegisterPayment},
    };
    for (const Figure &figure : figures) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            if (!makeUnpaid())
                return false;
            klubbix::PaymentRequest request;
            request.buyer = 7;
            request.shown = shown;
            request.kind = QStringLiteral("Kontant");
            request.copies = 1;
            QElapsedTimer timer;
            timer.start();
            const klubbix::PaymentOutcome outcome = figure.registration(request);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (!outcome.registered || !outcome.message.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(outcome.message));
                return false;
            }
        }
        std::printf("payment of 30 objects, %s, %s: median %.1f ms (%d runs)\n", qPrintable(size),
                    figure.registration == klubbix::RegisterPayment
                        ? "with one receipt built for the fake output"
                        : "its write transaction (30 receipt lines)",
                    Median(times), runs);
        RecordFigure(QStringLiteral("payment, %1, %2").arg(QLatin1String(figure.name), size), Median(times));
    }
    std::vector<double> raw;
    for (int run = 0; run < runs; ++run) {
        if (!makeUnpaid())
            return false;
        raw.push_back(BenchEngine() == SqlEngine::Server ? rawServerPaymentMs(gblCurrentAuction)
                                                      : rawPaymentMs(databaseFile, gblCurrentAuction));
        if (raw.back() < 0)
            return false;
    }
    std::printf("raw, %s, the receipt number, 30 receipt lines and the paid marks: median %.1f ms\n",
                qPrintable(size), Median(raw));
    RecordFigure(QStringLiteral("payment, raw peer, %1").arg(size), Median(raw));
    return true;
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
        if (!AddBenchCustomers(200) || !fillObjects(1, kSmall) || !fillReceiptLines(kSmall) || !fill.commit())
            return 1;
    }
    if (!RefreshServerStatistics())
        return 1;
    RecordingOutput output;
    SetDocumentOutput(&output);
    // What the desk shows buyer 7 owes, as every run starts from it.
    const DbResult<QList<BuyerObjectRow>> unpaid =
        PaymentStore::ReadBuyerObjects(gblConnection(), gblCurrentAuction, 7, BuyerObjects::MarkedNej);
    if (!unpaid || unpaid->size() != 30)
        return 1;
    QList<BoughtObject> bought;
    for (const BuyerObjectRow &row : *unpaid)
        bought.append({row.pris, row.droitdesuit});
    const PaymentAmounts shown =
        klubbix::AmountsOf(BuyerTotalsAtDesk(bought, CurrentAuctionFees(), CurrentDdsSettings()));

    // The sizes, each grown from the one before.
    struct Size {
        const char *name;
        std::function<bool()> grow;
    };
    const Size sizes[] = {
        {"1k objects, 1k lines", [] { return true; }},
        {"1k objects, 1M lines", [] { return fillReceiptLines(kLarge - kSmall); }},
        {"1M objects, 1M lines", [] { return fillObjects(kSmall + 1, kLarge); }},
    };
    for (const Size &size : sizes) {
        QElapsedTimer fillClock;
        fillClock.start();
        {
            DbTransaction fill;
            if (!size.grow() || !fill.commit())
                return 1;
        }
        if (!RefreshServerStatistics())
            return 1;
        std::printf("-- %s (filled in %.1f s)\n", size.name, fillClock.nsecsElapsed() / 1e9);
        std::fflush(stdout);
        if (!measurePayments(QString::fromLatin1(size.name), env.databaseFile(), shown, runs))
            return 1;
    }
    SetDocumentOutput(nullptr);
    return 0;
}

// How much each payment figure grew: with the receipt lines (the second size
// against the first) and with the objects (the third against the second).
static void printGrowth()
{
    const auto &figures = BenchFigures();
    auto find = [&](const QString &name) {
        const std::string key = name.toStdString();
        const auto it = std::find_if(figures.begin(), figures.end(), [&](const auto &f) { return f.first == key; });
        return it == figures.end() ? std::array<double, 2>{NAN, NAN} : it->second;
    };
    std::printf("\n%-50s %12s %12s\n", "growth (goal: within 1.5x)", "SQLite", "server");
    for (const QLatin1String what : {QLatin1String("transaction"), QLatin1String("with receipt")}) {
        const auto small = find(QStringLiteral("payment, %1, 1k objects, 1k lines").arg(what));
        const auto lines = find(QStringLiteral("payment, %1, 1k objects, 1M lines").arg(what));
        const auto objects = find(QStringLiteral("payment, %1, 1M objects, 1M lines").arg(what));
        std::printf("%-50s %11.2fx %11.2fx\n", qPrintable(QStringLiteral("%1, 1k -> 1M receipt lines").arg(what)),
                    lines[0] / small[0], lines[1] / small[1]);
        std::printf("%-50s %11.2fx %11.2fx\n", qPrintable(QStringLiteral("%1, 1k -> 1M objects").arg(what)),
                    objects[0] / lines[0], objects[1] / lines[1]);
    }
}

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 20);
    const int failed = MeasureOnBothEngines([runs] { return measure(runs); });
    if (!EngineOfThisProcess())
        printGrowth();
    return failed;
}
