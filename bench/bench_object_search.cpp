// The object search over a large database: 1,000,000 objects in 1,000 auctions,
// one description in a hundred holding the word searched for. Searches
// through the real search window (offscreen) over all auctions with the
// wildcard option on, and prints the time from "Sök nu" to the first hit
// added and painted and to the last hit added and painted; then the query
// alone, without a grid, and the same hits read raw in one statement, for
// comparison: from the file with SQLite's own interface, from the server
// through libpq. All of it on SQLite and on the database server, whose
// statistics are refreshed after the fill as a house's are.
//
//   build-dir/bin/bench_object_search [runs]

#include "bench/BenchSupport.h"
#include "klubbix/objects/frmSokning.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace klubbix;

namespace
{

constexpr int kAuctions = 1000;
constexpr int kObjectsPerAuction = 1000;

bool exec(const QString &sql)
{
    QSqlQuery query(gblConnection());
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

bool fillDatabase()
{
    DbTransaction transaction;
    const QString auctions =
        QStringLiteral("WITH RECURSIVE a(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM a WHERE i < %1) "
                       "INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
                       "SELECT %2, 'Auktion ' || %3, '0', '20', '25', '10' FROM a")
            .arg(kAuctions)
            .arg(BenchDayAfter("2020-01-01", QStringLiteral("i")), BenchFourDigits(QStringLiteral("i")));
    // Every hundredth description holds the word; the others are of the
    // same length and kind.
    const QString objects =
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
            "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, kundnr_sälj, kundnr_köp, betald, "
            "datum) SELECT 'Auktion ' || %3, i % %2 + 1, "
            "CASE WHEN i % 100 = 37 THEN 'Vas, Kristallvas från Orrefors, signerad nr ' || i "
            "ELSE 'Tavla, olja på duk, förgylld ram, signerad nr ' || i END, "
            "CAST(100 + i % 5000 AS TEXT), CAST(1 + i % 700 AS TEXT), '', 'Nej', '2024-04-01 10:00:00' FROM n")
            .arg(kAuctions * kObjectsPerAuction)
            .arg(kObjectsPerAuction)
            .arg(BenchFourDigits(QStringLiteral("i / %1 + 1").arg(kObjectsPerAuction)));
    return exec(auctions) && exec(objects) && transaction.commit();
}

// Notes the first paint of the grid's rows after `armed` was set, once the
// grid holds a row.
class PaintWatch : public QObject
{
public:
    PaintWatch(const FlexGrid *grid, const QElapsedTimer *clock) : grid_(grid), clock_(clock) {}
    void arm()
    {
        paintedMs = -1;
        armed_ = true;
    }
    qint64 paintedMs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed_ && event->type() == QEvent::Paint && grid_->rows() > 1) {
            paintedMs = clock_->elapsed();
            armed_ = false;
        }
        return false;
    }

