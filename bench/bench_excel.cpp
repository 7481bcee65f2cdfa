// The object export and import through the real dialogs (offscreen):
// exports an auction of 10,000 objects into a workbook, then imports that
// sheet into an empty auction, and prints both times.
//
//   build-dir/bin/bench_excel [runs]

#include "bench/BenchSupport.h"
#include "klubbix/payments/ExcelFiles.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Rows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace klubbix;

int main(int argc, char **argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 3);
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    const QString source = QStringLiteral("Källa");
    {
        DbTransaction transaction;
        for (int i = 1; i <= 10000; ++i) {
            ObjectRow row = PlainObject(i, source);
            row.description = QStringLiteral("Objekt nummer %1 med en beskrivning").arg(i);
            row.condition = QStringLiteral("Fin");
            row.startPrice = QStringLiteral("100");
            InsertObject(row);
        }
        if (!transaction.commit())
            return 1;
    }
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

    std::vector<double> exports, imports;
    for (int run = 0; run < runs; ++run) {
        gblCurrentAuction = source;
        output.calls.clear();
        frmExportera exporter;
        exporter.titleWindow = nullptr;
        QElapsedTimer timer;
        timer.start();
        exporter.Command3_Click();
        exports.push_back(timer.elapsed());
        QFile file(path);
        if (output.calls.isEmpty() || !file.open(QIODevice::WriteOnly))
            return 1;
        file.write(output.calls.first().xlsx);
        file.close();

        gblCurrentAuction = QStringLiteral("Mål %1").arg(run);
        frmImporteraExcel importer;
        importer.Command1_Click();
        shown.clear();
        timer.restart();
        importer.Command2_Click();
        imports.push_back(timer.elapsed());
        QSqlQuery count(gblConnection());
        count.prepare(QStringLiteral("SELECT count(*) FROM objekt WHERE auktionsnamn = ?"));
        count.addBindValue(gblCurrentAuction);
        if (!count.exec() || !count.next() || count.value(0).toInt() != 10000) {
            std::fprintf(stderr, "import stored %d objects: %s\n", count.value(0).toInt(),
                         qPrintable(shown.join(QStringLiteral(" / "))));
            return 1;
        }
        std::printf("run %d: export %.0f ms, import %.0f ms\n", run + 1, exports.back(), imports.back());
    }
    std::printf("median of %d: export 10,000 objects %.0f ms, import them %.0f ms\n", runs, Median(exports),
                Median(imports));
    return 0;
}
