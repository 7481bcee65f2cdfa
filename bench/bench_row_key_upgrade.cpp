// The schema upgrade that gives the objects their lasting key, on a database
// of 100,000 objects: on SQLite the table made anew with the key (every row
// copied with its number, the indexes made again), on the server the unique
// index on the row number. Timed from the call until the upgrade is
// committed: a database of this version made before the key (the settings
// say it is current), and on SQLite also the delivered file's first upgrade,
// every step of it, and a house's own table with a constraint of its own. Peer: on SQLite the same making anew run raw through
// SQLite's own interface on a copy of the file; on the server the index made
// raw through libpq.
// Usage: bench_row_key_upgrade [runs] (default 5).

#include "bench/BenchSupport.h"

#include <cstdio>

namespace {

constexpr int kObjects = 100000;

// The objects 1 to kObjects of one auction, in one transaction; with a
// category where the table has the column.
bool fillObjects(bool withCategory)
{
    DbTransaction fill;
    const QString category = withCategory ? QStringLiteral(", category") : QString();
    const QString categoryValue = withCategory ? QStringLiteral(", 'Kategori ' || (i % 40)") : QString();
    return BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, "
                                    "kundnr_sälj, pris, betald, återköp, typ, droitdesuit, utropspris, "
                                    "bevakningspris, top_bud, datum%2) SELECT 'Vårauktion', i, 'Föremål med en "
                                    "längre beskrivning', '', '100', '0', 'Nej', '0', 'V', '0', '', '', '', "
                                    "'2024-05-01 10:00:00'%3 FROM n")
                         .arg(kObjects)
                         .arg(category, categoryValue)) &&
        fill.commit();
}

