// The clerk's hammer save in the object view, as the clerk does it: the
// price typed into its box, Enter (recalculated and saved, the focus to the
// buyer box), the buyer's number typed, Enter (recalculated, saved, the next
// object shown), timed from the first key until the view shows the next
// object, the event loop running between the keys as it does between a
// clerk's keystrokes. Only the view's public interface and key presses, so
// that the same source measures any version of the view. In an auction of 1,000 objects
// and again of 100,000, on SQLite and on the database server, median of the
// runs (each on the next object). Peer: the two saves' writes raw (the price
// with its top bid, total and time; then the buyer and time), each in a
// write transaction of its own, through SQLite's own interface or libpq.
// Usage: bench_hammer_save [runs] (default 50).

#include "bench/ObjectViewBench.h"

#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modLog.h"

#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

const QString kPrice = QStringLiteral("700");
const QString kBuyer = QStringLiteral("5");

// Objects `from` to `to` of the open auction, unsold, in one statement.
bool fillObjects(int from, int to)
{
    return BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                    "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, "
                                    "kundnr_sälj, pris, betald, återköp, typ, droitdesuit, utropspris, "
                                    "bevakningspris, top_bud, datum, category) SELECT ?, i, 'Föremål med en längre "
                                    "beskrivning', '', '100', '0', 'Nej', '0', 'V', '0', '', '', '', "
                                    "'2024-05-01 10:00:00', 'Kategori ' || (i % 40) FROM n")
                         .arg(from)
                         .arg(to),
                     {gblCurrentAuction});
}

// The two saves' writes raw on object `number`: the price, then the buyer,
// each in a write transaction of its own. Milliseconds; -1 on a failure.
double rawSqliteSavesMs(const QString &databaseFile, double number)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 30000);
    const QByteArray auction = gblCurrentAuction.toUtf8();
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    for (const char *sql : {"UPDATE objekt SET top_bud = '700', pris = '700', kassa_tot_summa = 1005, "
                            "datum = '2024-05-01 12:00:00' WHERE auktionsnamn = ? AND objektnr = ?",
                            "UPDATE objekt SET kundnr_köp = '5', datum = '2024-05-01 12:00:01' "
                            "WHERE auktionsnamn = ? AND objektnr = ?"}) {
        sqlite3_stmt *update = nullptr;
        ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db, sql, -1, &update, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(update, 1, auction.constData(), int(auction.size()), SQLITE_STATIC);
            sqlite3_bind_double(update, 2, number);
            ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(update);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!ok)
        std::fprintf(stderr, "raw saves: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok ? ms : -1;
}

double rawServerSavesMs(double number)
{
    if (!RawServerConnection())
        return -1;
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    for (const QString &sql : {QStringLiteral("UPDATE objekt SET top_bud = '700', pris = '700', kassa_tot_summa = 1005, "
                                              "datum = '2024-05-01 12:00:00' WHERE auktionsnamn = ? AND objektnr = ?"),
                               QStringLiteral("UPDATE objekt SET kundnr_köp = '5', datum = '2024-05-01 12:00:01' "
                                              "WHERE auktionsnamn = ? AND objektnr = ?")}) {
        // In the server's own words, as the programs' write transactions begin.
        for (const EngineSql &begin : SqlDialect::Server().beginWriteStatements()) {
            PGresult *begun = PQexec(RawServerConnection(), begin.text().toUtf8().constData());
            ok = ok && (PQresultStatus(begun) == PGRES_COMMAND_OK || PQresultStatus(begun) == PGRES_TUPLES_OK);
            PQclear(begun);
        }
        PGresult *updated = ok ? RawServerExec(sql, {gblCurrentAuction, number}) : nullptr;
        ok = updated && QByteArray(PQcmdTuples(updated)) == "1";
        PQclear(updated);
        PGresult *committed = PQexec(RawServerConnection(), ok ? "COMMIT" : "ROLLBACK");
        ok = ok && PQresultStatus(committed) == PGRES_COMMAND_OK;
        PQclear(committed);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

// Between two keys a clerk's hands give the program time: the event loop
// runs what the last key left for it (the stored row read after a save, the
// repaint) before the next key comes. Everything it has to do is done and
// timed; no idle wait is.
// The hammer saves through the view on `runs` objects from `first`, each
// timed from the first key until the next object is shown; the median.
// Negative when the view did not save or move on.
double viewSavesMs(klubbix::frmVisaObjekt *view, int first, int runs)
{
    std::vector<double> times;
    for (int number = first; number < first + runs; ++number) {
        if (view->TboxObjektnr->text() != ObjectNumberText(number)) {
            std::fprintf(stderr, "the view shows %s, not %d\n", qPrintable(view->TboxObjektnr->text()), number);
            return -1;
        }
        const QString next = ObjectNumberText(number + 1);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(view->tboxPrisIKr, kPrice);
        ClerkPause();
        QTest::keyClick(view->tboxPrisIKr, Qt::Key_Return);
        ClerkPause();
        QTest::keyClicks(view->tboxAuktionsnr, kBuyer);
        ClerkPause();
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        ClerkPause();
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (view->TboxObjektnr->text() != next) {
            std::fprintf(stderr, "the view did not move on from %d\n", number);
            return -1;
        }
    }
    // Every save stored.
    if (!EveryLotFrom(first, runs, QStringLiteral("pris = '700' AND kundnr_köp = '5'"), "not every save was stored"))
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
    {
        DbTransaction fill;
        if (!AddBenchCustomers(200) || !fillObjects(1, 1000) || !fill.commit())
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
        view->tboxPrisIKr->setFocus();
        // One save first, outside the figures: the first statements of a
        // connection are prepared then.
        if (viewSavesMs(view, first, 1) < 0)
            return 1;
        ++first;
        const double ms = viewSavesMs(view, first, runs);
        if (ms < 0)
            return 1;
        first += runs;
        std::printf("-- %s: hammer save through the view (price, Enter, buyer, Enter, next object shown): "
                    "median %.2f ms (%d runs)\n",
                    size.name, ms, runs);
        RecordFigure(QStringLiteral("hammer save, %1").arg(QLatin1String(size.name)), ms);
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        std::vector<double> raw;
        for (int run = 0; run < runs; ++run) {
            raw.push_back(BenchEngine() == SqlEngine::Server ? rawServerSavesMs(first + run)
                                                          : rawSqliteSavesMs(env.databaseFile(), first + run));
            if (raw.back() < 0)
                return 1;
        }
        first += runs;
        std::printf("   raw peer, the two saves' updates in a write transaction each: median %.2f ms\n", Median(raw));
        RecordFigure(QStringLiteral("hammer save, raw peer, %1").arg(QLatin1String(size.name)), Median(raw));
        std::fflush(stdout);
    }
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(50)
