// Writes the sample object sheet Auktion.xlsx, the layout the object import
// reads, with a few example objects. Leaves an existing file alone.

#include "documents/ObjectSheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_sheet <Auktion.xlsx>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFile::exists(path))
        return 0;
    const auto object = [](double number, const char *description, const char *seller, const char *estimate,
                           const char *dds, const char *type, const char *category) {
        ObjectRow row;
        row.number = number;
        row.description = QString::fromUtf8(description);
        row.price = QStringLiteral("0");
        row.seller = QString::fromUtf8(seller);
        row.reserve = QStringLiteral("0");
        row.estimate = QString::fromUtf8(estimate);
        row.droitDeSuite = QString::fromUtf8(dds);
        row.type = QString::fromUtf8(type);
        row.startPrice = QString::fromUtf8(estimate);
        row.category = QString::fromUtf8(category);
        return row;
    };
    const QList<ObjectRow> rows{
        object(1, "Kaffeservis, porslin, 12 delar", "100", "500", "0", "V", "Porslin"),
        object(2, "Oljemålning, skärgårdsmotiv, signerad", "101", "3000", "Droit De Suite", "V", "Konst"),
        object(2.1, "Ram till nr 2, förgylld", "101", "200", "0", "V", "Konst"),
        object(3, "Armbandsur, stål", "102", "1500", "0", "A", "Ur"),
    };
    QString error;
    const QByteArray bytes = WriteObjectSheet(rows, {}, &error);
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "make_sample_sheet: %s\n", qPrintable(error.isEmpty() ? file.errorString() : error));
        return 1;
    }
    return 0;
}