private:
    const FlexGrid *grid_;
    const QElapsedTimer *clock_;
    bool armed_ = false;
};

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    QElapsedTimer fillClock;
    fillClock.start();
    if (!fillDatabase() || !RefreshServerStatistics())
        return 1;
    std::printf("filled %d objects in %d auctions in %lld ms\n", kAuctions * kObjectsPerAuction, kAuctions,
                fillClock.elapsed());

    frmSokning *window = frmSokning::Open();
    window->resize(1000, 700);
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "window not shown\n");
        return 1;
    }
    FlexGrid *grid = window->MSFlexGrid3;

    QElapsedTimer clock;
    PaintWatch paints(grid, &clock);
    grid->viewport()->installEventFilter(&paints);
    qint64 firstRowMs = -1;
    QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (firstRowMs < 0)
            firstRowMs = clock.elapsed();
    });

    // The search run through the window `runs` times: the medians of the
    // first and last row added and painted.
    struct WindowFigures {
        double firstAdded, firstShown, lastAdded, lastShown;
        int hits;
    };
    const auto searchThroughWindow = [&]() -> WindowFigures {
        std::vector<double> firstAdded, firstShown, lastAdded, lastShown;
        int hits = 0;
        for (int run = 0; run < runs; ++run) {
            window->cboSearch->setEditText(AllAuctionsChoice());
            window->checkWildcard->setChecked(true);
            window->tboxSearch->setText(QStringLiteral("kristallvas"));
            firstRowMs = -1;
            paints.arm();
            clock.start();
            window->cmdSearch_Click();
            const qint64 lastRowMs = clock.elapsed();
            firstAdded.push_back(double(firstRowMs));
            firstShown.push_back(double(paints.paintedMs));
            lastAdded.push_back(double(lastRowMs));
            // The rows added since the last pass of the event loop are painted
            // when it next runs.
            paints.arm();
            QElapsedTimer wait;
            wait.start();
            while (paints.paintedMs < 0 && wait.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // No paint pending: the last pass of the listing showed the last row.
            lastShown.push_back(double(paints.paintedMs >= 0 ? paints.paintedMs : lastRowMs));
            hits = grid->rows() - 1;
        }
        return {Median(firstAdded), Median(firstShown), Median(lastAdded), Median(lastShown), hits};
    };
    const WindowFigures figures = searchThroughWindow();

    std::vector<double> queryOnly;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer query;
        query.start();
        ListObjectSearch(
            QStringLiteral("*kristallvas*"), AllAuctionsChoice(), [](const ObjectSearchHit &) {}, [] { return false; });
        queryOnly.push_back(double(query.elapsed()));
    }

    // The same hits in one statement straight from the database: with the
    // description upper-cased on both sides, and with LIKE folding alone.
    const QString raw = QStringLiteral("SELECT objektnr, beskrivning, auktionsnamn, pris, kundnr_sälj, kundnr_köp, "
                                       "datum FROM objekt WHERE %1 LIKE ? ORDER BY auktionsnamn, objektnr");
    std::vector<double> rawUpper, rawFolding;
    for (int run = 0; run < runs; ++run) {
        rawUpper.push_back(RawPeerMs(env.databaseFile(), raw.arg(QStringLiteral("upper(beskrivning)")),
                                       {QStringLiteral("%KRISTALLVAS%")}));
        rawFolding.push_back(
            RawPeerMs(env.databaseFile(), raw.arg(QStringLiteral("beskrivning")), {QStringLiteral("%KRISTALLVAS%")}));
    }

    std::printf("hits: %d of %d objects\n", figures.hits, kAuctions * kObjectsPerAuction);
    std::printf("first row added:   median %.0f ms\n", figures.firstAdded);
    std::printf("first row painted: median %.0f ms\n", figures.firstShown);
    std::printf("last row added:    median %.0f ms\n", figures.lastAdded);
    std::printf("last row painted:  median %.0f ms\n", figures.lastShown);
    std::printf("query alone:       median %.0f ms\n", Median(queryOnly));
    std::printf("raw, upper():      median %.0f ms\n", Median(rawUpper));
    std::printf("raw, LIKE alone:   median %.0f ms\n", Median(rawFolding));
    RecordFigure(QStringLiteral("object search, raw in one statement"), Median(rawFolding));
    RecordFigure(QStringLiteral("object search, first row painted"), figures.firstShown);
    RecordFigure(QStringLiteral("object search, last row painted"), figures.lastShown);
    RecordFigure(QStringLiteral("object search, query alone"), Median(queryOnly));

    // A server whose administrator has not made the trigram index: the same
    // search reads every description.
    if (BenchEngine() == SqlEngine::Server) {
        if (!exec(QStringLiteral("DROP INDEX IF EXISTS objekt_beskrivning_trigram")) || !RefreshServerStatistics())
            return 1;
        const WindowFigures plain = searchThroughWindow();
        std::printf("without the trigram index, first row painted: median %.0f ms\n", plain.firstShown);
        std::printf("without the trigram index, last row painted:  median %.0f ms\n", plain.lastShown);
    }
    delete window;
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(5)
