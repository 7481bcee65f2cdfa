// The quick customer search over a register of 50,000 customers: one
// keystroke in a search box of the real window (offscreen) runs the search
// and refills the grid. For several keystrokes, from the broadest first
// letter to a narrow beginning, prints the time from the key to the grid
// refilled (the search handler returning) and to the grid painted; then the
// first keystroke in a window just opened, over 50,000 and over 200,000
// customers, beside the same search run raw (SQLite's own interface on the
// file, libpq on the server); then the
// first keystroke of a new process (the benchmark starts itself again once
// per run), beside the raw search in that process. All of it on SQLite and
// on the database server, whose statistics are refreshed after each fill.
//
// Goal: the first keystroke of a process under 30 ms.
//
//   build-dir/bin/bench_quick_search [runs]

#include "bench/BenchSupport.h"
#include "klubbix/customers/CustomerRows.h"
#include "klubbix/customers/frmSokKund.h"
#include "platform/ui/FlexGrid.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace klubbix;

namespace
{

constexpr int kCustomers = 50000;

// `i % count` picks one of the texts.
QString pick(const QStringList &texts, const QString &i)
{
    QString sql = QStringLiteral("CASE %1 % %2").arg(i).arg(texts.size());
    for (int n = 0; n < texts.size(); ++n)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(n).arg(texts[n]);
    return sql + QStringLiteral(" END");
}

// Customers `from` to `to`.
bool fillDatabase(int from, int to)
{
    const QStringList first{"Anna", "Åke", "Örjan", "Erik", "Lars", "Karin", "Maria", "Per", "Ängla", "Olof",
                            "Sven", "Ingrid", "Bo", "Eva", "Nils", "Åsa", "Gunnar", "Lena", "Mats", "Ulla"};
    const QStringList last{"Andersson", "Johansson", "Karlsson", "Nilsson", "Eriksson", "Larsson", "Olsson",
                           "Persson", "Svensson", "Gustafsson", "Pettersson", "Jonsson", "Jansson", "Hansson",
                           "Bengtsson", "Jönsson", "Lindberg", "Åberg", "Öberg", "Axelsson"};
    const QStringList street{"Storgatan", "Kyrkvägen", "Skolgatan", "Ågatan", "Östra vägen", "Parkgatan"};
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %5 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO kund (kundnr, förnamn, efternamn, företagsnamn, adress, postnr, ort, "
                       "telefonnr, epost, datum) "
                       "SELECT i, %2, %3, CASE WHEN i % 7 = 0 THEN 'Firma ' || i END, "
                       "%4 || ' ' || (i % 90 + 1), CAST(10000 + i % 89999 AS TEXT), 'Sundsvall', "
                       "'060-' || (100000 + i * 7 % 899999), 'kund' || i || '@example.se', '2024-01-01' FROM n")
            .arg(to)
            .arg(pick(first, QStringLiteral("i")), pick(last, QStringLiteral("(i / 20)")),
                 pick(street, QStringLiteral("i")))
            .arg(from);
    DbTransaction transaction;
    QSqlQuery query(gblConnection());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return transaction.commit();
}

// CPU time of this thread in ms: next to the wall time, it shows how much of
// a slow keystroke was the machine's other work.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Keystroke {
    const char *box;
    const char *before; // the box's text before the key
    QChar key;
};

// The broadest first key, "1" in the customer number, as SQLite runs it.
double rawBroadestMs(const QString &databaseFile)
{
    const CustomerCondition condition = BeginsWithCondition(QStringLiteral("kundnr"), QStringLiteral("1"));
    return RawPeerMs(databaseFile,
                       QStringLiteral("SELECT kundnr, förnamn, efternamn, telefonnr, adress FROM kund WHERE ") +
                           condition.sql,
                       condition.values);
}