// The objects' table as this version's upgrade left it before the key: on
// SQLite without the key column and the category index, on the server with
// the earlier, not unique, index on the row number. `houseConstraint`: on
// SQLite as a house may have declared it, with a UNIQUE of the auction and
// the number at the end of its declaration (kept, and checked for every row
// copied).
bool removeTheKey(bool houseConstraint = false)
{
    if (BenchEngine() == SqlEngine::Server)
        return BenchExec(QStringLiteral("DROP INDEX klubbix_objekt_rowid")) &&
            BenchExec(QStringLiteral("CREATE INDEX klubbix_objekt_rowid ON objekt (rowid)")) &&
            BenchExec(QStringLiteral("ANALYZE objekt"));
    QSqlQuery read(gblConnection());
    if (!read.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'objekt'")) || !read.next())
        return false;
    QString declared = read.value(0).toString();
    read.finish();
    declared.remove(QStringLiteral(", \"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT"));
    if (houseConstraint)
        declared.insert(declared.lastIndexOf(u')'), QStringLiteral(", UNIQUE (\"auktionsnamn\", \"objektnr\")"));
    const QStringList columns = {
        "objektnr", "beskrivning", "kundnr_köp", "kundnr_sälj", "pris", "betald", "återköp", "typ",
        "droitdesuit", "utropspris", "bevakningspris", "top_bud", "datum", "auktionsnamn", "BESKRIVNING_EXTRA",
        "SKICK", "REDOVISAD", "BETALD_DATUM", "REDOVISAD_DATUM", "KASSA", "KASSA_TOT_SUMMA", "START_PRICE",
        "CATEGORY"};
    DbTransaction strip;
    return BenchExec(QStringLiteral("CREATE TABLE objekt_before ") + declared.section(u' ', 3)) &&
        BenchExec(QStringLiteral("INSERT INTO objekt_before (rowid, \"%1\") SELECT rowid, \"%1\" FROM objekt")
                      .arg(columns.join(QStringLiteral("\", \"")))) &&
        BenchExec(QStringLiteral("DROP TABLE objekt")) &&
        BenchExec(QStringLiteral("ALTER TABLE objekt_before RENAME TO objekt")) &&
        BenchExec(QStringLiteral("CREATE INDEX objekt_auktion ON objekt (auktionsnamn, objektnr)")) &&
        BenchExec(QStringLiteral("CREATE INDEX objekt_kopare ON objekt (kundnr_köp, auktionsnamn, objektnr)")) &&
        strip.commit();
}

// The upgrade as the main program runs it at its start, timed; -1 when it
// failed or was not needed.
double upgradeMs()
{
    return TimedUpgradeMs([] { return RowKeysPresent(gblConnection()); });
}

// The making anew alone, raw, on the SQLite file `file` whose objects have no
// key: the statements the upgrade runs for it, in one transaction.
double rawSqliteMs(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 30000);
    QString declared;
    sqlite3_stmt *read = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'objekt'", -1, &read, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        declared = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 0)));
    sqlite3_finalize(read);
    const QString inner = declared.mid(declared.indexOf(u'(') + 1, declared.lastIndexOf(u')') - declared.indexOf(u'(') - 1);
    const QString sql =
        QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE objekt_new (%1, \"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT); "
                       "INSERT INTO objekt_new SELECT *, rowid FROM objekt; DROP TABLE objekt; "
                       "ALTER TABLE objekt_new RENAME TO objekt; "
                       "CREATE INDEX objekt_auktion ON objekt (auktionsnamn, objektnr); "
                       "CREATE INDEX objekt_kopare ON objekt (kundnr_köp, auktionsnamn, objektnr); "
                       "CREATE INDEX objekt_kategori ON objekt (category); COMMIT")
            .arg(inner);
    if (declared.isEmpty())
        std::fprintf(stderr, "raw making anew: no declaration\n");
    const double ms = declared.isEmpty() ? -1 : TimedRawSqliteScriptMs(db, sql.toUtf8(), "raw making anew");
    sqlite3_close(db);
    return ms;
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    std::vector<double> current, delivered, house, raw;
    for (int run = 0; run < runs; ++run) {
        {
            TestEnvironment env;
            if (!OpenBenchDatabase(env) || !fillObjects(true) || !removeTheKey() || !RefreshServerStatistics())
                return 1;
            gblSettings.SchemaVersion = ProgramVersionText();
            current.push_back(upgradeMs());
            if (current.back() < 0)
                return 1;
            if (!removeTheKey())
                return 1;
            if (BenchEngine() == SqlEngine::Server) {
                raw.push_back(TimedRawServerScriptMs("BEGIN; DROP INDEX klubbix_objekt_rowid; CREATE UNIQUE INDEX "
                                                      "klubbix_objekt_rowid ON objekt (rowid); COMMIT",
                                                      "raw index"));
            } else {
                CloseDatabaseConnection();
                raw.push_back(rawSqliteMs(env.databaseFile()));
            }
            if (raw.back() < 0)
                return 1;
            CloseDatabaseConnection();
        }
        if (BenchEngine() == SqlEngine::Sqlite) {
            TestEnvironment env;
            if (!env.openFreshDatabase() || !fillObjects(false))
                return 1;
            gblSettings.SchemaVersion.clear();
            delivered.push_back(upgradeMs());
            if (delivered.back() < 0)
                return 1;
            CloseDatabaseConnection();
        }
        if (BenchEngine() == SqlEngine::Sqlite) {
            TestEnvironment env;
            if (!OpenBenchDatabase(env) || !fillObjects(true) || !removeTheKey(true))
                return 1;
            gblSettings.SchemaVersion = ProgramVersionText();
            house.push_back(upgradeMs());
            if (house.back() < 0)
                return 1;
            CloseDatabaseConnection();
        }
    }
    std::printf("-- %d objects, this version before the key: the upgrade: median %.1f ms (%d runs)\n", kObjects,
                Median(current), runs);
    RecordFigure(QStringLiteral("upgrade giving the key, 100k objects"), Median(current));
    std::printf("   raw peer, the key's statements alone: median %.1f ms\n", Median(raw));
    RecordFigure(QStringLiteral("upgrade giving the key, raw peer"), Median(raw));
    if (!delivered.empty()) {
        std::printf("-- %d objects in the delivered file: its first upgrade, every step: median %.1f ms\n", kObjects,
                    Median(delivered));
        RecordFigure(QStringLiteral("first upgrade of the delivered file, 100k"), Median(delivered));
    }
    if (!house.empty()) {
        std::printf("-- %d objects in a house's own table (a UNIQUE of auction and number at its end), before the "
                    "key: the upgrade: median %.1f ms\n",
                    kObjects, Median(house));
        RecordFigure(QStringLiteral("upgrade giving the key to a house's own table, 100k"), Median(house));
    }
    std::fflush(stdout);
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(5)
