#include "shared/data/stores/ReceiptStore.h"

#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStoreSql.h"

#include <QSqlError>
#include <QSqlQuery>

using payment_sql::run;
using payment_sql::table;

bool InsertReceiptLine(const ReceiptLine &line, const QDateTime &now, QString *error)
{
    QSqlQuery query(gblConnection());
    return run(query,
               "INSERT INTO " + table(Schema::kKvitto) +
                   " (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, txt) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {line.kvittonr, now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss")),
                line.auktionsnamn, line.kundnrKöp, line.kundnrSälj, line.txt},
               error);
}

bool SetInvoiceDate(qint64 customer, const QString &auction, const QDateTime &now, QString *error)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QSqlQuery query(gblConnection());
    if (!run(query,
             "UPDATE " + table(Schema::kKostnader) + " SET FAKTURA_DATUM = ? WHERE AUKTIONSNAMN = ? AND KUNDNR = ?",
             {stamp, auction, customer}, error))
        return false;
    if (query.numRowsAffected() > 0)
        return true;
    return run(query,
               "INSERT INTO " + table(Schema::kKostnader) + " (KUNDNR, AUKTIONSNAMN, FAKTURA_DATUM) VALUES (?, ?, ?)",
               {customer, auction, stamp}, error);
}
