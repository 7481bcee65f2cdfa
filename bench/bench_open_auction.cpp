// Opening an auction of 1,000, 10,000 and 100,000 objects (one in ten with
// advance bids) from the main window's list into the object list window
// (offscreen), through the real opening code, against the raw fetch of the
// same object rows from the same database (SQLite's own interface on the
// file, or libpq on the server). Prints the medians, their
// ratio, the processor time the opening took in the program's thread (and
// in the server's process serving it, read from /proc: a local server), and
// the memory the open list holds; then the update of the last
// object's row after a save (the row and the column widths), and the main
// window's auction list of 1,000 auctions of 1,000 objects each against its
// one query run raw, and the main window's loading in a new process.
//
//   build-dir/bin/bench_open_auction [runs] [size ...]
//
// Sizes given after the runs replace 1,000, 10,000 and 100,000 (a profile of
// one size); the auction list is then left out. For each size it also starts
// itself again, once per run, to measure the first opening in a new process
// (as the clerk meets it in the morning), beside the raw fetch in that process.
//
// Goals: 10,000 objects open within 5 times the raw fetch; 100,000 shown in
// under 0.5 s holding under 80 MiB, also at the first opening of a process;
// the rewrite of any row of a 100,000-object list under 5 ms; 1,000 auctions
// listed in under 50 ms; the main window of a new process loaded with 1,000
// auctions of 1,000 objects within 0.1 s (after its splash).

#include "bench/BenchSupport.h"
#include "klubbix/main/frmStart.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace klubbix;

namespace
{

bool addAuction(const QString &name, int objects)
{
    DbTransaction transaction;
    const QString series =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(objects);
    return BenchExec(QStringLiteral("INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
                               "VALUES ('2024-05-01', ?, '0', '20', '25', '10')"),
                {name}) &&
           BenchExec(series + QStringLiteral(
                             "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, CATEGORY, pris, kundnr_sälj, "
                             "kundnr_köp, betald, återköp, typ, datum) "
                             "SELECT ?, i, 'Tavla, olja på duk, förgylld ram, signerad nr ' || i, 'Konst', "
                             "CASE WHEN i % 3 = 0 THEN CAST(100 + i % 5000 AS TEXT) ELSE '' END, "
                             "CAST(1 + i % 700 AS TEXT), CASE WHEN i % 3 = 0 THEN CAST(1 + i % 900 AS TEXT) "
                             "ELSE '' END, CASE WHEN i % 6 = 0 THEN 'Ja' ELSE 'Nej' END, "
                             "CASE WHEN i % 50 = 0 THEN '1' ELSE '0' END, CASE WHEN i % 20 = 0 THEN 'A' ELSE 'V' "
                             "END, '2024-04-01 10:00:00' FROM n"),
                {name}) &&
           BenchExec(series + QStringLiteral("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) "
                                        "SELECT CAST(1 + i % 300 AS TEXT), i, '500', ? FROM n WHERE i % 10 = 0"),
                {name}) &&
           transaction.commit();
}

// Every row and every column the object list shows, read raw from the file.
double rawFetchMs(const TestEnvironment &env, const QString &auction, int *rows)
{
    return RawPeerMs(env.databaseFile(),
                       QStringLiteral("SELECT objektnr, kundnr_sälj, beskrivning, CATEGORY, kundnr_köp, pris, betald, "
                                      "återköp, typ FROM objekt WHERE auktionsnamn = ? ORDER BY objektnr"),
                       {auction}, rows);
}

// The heap in use by this process in MiB (freed blocks that the allocator
// keeps for reuse do not count).
double heapInUseMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Auctions enough for the main window's list, `objects` objects each.
bool addListAuctions(int count, int objects)
{
    auto series = [](int to) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(to);
    };
    DbTransaction transaction;
    return BenchExec(series(count) +
                QStringLiteral("INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
                               "SELECT %1, 'Lista ' || i, '0', '20', '25', '10' FROM n")
                    .arg(BenchDayAfter("2000-01-01", QStringLiteral("i")))) &&
           BenchExec(series(count * objects) +
                QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, kundnr_sälj, "
                               "kundnr_köp, betald) SELECT 'Lista ' || (i % %1 + 1), i, 'Stol', '100', '1', '', "
                               "'Nej' FROM n")
                    .arg(count)) &&
           transaction.commit();
}

// The auction list's rows and counts read raw in one query, nothing drawn.
double rawAuctionListMs(const TestEnvironment &env)
{
    return RawPeerMs(env.databaseFile(),
                       QStringLiteral("SELECT a.namn, a.datum, a.momsPåAv, a.PUBLISH_ON_WWW, a.FINISH, a.slagavgift, "
                                      "a.kopareavgift, a.moms, (SELECT count(*) FROM objekt o WHERE o.auktionsnamn = "
                                      "a.namn) FROM auktion a ORDER BY a.datum DESC"),
                       {});
}

