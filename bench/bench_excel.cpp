// The object export and import through the real dialogs, shown (offscreen)
// with their log lines as the clerk runs them: exports auctions of 1,000,
// 10,000 and 50,000 objects into a workbook, then imports each sheet into an
// empty auction. Beside them, from the same run, their peers: the same cells
// written by libxlsxwriter alone into a file, and the sheet read by our
// workbook reader with the rows inserted raw (one insert bound per row, one
// transaction) through SQLite's own interface, or on the server through
// libpq. On SQLite and on the database server.
//
//   build-dir/bin/bench_excel [runs] [size ...]
//
// BENCH_EXCEL_TABLE_OBJECTS=<n> fills the table with n objects of another
// auction first, as a house's database of many auctions holds them (the
// server's figures for a big table cost more to refresh).
//
// Goals: 10,000 objects exported in under 0.5 s and imported in under 0.6 s
// with the dialog shown; 50,000 within 6 times the figure of 10,000; on the
// server within twice SQLite's figures.

#include "bench/BenchSupport.h"
#include "klubbix/payments/ExcelFiles.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/WorkbookReader.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace klubbix;

namespace {

qint64 countObjects(const QString &auction)
{
    const DbResult<qint64> count = ObjectStore::CountObjects(gblConnection(), auction);
    return count ? *count : -1;
}

// The peer of the export: the sheet's cells written by libxlsxwriter alone
// into a file (the rows already read).
double libxlsxwriterMs(const QList<ObjectRow> &rows, const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_row_t r = 2;
    for (const ObjectRow &row : rows) {
        worksheet_write_number(sheet, r, 0, row.number.value_or(0), nullptr);
        const QString *texts[] = {&row.description, &row.price,          &row.seller,    &row.reserve,
                                  &row.estimate,    &row.droitDeSuite,   &row.type,      &row.buyer,
                                  &row.extraDescription, &row.condition, &row.startPrice, &row.category};
        lxw_col_t c = 1;
        for (const QString *text : texts)
            worksheet_write_string(sheet, r, c++, text->toUtf8().constData(), nullptr);
        ++r;
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// The import's insert, one row; auction name last.
constexpr const char *kRawInsert =
    "INSERT INTO objekt (objektnr, beskrivning, pris, kundnr_sälj, bevakningspris, utropspris, droitdesuit, typ, "
    "kundnr_köp, BESKRIVNING_EXTRA, SKICK, START_PRICE, CATEGORY, auktionsnamn, betald, återköp) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Nej', '0')";

// Hands each object row of the sheet (from row 3 to the first without a
// number) to `insert` as the insert's values; false when `insert` fails.
bool forEachSheetRow(const XlsxSheet &sheet, const QString &auction,
                     const std::function<bool(const QVariantList &)> &insert)
{
    for (int row = 3;; ++row) {
        const QString a = SheetCellText(sheet, 1, row);
        if (a.isEmpty())
            return true;
        QVariantList values{QString(a).replace(u',', u'.').toDouble()};
        for (int column = 2; column <= 13; ++column)
            values << SheetCellText(sheet, column, row);
        values << auction;
        if (!insert(values))
            return false;
    }
}

// The peer of the import on the server: the same inserts through libpq, one
// prepared statement bound per row in one transaction.
bool rawServerInserts(const XlsxSheet &sheet, const QString &auction)
{
    PGconn *server = RawServerConnection();
    if (!server)
        return false;
    PGresult *prepared = PQprepare(server, "insert", RawServerStatement(QString::fromUtf8(kRawInsert)).constData(), 14,
                                   nullptr);
    bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    PQclear(PQexec(server, "BEGIN"));
    ok = ok && forEachSheetRow(sheet, auction, [&](const QVariantList &values) {
        std::vector<QByteArray> texts;
        std::vector<const char *> pointers;
        for (const QVariant &value : values)
            texts.push_back(SqlDialect::Server().value(value).toString().toUtf8());
        for (const QByteArray &text : texts)
            pointers.push_back(text.constData());
        PGresult *result = PQexecPrepared(server, "insert", int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        const bool inserted = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return inserted;
    });
    PGresult *end = PQexec(server, ok ? "COMMIT" : "ROLLBACK");
    ok = ok && PQresultStatus(end) == PGRES_COMMAND_OK;
    PQclear(end);
    PQclear(PQexec(server, "DEALLOCATE insert"));
    if (!ok)
        std::fprintf(stderr, "raw server insert: %s\n", PQerrorMessage(server));
    return ok;
}

// The peer of the import on SQLite: the same inserts through SQLite's own
// interface, one prepared statement bound per row in one transaction.
bool rawSqliteInserts(const XlsxSheet &sheet, const QString &databaseFile, const QString &auction)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, kRawInsert, -1, &insert, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    const bool inserted = forEachSheetRow(sheet, auction, [&](const QVariantList &values) {
        sqlite3_bind_double(insert, 1, values[0].toDouble());
        for (int column = 1; column < values.size(); ++column) {
            const QByteArray text = values[column].toString().toUtf8();
            sqlite3_bind_text(insert, column + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        const bool done = sqlite3_step(insert) == SQLITE_DONE;
        if (!done)
            std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(insert);
        return done;
    });
    sqlite3_finalize(insert);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return inserted && committed;
}

// The peer of the import: the sheet read by our reader, its rows inserted
// into `auction` raw.
double readerAndInsertsMs(const QString &sheetPath, const QString &databaseFile, const QString &auction)
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    const auto sheet = ReadWorkbookSheet(sheetPath, &error);
    if (!sheet) {
        std::fprintf(stderr, "reader: %s\n", qPrintable(error));
        return -1;
    }
    const bool inserted = BenchEngine() == SqlEngine::Server ? rawServerInserts(*sheet, auction)
                                                          : rawSqliteInserts(*sheet, databaseFile, auction);
    return inserted ? clock.nsecsElapsed() / 1e6 : -1;
}

struct Figures {
    std::vector<double> exported, written, imported, inserted;
};

} // namespace

// One engine's measurements (the engine BenchEngine() names).
static int measure(int runs, const std::vector<int> &sizes)
{
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    RecordingOutput output;
    SetDocumentOutput(&output);
    QStringList shown;
    SetMessageHook([&](const ShownMessage &m) {
        shown << m.text;
        return QMessageBox::Ok;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    SetExcelFileChooser([&] { return std::optional<QString>(path); });
    // The main window whose title counts the exported rows.
    QWidget main;
    main.setWindowTitle(QStringLiteral("Klubbix"));
    main.show();

    const int tableObjects = qEnvironmentVariableIntValue("BENCH_EXCEL_TABLE_OBJECTS");
    if (tableObjects > 0) {
        if (!AddBenchObjects(QStringLiteral("Arkiv"), tableObjects) || !RefreshServerStatistics())
            return 1;
        std::printf("%d objects of another auction in the table\n", tableObjects);
    }
    std::map<int, Figures> figures;
    for (int size : sizes) {
        const QString source = QStringLiteral("Källa %1").arg(size);
        if (!AddBenchObjects(source, size) || !RefreshServerStatistics())
            return 1;
        Figures &f = figures[size];
        for (int run = 0; run < runs; ++run) {
            gblCurrentAuction = source;
            output.calls.clear();
            frmExportera exporter;
            exporter.titleWindow = &main;
            exporter.show();
            if (!QTest::qWaitForWindowExposed(&exporter))
                return 1;
            QElapsedTimer timer;
            timer.start();
            exporter.Command3_Click();
            f.exported.push_back(timer.nsecsElapsed() / 1e6);
            QFile file(path);
            if (output.calls.isEmpty() || exporter.List1->count() != size || !file.open(QIODevice::WriteOnly))
                return std::fprintf(stderr, "export failed: %s\n", qPrintable(shown.join(u'/'))), 1;
            file.write(output.calls.first().xlsx);
            file.close();

            const DbResult<QList<ObjectRow>> rows = ObjectStore::ReadSheetObjects(gblConnection(), source);
            if (!rows)
                return 1;
            f.written.push_back(libxlsxwriterMs(*rows, dir.filePath(QStringLiteral("peer.xlsx"))));

            gblCurrentAuction = QStringLiteral("Mål %1 %2").arg(size).arg(run);
            frmImporteraExcel importer;
            importer.show();
            if (!QTest::qWaitForWindowExposed(&importer))
                return 1;
            importer.Command1_Click();
            shown.clear();
            timer.restart();
            importer.Command2_Click();
            f.imported.push_back(timer.nsecsElapsed() / 1e6);
            if (countObjects(gblCurrentAuction) != size || importer.List1->count() != size)
                return std::fprintf(stderr, "import stored %lld objects: %s\n", countObjects(gblCurrentAuction),
                                    qPrintable(shown.join(u'/'))),
                       1;

            const QString peer = QStringLiteral("Rå %1 %2").arg(size).arg(run);
            f.inserted.push_back(readerAndInsertsMs(path, env.databaseFile(), peer));
            if (countObjects(peer) != size)
                return std::fprintf(stderr, "raw insert stored %lld objects\n", countObjects(peer)), 1;
        }
        std::printf("%6d objects, median of %d, dialogs shown:\n", size, runs);
        std::printf("  export (dialog, log, title):   %8.0f ms   libxlsxwriter alone: %6.0f ms\n", Median(f.exported),
                    Median(f.written));
        std::printf("  import (dialog, log):          %8.0f ms   reader + raw inserts: %5.0f ms\n", Median(f.imported),
                    Median(f.inserted));
        std::fflush(stdout);
        RecordFigure(QStringLiteral("export of %1 objects").arg(size), Median(f.exported));
        RecordFigure(QStringLiteral("export of %1, libxlsxwriter alone").arg(size), Median(f.written));
        RecordFigure(QStringLiteral("import of %1 objects").arg(size), Median(f.imported));
        RecordFigure(QStringLiteral("import of %1, reader + raw inserts").arg(size), Median(f.inserted));
    }
    if (figures.count(10000) && figures.count(50000)) {
        const Figures &ten = figures[10000];
        const Figures &fifty = figures[50000];
        std::printf("growth from 10,000 to 50,000: export %.1f times, import %.1f times (linear: 5)\n",
                    Median(fifty.exported) / Median(ten.exported), Median(fifty.imported) / Median(ten.imported));
    }
    SetDocumentOutput(nullptr);
    SetExcelFileChooser({});
    return 0;
}

BENCH_MAIN_ON_BOTH_ENGINES_WITH_SIZES(3, 1000, 10000, 50000)
