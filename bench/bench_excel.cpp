// The object export and import through the real dialogs, shown (offscreen)
// with their log lines as the clerk runs them: exports auctions of 1,000,
// 10,000 and 50,000 objects into a workbook, then imports each sheet into an
// empty auction. Beside them, from the same run, their peers: the same cells
// written by libxlsxwriter alone into a file, and the sheet read by our
// workbook reader with the rows inserted raw through SQLite (one prepared
// insert, one transaction).
//
//   build-dir/bin/bench_excel [runs] [size ...]
//
// Goals: 10,000 objects exported in under 0.5 s and imported in under 0.6 s
// with the dialog shown; 50,000 within 6 times the figure of 10,000.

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
#include <map>
#include <vector>

using namespace klubbix;

namespace {

bool addObjects(const QString &auction, int objects)
{
    DbTransaction transaction;
    return BenchExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, kundnr_sälj, "
                               "kundnr_köp, betald, återköp, typ, droitdesuit, utropspris, bevakningspris, SKICK, "
                               "START_PRICE, CATEGORY, datum) SELECT ?, i, 'Objekt nummer ' || i || ' med en "
                               "beskrivning', '0', CAST(1 + i % 700 AS TEXT), '', 'Nej', '0', 'V', '0', '500', "
                               "'400', 'Fin', '100', 'Konst', '2024-04-01 10:00:00' FROM n")
                    .arg(objects),
                {auction}) &&
           transaction.commit();
}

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

// The peer of the import: the sheet read by our reader, its rows inserted
// into `auction` raw through SQLite, one prepared insert bound per row in one
// transaction.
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
    sqlite3 *db = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    const char *sql = "INSERT INTO objekt (objektnr, beskrivning, pris, kundnr_sälj, bevakningspris, utropspris, "
                      "droitdesuit, typ, kundnr_köp, BESKRIVNING_EXTRA, SKICK, START_PRICE, CATEGORY, auktionsnamn, "
                      "betald, återköp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Nej', '0')";
    if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    const QByteArray name = auction.toUtf8();
    for (int row = 3;; ++row) {
        const QString a = SheetCellText(*sheet, 1, row);
        if (a.isEmpty())
            break;
        sqlite3_bind_double(insert, 1, QString(a).replace(u',', u'.').toDouble());
        for (int column = 2; column <= 13; ++column) {
            const QByteArray text = SheetCellText(*sheet, column, row).toUtf8();
            sqlite3_bind_text(insert, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(insert, 14, name.constData(), int(name.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return committed ? clock.nsecsElapsed() / 1e6 : -1;
}

struct Figures {
    std::vector<double> exported, written, imported, inserted;
};

} // namespace

int main(int argc, char **argv)
{
    ConfigureProgramHeap(); // as every program does first
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 3);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {1000, 10000, 50000};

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

    std::map<int, Figures> figures;
    for (int size : sizes) {
        const QString source = QStringLiteral("Källa %1").arg(size);
        if (!addObjects(source, size))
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
    }
    if (figures.count(10000) && figures.count(50000)) {
        const Figures &ten = figures[10000];
        const Figures &fifty = figures[50000];
        std::printf("growth from 10,000 to 50,000: export %.1f times, import %.1f times (linear: 5)\n",
                    Median(fifty.exported) / Median(ten.exported), Median(fifty.imported) / Median(ten.imported));
    }
    return 0;
}