// The child's part at start-up: the main window of a new process loads
// (settings, schema check and the auction list with every auction's object
// count). Prints the loading and the raw count query in ms.
int startUp(const QString &programFolder, const QString &databaseFile)
{
    if (!OpenInheritedDatabase())
        return 1;
    SetProgramFolder(programFolder);
    QElapsedTimer clock;
    clock.start();
    frmStart main;
    main.Form_Load();
    const double loaded = clock.nsecsElapsed() / 1e6;
    const double raw =
        RawPeerMs(databaseFile, QStringLiteral("SELECT auktionsnamn, count(*) FROM objekt GROUP BY auktionsnamn"), {});
    PrintChildFigures({loaded, raw});
    return 0;
}

// The child's part: the main window of a new process opens `auction`, then
// the same rows are fetched raw. Prints the opening, the opening until shown
// and the raw fetch in ms.
int firstOpening(const QString &programFolder, const QString &auction, const QString &databaseFile)
{
    if (!OpenInheritedDatabase())
        return 1;
    SetProgramFolder(programFolder);
    frmStart main;
    main.Form_Load();
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    const int row = main.MSFlexGrid1->findRow(auction, 1);
    if (row < 1)
        return 1;
    main.MSFlexGrid1->setRow(row);
    const double faultsBefore = PagesFaultedIn();
    QElapsedTimer clock;
    clock.start();
    main.MSFlexGrid1_DblClick();
    const double open = clock.nsecsElapsed() / 1e6;
    frmAddObject *list = frmAddObject::Instance();
    if (!list || !QTest::qWaitForWindowExposed(list))
        return 1;
    QCoreApplication::processEvents();
    const double shown = clock.nsecsElapsed() / 1e6;
    const double faults = PagesFaultedIn() - faultsBefore;
    const double raw = RawPeerMs(databaseFile,
                                   QStringLiteral("SELECT objektnr, kundnr_sälj, beskrivning, CATEGORY, kundnr_köp, "
                                                  "pris, betald, återköp, typ FROM objekt WHERE auktionsnamn = ? "
                                                  "ORDER BY objektnr"),
                                   {auction});
    delete list;
    PrintChildFigures({open, shown, raw, faults});
    return 0;
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs, int argc, char **argv)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    // The main window writes its manifest into the program folder: a
    // folder of the benchmark's own, not the build's.
    const QString programFolder = env.root() + QStringLiteral("/prog");
    QDir().mkpath(programFolder);
    SetProgramFolder(programFolder);
    const QString version = gblSettings.SchemaVersion;
    LoadSettings();
    gblSettings.SchemaVersion = version;
    SaveSettings();

    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    const bool allSizes = sizes.empty();
    if (allSizes)
        sizes = {1000, 10000, 100000};
    for (int size : sizes)
        if (!addAuction(QStringLiteral("Auktion %1").arg(size), size))
            return 1;
    if (!RefreshServerStatistics())
        return 1;

    frmStart main;
    main.Form_Load();
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "main window not shown\n");
        return 1;
    }

    for (int size : sizes) {
        const QString auction = QStringLiteral("Auktion %1").arg(size);
        std::vector<double> fetch, open, shown, memory, rewrite, faults, ownCpu, serverCpu;
        int rows = 0;
        for (int run = 0; run < runs; ++run)
            fetch.push_back(rawFetchMs(env, auction, &rows));

        int listed = 0;
        for (int run = 0; run < runs; ++run) {
            main.show();
            main.LaddaGamlaAuktioner();
            const int row = main.MSFlexGrid1->findRow(auction, 1);
            if (row < 1) {
                std::fprintf(stderr, "%s not listed\n", qPrintable(auction));
                return 1;
            }
            main.MSFlexGrid1->setRow(row);

            const qint64 backend = BenchEngine() == SqlEngine::Server ? ServerProcessId() : 0;
            const double heapBefore = heapInUseMiB();
            const double faultsBefore = PagesFaultedIn();
            const double thread0 = ThreadCpuMs(), backend0 = ServerProcessCpuMs(backend);
            QElapsedTimer clock;
            clock.start();
            main.MSFlexGrid1_DblClick();
            open.push_back(clock.nsecsElapsed() / 1e6);
            ownCpu.push_back(ThreadCpuMs() - thread0);
            serverCpu.push_back(ServerProcessCpuMs(backend) - backend0);
            frmAddObject *list = frmAddObject::Instance();
            if (!list || !QTest::qWaitForWindowExposed(list)) {
                std::fprintf(stderr, "the object list did not open\n");
                return 1;
            }
            QCoreApplication::processEvents();
            shown.push_back(clock.nsecsElapsed() / 1e6);
            faults.push_back(PagesFaultedIn() - faultsBefore);
            listed = list->MSFlexGrid1->rows() - 1;
            memory.push_back(heapInUseMiB() - heapBefore);
            // A save in the object view rewrites the object's row (read
            // again from the database) and fits the list's columns: the last
            // row is the furthest from the top.
            QElapsedTimer saveClock;
            saveClock.start();
            QString error;
            int written = -1;
            if (!RewriteObjectListRow(*list->MSFlexGrid1, double(size), QPixmap(), &error, &written) || written < 1) {
                std::fprintf(stderr, "rewrite failed: %s\n", qPrintable(error));
                return 1;
            }
            list->FitColumnsToRow(written);
            rewrite.push_back(saveClock.nsecsElapsed() / 1e6);
            // The next run loads a new window, as every opening does.
            delete list;
        }
        const double fetchMs = Median(fetch);
        const double openMs = Median(open);
        std::printf("%d objects (%d fetched, %d listed):\n", size, rows, listed);
        std::printf("  raw fetch:            median %.1f ms\n", fetchMs);
        std::printf("  opening (handler):    median %.1f ms\n", openMs);
        std::printf("  opening until shown:  median %.1f ms\n", Median(shown));
        std::printf("  ratio opening/raw:    %.1f\n", fetchMs > 0 ? openMs / fetchMs : 0.0);
        // What the opening's time was spent on, so that a slower opening can
        // be told from a busier machine.
        if (BenchEngine() == SqlEngine::Server)
            std::printf("  processor time:       median %.1f ms in the program's thread, %.1f ms in the server's "
                        "process\n",
                        Median(ownCpu), Median(serverCpu));
        else
            std::printf("  processor time:       median %.1f ms in the program's thread\n", Median(ownCpu));
        std::printf("  memory of the list:   median %.1f MiB (%.2f KiB per object)\n", Median(memory),
                    listed > 0 ? Median(memory) * 1024.0 / listed : 0.0);
        std::printf("  pages faulted in:     median %.0f\n", Median(faults));
        std::printf("  save's row update:    median %.2f ms\n", Median(rewrite));
        RecordFigure(QStringLiteral("opening %1 objects until shown").arg(size), Median(shown));
        RecordFigure(QStringLiteral("opening %1 objects, raw fetch").arg(size), fetchMs);

        const std::vector<double> first = MedianOfChildren(
            runs, {QStringLiteral("--first-opening"), programFolder, auction, env.databaseFile()});
        if (first.size() < 4)
            return 1;
        RecordFigure(QStringLiteral("first opening of %1 objects in a new process").arg(size), first[0]);
        RecordFigure(QStringLiteral("first opening of %1 objects, raw fetch").arg(size), first[2]);
        std::printf("  first opening in a new process (%d processes): median %.1f ms, until shown %.1f ms;"
                    " raw fetch in that process %.1f ms; %.0f pages faulted in\n",
                    runs, first[0], first[1], first[2], first[3]);
    }

    if (!allSizes)
        return 0;
    const int listAuctions = 1000;
    const int listObjects = 1000;
    if (!addListAuctions(listAuctions, listObjects) || !RefreshServerStatistics())
        return 1;
    std::vector<double> listMs, plainMs;
    for (int run = 0; run < runs; ++run) {
        plainMs.push_back(rawAuctionListMs(env));
        QElapsedTimer clock;
        clock.start();
        main.LaddaGamlaAuktioner();
        listMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("auction list (%d rows, %d objects each):\n", main.MSFlexGrid1->rows() - 1, listObjects);
    std::printf("  raw query:            median %.1f ms\n", Median(plainMs));
    std::printf("  listing (handler):    median %.1f ms\n", Median(listMs));
    RecordFigure(QStringLiteral("auction list of %1").arg(listAuctions), Median(listMs));
    RecordFigure(QStringLiteral("auction list of %1, raw query").arg(listAuctions), Median(plainMs));
    const std::vector<double> start =
        MedianOfChildren(runs, {QStringLiteral("--start-up"), programFolder, env.databaseFile()});
    if (start.size() < 2)
        return 1;
    RecordFigure(QStringLiteral("main window loaded in a new process"), start[0]);
    std::printf("  main window loaded in a new process (%d processes): median %.1f ms;"
                " raw count per auction in that process %.1f ms\n",
                runs, start[0], start[1]);
    return 0;
}

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--start-up") == 0)
        return startUp(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && qstrcmp(argv[1], "--first-opening") == 0)
        return firstOpening(QString::fromLocal8Bit(argv[2]), QString::fromUtf8(argv[3]), QString::fromLocal8Bit(argv[4]));
    const int runs = RunsFromArguments(argc, argv, 5);
    return MeasureOnBothEngines([runs, argc, argv] { return measure(runs, argc, argv); });
}
