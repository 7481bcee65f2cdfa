// How soon a hammer price saved elsewhere shows on an advanced screen.
//
// The screen runs offscreen on its own connection with the default poll of
// 4000 ms. A second connection saves hammer prices as the object view does
// (one transaction per object), one every 1 to 2 seconds. For each save the
// time from the commit until the previous-object row shows the price is
// measured. Then an idle screen's statements per second are counted. On
// SQLite and on the database server, where the screen's change check is the
// server's change counter.
//
//   bench_display_latency [saves]   (default 20)

#include "bench/BenchSupport.h"

#include "display/TextScreens.h"
#include "display/frmStart.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

bool Exec(Statement &query, const QString &sql, const QVariantList &values)
{
    if (query.run(sql, values))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int saves)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    SetMessageHook([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::Ok;
    });

    Statement setup(gblConnection());
    Exec(setup, QStringLiteral("INSERT INTO auktion (namn, datum) VALUES (?, '2024-04-01')"), {kAuction});
    for (int n = 1; n <= saves + 5; ++n)
        Exec(setup,
             QStringLiteral("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, typ, återköp, utropspris, "
                            "droitdesuit) VALUES (?, ?, ?, '0', 'V', '0', '1000', '0')"),
             {kAuction, n, QStringLiteral("Objekt %1").arg(n)});
    if (!LoadSettings(kSettingsRecordLengthShort))
        return 1;

    display::frmStart control;
    if (!control.Form_Load())
        return 1;
    control.tboxPoll->setText(QStringLiteral("4000"));
    control.tboxAntalObjekt->setText(QStringLiteral("20"));
    control.Command1->click();
    display::frmDisplay *screen = control.displayScreen();
    Wait(4500); // the first regular poll

    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("writer"));
    // As the programs open a server data source.
    writer.setDatabaseName(QString::fromLatin1(kDataSourceName) +
                           (BenchEngine() == SqlEngine::Server ? u';' + SqlDialect::Server().connectionAttributes() : QString()));
    if (!writer.open()) {
        std::fprintf(stderr, "second connection: %s\n", qPrintable(writer.lastError().text()));
        return 1;
    }

    std::vector<double> delays;
    for (int n = 1; n <= saves; ++n) {
        Wait(1000 + int(QRandomGenerator::global()->bounded(1000)));
        const QString price = QString::number(1000 + n);
        {
            // As the object view saves: under the write lock.
            DbTransaction transaction(writer);
            Statement save(writer);
            if (!Exec(save,
                      QStringLiteral("UPDATE objekt SET pris = ?, kundnr_köp = ? WHERE auktionsnamn = ? AND objektnr = ?"),
                      {price, QStringLiteral("17"), kAuction, n}) ||
                !transaction.commit())
                return 1;
        }
        QElapsedTimer shown;
        shown.start();
        const QString expected = QStringLiteral("1 %1").arg(price.mid(1));
        while (screen->Label19->text() != expected && shown.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        delays.push_back(shown.nsecsElapsed() / 1e6);
    }
    writer.close();

    // An idle screen: what it asks the database in ten seconds.
    int checks = 0;
    int polls = 0;
    QObject::connect(screen->changeCheck, &QTimer::timeout, [&checks] { ++checks; });
    QObject::connect(screen->Timer1, &QTimer::timeout, [&polls] { ++polls; });
    Wait(10000);
    // A poll runs three statements, a change check one.
    const double perSecond = (checks + 3.0 * polls) / 10.0;

    std::printf("sale shown on the screen after the commit, %d saves: median %.0f ms, worst %.0f ms (goal: both "
                "under 500 ms)\n",
                saves, Median(delays), *std::max_element(delays.begin(), delays.end()));
    std::printf("idle screen: %.1f statements per second (%d change checks, %d polls in 10 s)\n", perSecond,
                checks, polls);
    RecordFigure(QStringLiteral("sale shown after the commit, median"), Median(delays));
    RecordFigure(QStringLiteral("sale shown after the commit, worst"), *std::max_element(delays.begin(), delays.end()));
    screen->close();
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES(20)
