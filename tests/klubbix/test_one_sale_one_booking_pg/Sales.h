#pragma once
// What the classes of cases read back of a sale, and the other desk they
// sell beside: the receipt lines' numbers, the payment rows, the number a
// delivered receipt states, the message of a lot paid before, and another
// desk, a program of its own (tests/support/klubbix_probe.cpp).

#include "platform/documents/XlsxReader.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>

namespace one_sale {

inline qint64 IncomeRows() { return QueryCount(QStringLiteral("SELECT count(*) FROM inkomster")); }

// The receipt numbers of the `kvitto` rows, in the numbers' order.
inline QStringList ReceiptNumbers()
{
    QStringList numbers;
    QSqlQuery query(gblConnection());
    query.exec(QStringLiteral("SELECT kvittonr FROM kvitto ORDER BY kvittonr"));
    while (query.next())
        numbers << query.value(0).toString();
    return numbers;
}

// The receipt number a delivered cash receipt states ("Kvitto nr: 3").
inline QString StatedNumber(const QByteArray &receipt)
{
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(receipt);
    return sheet ? sheet->cell(QStringLiteral("H2")).text : QStringLiteral("<unreadable>");
}

inline QString PaidWithNumber(int number)
{
    return QStringLiteral("Objektet är redan betalt med kvittonummer %1. Inget har registrerats.").arg(number);
}

// Another desk runs `arguments` to its end; when it prints a line beginning
// "ready", the file `go` is made, which lets it go on. Its last line.
inline QString OtherDesk(const QStringList &arguments, const QString &go = QString())
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), arguments);
    QString said;
    for (;;) {
        while (desk.canReadLine()) {
            said = QString::fromUtf8(desk.readLine()).trimmed();
            if (said.startsWith(QLatin1String("ready")) && !go.isEmpty())
                QFile(go).open(QIODevice::WriteOnly);
        }
        if (!desk.waitForReadyRead(120000))
            break;
    }
    desk.waitForFinished(120000);
    if (desk.canReadLine())
        said = QString::fromUtf8(desk.readAll()).trimmed().section(u'\n', -1);
    return said;
}

} // namespace one_sale
