// The long lists of one auction read as the programs read them, without
// their windows: the object list's rows (in chunks, as the object list
// window fills its grid), the object export's rows and the result page's
// rows, of an auction of 1,000 and of 100,000 objects. Beside them the raw
// read of the same rows and columns from the same database (SQLite's own
// interface on the file, libpq on the server). On SQLite and on the server.
//
//   build-dir/bin/bench_list_reads [runs] [size ...]
//
// Sizes given after the runs replace 1,000 and 100,000.

#include "bench/BenchSupport.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

struct Read
{
    const char *name;
    const char *raw; // the same rows and columns read raw
    std::function<qint64(const QString &auction)> rows; // -1 on a failure
};

const Read kReads[] = {
    {"object list",
     "SELECT objektnr, kundnr_sälj, beskrivning, CATEGORY, kundnr_köp, pris, betald, återköp, typ FROM objekt "
     "WHERE auktionsnamn = ? ORDER BY objektnr",
     [](const QString &auction) {
         const DbResult<qint64> handed =
             ObjectStore::ForEachListRow(gblConnection(), auction, [](const ObjectRow &) { return true; });
         return handed ? *handed : -1;
     }},
    {"export's objects",
     "SELECT objektnr, beskrivning, pris, kundnr_sälj, bevakningspris, utropspris, droitdesuit, typ, kundnr_köp, "
     "BESKRIVNING_EXTRA, SKICK, START_PRICE, CATEGORY FROM objekt WHERE auktionsnamn = ? ORDER BY objektnr",
     [](const QString &auction) {
         const DbResult<QList<ObjectRow>> rows = ObjectStore::ReadSheetObjects(gblConnection(), auction);
         return rows ? qint64(rows->size()) : -1;
     }},
    {"result page's objects",
     "SELECT objektnr, beskrivning, kundnr_köp, pris, utropspris FROM objekt WHERE auktionsnamn = ? ORDER BY "
     "objektnr",
     [](const QString &auction) {
         const DbResult<QList<ResultPageObject>> rows =
             ResultPageReads::ReadResultPageObjects(gblConnection(), auction);
         return rows ? qint64(rows->size()) : -1;
     }},
};

int measure(int runs, const std::vector<int> &sizes)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    for (const int size : sizes) {
        const QString auction = QStringLiteral("Lista %1").arg(size);
        if (!AddBenchObjects(auction, size) || !RefreshServerStatistics())
            return 1;
        std::printf("%d objects, median of %d (processor time: the program's thread + the server's process):\n",
                    size, runs);
        const qint64 server = ServerProcessId();
        for (const Read &read : kReads) {
            std::vector<double> ours, cpu, raw;
            for (int run = 0; run < runs; ++run) {
                const double thread0 = ThreadCpuMs(), server0 = ServerProcessCpuMs(server);
                QElapsedTimer clock;
                clock.start();
                const qint64 rows = read.rows(auction);
                ours.push_back(clock.nsecsElapsed() / 1e6);
                cpu.push_back(ThreadCpuMs() - thread0 + ServerProcessCpuMs(server) - server0);
                int rawRows = 0;
                raw.push_back(RawPeerMs(env.databaseFile(), QString::fromUtf8(read.raw), {auction}, &rawRows));
                if (rows != size || rawRows != size)
                    return std::fprintf(stderr, "%s: %lld rows read, %d raw\n", read.name, qlonglong(rows), rawRows), 1;
            }
            std::printf("  %-24s %9.2f ms   processor %9.2f ms   raw: %8.2f ms\n", read.name, Median(ours),
                        Median(cpu), Median(raw));
            std::fflush(stdout);
            const QString name = QStringLiteral("%1 of %2").arg(QString::fromUtf8(read.name)).arg(size);
            RecordFigure(name, Median(ours));
            RecordFigure(name + QStringLiteral(", processor"), Median(cpu));
        }
    }
    return 0;
}

} // namespace

BENCH_MAIN_ON_BOTH_ENGINES_WITH_SIZES(7, 1000, 100000)
