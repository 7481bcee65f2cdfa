// What the watch over each statement on the database server costs (the
// deadline after which a statement that gets no answer is cancelled, then
// cut): `SELECT 1` run through a Statement as the programs run every
// statement, watched as always and with the watch off (a zero deadline),
// in alternate runs on one connection; and the watch alone, begun and ended
// with no statement. Median of the runs, per statement. On the server only:
// SQLite's statements are not watched. Usage: bench_statement_watch [runs]
// (default 15).

#include "bench/BenchSupport.h"

#include "platform/data/StatementDeadline.h"
#include "shared/data/DbResult.h"
#include "shared/data/Statement.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kStatements = 5000;
constexpr int kWatches = 200000;

// Microseconds per `SELECT 1` through a Statement over kStatements; -1 when
// one failed.
double selectOneMicroseconds()
{
    Statement query(gblConnection());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kStatements; ++i) {
        if (!query.run(QStringLiteral("SELECT 1")) || !query.next()) {
            std::fprintf(stderr, "SELECT 1 failed: %s\n", qPrintable(dbErrorText(query.lastError())));
            return -1;
        }
    }
    return double(clock.nsecsElapsed()) / 1000.0 / kStatements;
}

// Nanoseconds per watch begun and ended as a statement's, with the
// ordinary deadline, on the open connection.
double watchNanoseconds()
{
    const QSqlDatabase db = gblConnection();
    const SqlDialect &dialect = DialectOf(db);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kWatches; ++i) {
        const std::unique_ptr<StatementDeadline> watch = dialect.watchStatement(db.driver());
        if (!watch)
            return -1;
    }
    return double(clock.nsecsElapsed()) / kWatches;
}

} // namespace

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 15);
    BenchServer server;
    BenchEngine() = SqlEngine::Server;
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    const ServerWaits watched;
    ServerWaits unwatched;
    // A zero deadline: the statements go unwatched.
    unwatched.answerMarginMs = -unwatched.lockWaitMs;
    std::vector<double> on, off, alone;
    selectOneMicroseconds(); // the connection and the server warmed up
    for (int run = 0; run < runs; ++run) {
        SetServerWaits(unwatched);
        off.push_back(selectOneMicroseconds());
        SetServerWaits(watched);
        on.push_back(selectOneMicroseconds());
        alone.push_back(watchNanoseconds());
        if (on.back() < 0 || off.back() < 0 || alone.back() < 0)
            return 1;
    }
    std::printf("SELECT 1 through a Statement, watched:    %7.1f us\n", Median(on));
    std::printf("SELECT 1 through a Statement, unwatched:  %7.1f us\n", Median(off));
    std::printf("the watch alone, begun and ended:         %7.0f ns\n", Median(alone));
    CloseDatabaseConnection();
    return 0;
}
