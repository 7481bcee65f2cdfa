#include "shared/data/stores/ReceiptStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ReceiptStore {

using store_sql::table;

namespace {

QString lineStatement()
{
    return "INSERT INTO " + table(Schema::kKvitto) +
        " (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, txt) VALUES (?, ?, ?, ?, ?, ?, ?)";
}

QString invoiceDateUpdate()
{
    return "UPDATE " + table(Schema::kKostnader) + " SET FAKTURA_DATUM = ? WHERE AUKTIONSNAMN = ? AND KUNDNR = ?";
}

QString invoiceDateInsert()
{
    return "INSERT INTO " + table(Schema::kKostnader) + " (KUNDNR, AUKTIONSNAMN, FAKTURA_DATUM) VALUES (?, ?, ?)";
}

} // namespace

DbResult<void> InsertReceiptLine(const QSqlDatabase &db, const ReceiptLine &line, const QDateTime &now)
{
    QSqlQuery query(db);
    if (!ExecBound(query, lineStatement(),
                   {line.kvittonr, now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss")),
                    line.auktionsnamn, line.kundnrKöp, line.kundnrSälj, line.txt}))
        return query.lastError();
    return {};
}

DbResult<void> SetInvoiceDate(const QSqlDatabase &db, qint64 customer, const QString &auction, const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QSqlQuery query(db);
    if (!ExecBound(query, invoiceDateUpdate(), {stamp, auction, customer}))
        return query.lastError();
    if (query.numRowsAffected() > 0)
        return {};
    if (!ExecBound(query, invoiceDateInsert(), {customer, auction, stamp}))
        return query.lastError();
    return {};
}

DbResult<void> InsertDocumentRows(const QSqlDatabase &db, const DocumentRows &rows, int copies)
{
    for (int copy = 0; copy < copies; ++copy) {
        if (rows.invoiceOf)
            if (DbResult<void> dated = SetInvoiceDate(db, *rows.invoiceOf, rows.auction, rows.now); !dated)
                return dated;
        for (const ReceiptLine &line : rows.lines)
            if (DbResult<void> written = InsertReceiptLine(db, line, rows.now); !written)
                return written;
    }
    return {};
}

QStringList Statements()
{
    return {lineStatement(), invoiceDateUpdate(), invoiceDateInsert()};
}

QStringList WriteLockStatements()
{
    return Statements();
}

} // namespace ReceiptStore
