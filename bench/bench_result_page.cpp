// pageron's result page of an auction of 10,000 objects (descriptions of
// eight words, a dictionary of 5,000 words), written to its file through the
// real page writer: untranslated (Swedish) and translated into English, beside
// the page's object rows read raw from the same file with SQLite's own
// interface, and the raw read plus one dictionary statement per word as the
// page once did it (on a tenth of the objects, scaled up).
//
//   build-dir/bin/bench_result_page [runs] [objects]
//
// Goals: the translated page of 10,000 objects under 0.3 s, the untranslated
// one under 0.1 s.

#include "bench/BenchSupport.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/support/TestEnvironment.h"
#include "webpublish/pageron/HtmlPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

namespace {

const QString kAuction = QStringLiteral("Höstauktion");
constexpr int kDictionaryWords = 5000;

QString series(int to)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(to);
}

// Eight words per description: six from the dictionary (one with a capital,
// one with a comma that the dictionary lacks), two that it lacks.
bool fill(int objects)
{
    DbTransaction transaction;
    return BenchExec(QStringLiteral("INSERT INTO auktion (datum, namn) VALUES ('2024-10-01', ?)"), {kAuction}) &&
           BenchExec(series(kDictionaryWords) +
                QStringLiteral("INSERT INTO \"språk\" (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) "
                               "SELECT 'ord' || i, 'word' || i, 'Wort' || i, 'mot' || i, 'parola' || i FROM n")) &&
           BenchExec(series(objects) +
                QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, pris, "
                               "utropspris, typ) SELECT ?, i, 'Ord' || (i % 4999 + 1) || ' ord' || (i % 13 + 1) || "
                               "' ord' || (i % 97 + 1) || ' nr ' || i || ' ord' || (i % 7 + 1) || ', ord' || "
                               "(i % 31 + 1) || ' ord' || (i % 3 + 1), CAST(1 + i % 700 AS TEXT), "
                               "CASE WHEN i % 3 = 0 THEN CAST(100 + i % 5000 AS TEXT) ELSE '0' END, "
                               "CAST(50 * (i % 40) AS TEXT), 'V' FROM n"),
                {kAuction}) &&
           transaction.commit();
}

const QString kRawObjects = QStringLiteral("SELECT objektnr, beskrivning, kundnr_köp, pris, utropspris FROM objekt "
                                           "WHERE auktionsnamn = ? ORDER BY objektnr");

// The old way on `share` of the objects: the raw read, then every word of
// every description through the dictionary statement, through ODBC as the
// page ran it; scaled to all objects.
double perWordStatementMs(int objects, int share)
{
    QSqlQuery read(gblConnection());
    read.setForwardOnly(true);
    QElapsedTimer clock;
    clock.start();
    if (!read.prepare(kRawObjects + QStringLiteral(" LIMIT ?")))
        return -1;
    read.addBindValue(kAuction);
    read.addBindValue(share);
    if (!read.exec())
        return -1;
    QSqlQuery word(gblConnection());
    word.setForwardOnly(true);
    if (!word.prepare(QStringLiteral("SELECT LANG_2 FROM \"språk\" WHERE length(LANG_1) = length(?) AND "
                                     "upper(LANG_1) = upper(?) ORDER BY LANG_1 = ? DESC, rowid")))
        return -1;
    while (read.next()) {
        for (const QString &piece : read.value(1).toString().split(u' ')) {
            word.addBindValue(piece);
            word.addBindValue(piece);
            word.addBindValue(piece);
            if (!word.exec())
                return -1;
            word.next();
            word.finish();
        }
    }
    return clock.nsecsElapsed() / 1e6 * objects / share;
}

} // namespace

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 7);
    const int objects = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;

    TestEnvironment env;
    if (!OpenBenchDatabase(env) || !fill(objects))
        return 1;
    const QString folder = env.root() + QStringLiteral("/out");
    QDir().mkpath(folder);

    std::vector<double> raw, read, swedish, english;
    qsizetype pageSize = 0;
    for (int run = 0; run < runs; ++run) {
        int rows = 0;
        raw.push_back(RawPeerMs(env.databaseFile(), kRawObjects, {kAuction}, &rows));
        if (rows != objects) {
            std::fprintf(stderr, "raw read gave %d rows\n", rows);
            return 1;
        }
        QElapsedTimer readClock;
        readClock.start();
        const auto objectsRead = ResultPageReads::ReadResultPageObjects(gblConnection(), kAuction);
        read.push_back(readClock.nsecsElapsed() / 1e6);
        if (!objectsRead || objectsRead->size() != objects)
            return std::fprintf(stderr, "the page's read failed\n"), 1;
        for (const bool translated : {false, true}) {
            pageron::PageOptions options;
            options.OutputPath = folder + QStringLiteral("/resultat.html");
            options.ShowPrices = true;
            options.ShowEstimates = true;
            options.DescriptionLanguage = translated ? QStringLiteral("LANG_2") : QStringLiteral("LANG_1");
            QElapsedTimer clock;
            clock.start();
            if (pageron::WriteHtmlPage(options, kAuction) != pageron::PageResult::Written) {
                std::fprintf(stderr, "the page was not written\n");
                return 1;
            }
            (translated ? english : swedish).push_back(clock.nsecsElapsed() / 1e6);
            if (translated && !options.PageText.contains(QStringLiteral("word1 ")))
                return std::fprintf(stderr, "the page is not translated\n"), 1;
            pageSize = options.PageText.size();
        }
    }
    const double perWord = perWordStatementMs(objects, std::max(1, objects / 10));

    std::printf("result page of %d objects (%d dictionary words, page %lld characters), %d runs:\n", objects,
                kDictionaryWords, qlonglong(pageSize), runs);
    std::printf("  raw read of the rows:             median %.1f ms\n", Median(raw));
    std::printf("  the page's read of the rows:      median %.1f ms\n", Median(read));
    std::printf("  untranslated page (written):      median %.1f ms\n", Median(swedish));
    std::printf("  translated page (written):        median %.1f ms\n", Median(english));
    std::printf("  one statement per word (old way): %.0f ms\n", perWord);
    return 0;
}