// The child's part: the window opens in a new process and gets its first
// key. Prints the refill, the refill until painted and the raw search in ms.
int firstKeystroke(const QString &databaseFile)
{
    if (!OpenInheritedDatabase())
        return 1;
    frmSokKund window;
    window.Form_Load();
    window.resize(900, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // What the window does once it is drawn, before a key can come: it
    // readies its search.
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    const double readied = double(clock.nsecsElapsed()) / 1e6;
    const double faultsBefore = PagesFaultedIn();
    clock.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QApplication::sendEvent(window.TboxKundnr, &press);
    const double refilled = double(clock.nsecsElapsed()) / 1e6;
    window.MSFlexGrid1->viewport()->repaint();
    QCoreApplication::processEvents();
    const double painted = double(clock.nsecsElapsed()) / 1e6;
    const double faults = PagesFaultedIn() - faultsBefore;
    PrintChildFigures({refilled, painted, rawBroadestMs(databaseFile), readied, faults});
    return 0;
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    QElapsedTimer fillClock;
    fillClock.start();
    if (!fillDatabase(1, kCustomers) || !RefreshServerStatistics())
        return 1;
    std::printf("filled %d customers in %lld ms\n", kCustomers, fillClock.elapsed());

    frmSokKund window;
    window.Form_Load();
    window.resize(900, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not shown\n");
        return 1;
    }
    FlexGrid *grid = window.MSFlexGrid1;

    const Keystroke keystrokes[] = {
        {"TboxKundnr", "", u'1'},      // 1, 10-19, 100-199 ... 10000-19999: the broadest first key
        {"TboxKundnr", "1234", u'5'},  // one customer
        {"Text2", "", u'a'},           // surnames beginning with A
        {"Text2", "An", u'd'},         // Andersson
        {"Text1", "", u'å'},           // Åke and Åsa, letter case ignored
        {"Text1", "Åk", u'e'},         // Åke
        {"Text5", "Firma 1", u'2'},    // a company, narrowing
        {"Text6", "kund4999", u'9'},   // an e-mail address
        {"Text2", "Zz", u'z'},         // nobody
    };

    std::printf("%-12s %-10s %8s %14s %14s %14s %14s\n", "box", "typed", "rows", "refill median", "refill max",
                "refill CPU", "painted median");
    for (const Keystroke &k : keystrokes) {
        QLineEdit *box = window.findChild<QLineEdit *>(QString::fromUtf8(k.box));
        std::vector<double> refilled, painted, cpu;
        for (int run = 0; run < runs; ++run) {
            box->setText(QString::fromUtf8(k.before));
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            const double cpuStart = threadCpuMs();
            clock.start();
            // The key as the keyboard gives it: its text types the letter.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(k.key));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(k.key));
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
            refilled.push_back(double(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
            // The refilled grid is painted on the next pass of the event loop.
            grid->viewport()->repaint();
            QCoreApplication::processEvents();
            painted.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("%-12s %-10s %8d %12.1f ms %12.1f ms %12.1f ms %12.1f ms\n", k.box,
                    qPrintable(QString::fromUtf8(k.before) + k.key), grid->rows() - 1, Median(refilled),
                    *std::max_element(refilled.begin(), refilled.end()), Median(cpu), Median(painted));
        RecordFigure(QStringLiteral("keystroke %1 '%2', refilled").arg(QString::fromUtf8(k.box), QString::fromUtf8(k.before) + k.key),
                     Median(refilled));
        box->clear();
    }

    // The first keystroke in a window just opened, and the raw figure of
    // the broadest search.
    auto firstKeyInNewWindow = [&](const char *label) {
        std::vector<double> refilled, painted, raw, faults;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            frmSokKund fresh;
            fresh.Form_Load();
            fresh.resize(900, 700);
            fresh.show();
            if (!QTest::qWaitForWindowExposed(&fresh))
                return false;
            QCoreApplication::processEvents(); // the window readies its search once drawn
            const double faultsBefore = PagesFaultedIn();
            QElapsedTimer clock;
            clock.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            QApplication::sendEvent(fresh.TboxKundnr, &press);
            refilled.push_back(double(clock.nsecsElapsed()) / 1e6);
            fresh.MSFlexGrid1->viewport()->repaint();
            QCoreApplication::processEvents();
            painted.push_back(double(clock.nsecsElapsed()) / 1e6);
            faults.push_back(PagesFaultedIn() - faultsBefore);
            rows = fresh.MSFlexGrid1->rows() - 1;
            raw.push_back(rawBroadestMs(env.databaseFile()));
        }
        std::printf("%-23s %8d %12.1f ms %29s %12.1f ms   raw %.1f ms; %.0f pages faulted in\n", label, rows,
                    Median(refilled), "", Median(painted), Median(raw), Median(faults));
        RecordFigure(QStringLiteral("%1, refilled").arg(QLatin1String(label)), Median(refilled));
        RecordFigure(QStringLiteral("%1, raw").arg(QLatin1String(label)), Median(raw));
        const std::vector<double> first =
            MedianOfChildren(runs, {QStringLiteral("--first-keystroke"), env.databaseFile()});
        if (first.size() < 5)
            return false;
        RecordFigure(QStringLiteral("%1, first of a new process").arg(QLatin1String(label)), first[0]);
        RecordFigure(QStringLiteral("%1, raw in a new process").arg(QLatin1String(label)), first[2]);
        std::printf("%-23s %8s %12.1f ms %29s %12.1f ms   raw in that process %.1f ms"
                    " (readied when drawn in %.1f ms); %.0f pages faulted in\n",
                    "  first of a new process", "", first[0], "", first[1], first[2], first[3], first[4]);
        return true;
    };
    if (!firstKeyInNewWindow("new window, 1"))
        return 1;
    QElapsedTimer more;
    more.start();
    if (!fillDatabase(kCustomers + 1, 200000) || !RefreshServerStatistics())
        return 1;
    std::printf("filled up to 200000 customers in %lld ms\n", more.elapsed());
    if (!firstKeyInNewWindow("200,000: new window, 1"))
        return 1;
    return 0;
}

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--first-keystroke") == 0)
        return firstKeystroke(QString::fromLocal8Bit(argv[2]));
    const int runs = RunsFromArguments(argc, argv, 10);
    return MeasureOnBothEngines([runs] { return measure(runs); });
}
