// The schema upgrade that gives the receipt lines (`kvitto`) and the payment
// rows (`inkomster`) the column naming the lot each is for, with its index,
// on a database of this version made before the column that holds 100,000
// receipt lines and 100,000 payment rows. Timed from the call until the
// upgrade is committed (the settings say the version is current; the
// missing index makes it run). Peer: the same columns and indexes added raw,
// through SQLite's own interface on the file, on the server through libpq.
// Usage: bench_lot_key_upgrade [runs] (default 5).

#include "bench/BenchSupport.h"

#include <cstdio>

namespace {

constexpr int kRows = 100000;

const char *const kTables[] = {"kvitto", "inkomster"};

// 100,000 receipt lines and as many payment rows, in one transaction.
bool fillRows()
{
    DbTransaction fill;
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(kRows);
    return BenchExec(numbers + "INSERT INTO kvitto (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, "
                               "txt) SELECT i / 3 + 1, '2024-05-01', '12:00:00', 'Vårauktion', '0', '100', "
                               "'Pris: 750.  Föremål med en längre beskrivning' FROM n") &&
        BenchExec(numbers + "INSERT INTO inkomster (auktionsnamn, summa_pris, summa_slag, summa_avgift, "
                            "summa_moms, summa_dds, total_summa, datum, typ, beskrivning) SELECT 'Vårauktion', "
                            "750, 25, 150, 188, 0, 1113, '2024-05-01', 'Kontant', 'Betalning av objekt:' || i "
                            "FROM n") &&
        fill.commit();
}

// The tables as this version's upgrade left them before the column.
bool removeTheColumn()
{
    DbTransaction strip;
    for (const char *table : kTables)
        if (!BenchExec(QStringLiteral("DROP INDEX %1_objekt_rad").arg(table)) ||
            !BenchExec(QStringLiteral("ALTER TABLE %1 DROP COLUMN objekt_rad").arg(table)))
            return false;
    return strip.commit() && RefreshServerStatistics();
}

// The columns and indexes the upgrade adds, as one transaction.
const char kRawStatements[] = "BEGIN; ALTER TABLE kvitto ADD COLUMN OBJEKT_RAD INTEGER; "
                              "ALTER TABLE inkomster ADD COLUMN OBJEKT_RAD INTEGER; "
                              "CREATE INDEX kvitto_objekt_rad ON kvitto (objekt_rad); "
                              "CREATE INDEX inkomster_objekt_rad ON inkomster (objekt_rad); COMMIT";

double rawSqliteMs(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 30000);
    const double ms = TimedRawSqliteScriptMs(db, kRawStatements, "raw columns");
    sqlite3_close(db);
    return ms;
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    std::vector<double> upgrade, raw;
    for (int run = 0; run < runs; ++run) {
        TestEnvironment env;
        if (!OpenBenchDatabase(env) || !fillRows() || !removeTheColumn())
            return 1;
        gblSettings.SchemaVersion = ProgramVersionText();
        upgrade.push_back(TimedUpgradeMs(IndexesPresent));
        if (upgrade.back() < 0 || !removeTheColumn())
            return 1;
        if (BenchEngine() == SqlEngine::Server) {
            raw.push_back(TimedRawServerScriptMs(kRawStatements, "raw columns"));
        } else {
            CloseDatabaseConnection();
            raw.push_back(rawSqliteMs(env.databaseFile()));
        }
        if (raw.back() < 0)
            return 1;
        CloseDatabaseConnection();
    }
    std::printf("-- %d receipt lines and %d payment rows, this version before the lot's column: the upgrade: "
                "median %.1f ms (%d runs)\n",
                kRows, kRows, Median(upgrade), runs);
    RecordFigure(QStringLiteral("upgrade adding the lot's column, 100k rows"), Median(upgrade));
    std::printf("   raw peer, the columns and indexes alone: median %.1f ms\n", Median(raw));
    RecordFigure(QStringLiteral("upgrade adding the lot's column, raw peer"), Median(raw));
    std::fflush(stdout);
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(5)
