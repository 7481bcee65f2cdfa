// Builds a 50-object invoice and converts it to PDF, the way a print does,
// cold (the first conversion starts the office) and warm; the median of the
// warm runs is the figure. Usage: bench_document_print [runs] (default 5).

#include "bench/BenchSupport.h"

#include "documents/BuyerDocument.h"
#include "shared/core/CurrentAuction.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/data/modFilSparning.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    const int runs = RunsFromArguments(argc, argv, 5);
    TestEnvironment env;
    if (!OpenBenchDatabase(env))
        return 1;
    OpenBenchAuction();
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (7, 'Anna', 'Berg')");
    for (int i = 1; i <= 50; ++i)
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, pris, betald, droitdesuit) "
                   "VALUES (?, ?, 'Föremål med en längre beskrivning', '7', ?, 'Nej', '0')",
                   {gblCurrentAuction, i, QString::number(100 * i)});

    std::vector<double> warm;
    double cold = 0;
    QTemporaryDir dir;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        BuyerDocumentData data;
        QString error;
        if (!SelectBuyerDocument("7", "", 0, true, true, &data, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const std::optional<Document> document = BuildBuyerWorkbook(data, &error);
        const QString xlsx = dir.filePath("invoice.xlsx");
        QFile file(xlsx);
        if (!document || !file.open(QIODevice::WriteOnly) || file.write(document->xlsx) < 0) {
            std::fprintf(stderr, "could not build the invoice\n");
            return 1;
        }
        file.close();
        if (!ConvertToPdf(xlsx, dir.filePath("invoice.pdf"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (run == 0)
            cold = ms;
        else
            warm.push_back(ms);
    }
    std::printf("50-object invoice, build and convert: cold %.0f ms, warm median %.0f ms (%d runs)\n", cold,
                Median(warm), runs);
    return 0;
}
