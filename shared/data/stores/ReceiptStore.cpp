/*
 * Records what a buyer document leaves in the database: its receipt lines in the `kvitto` table,
 * and for an invoice the buyer's invoice date in `kostnader`. InsertDocumentRows drives the other
 * two once per copy: first the date, then the lines. Each statement runs through one Statement on
 * the caller's connection, and the first failure returns that Statement's last error. Statements()
 * lists every SQL text the functions can build, including both batch sizes of the line insert.
 */
#include "shared/data/stores/ReceiptStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>

#include <algorithm>

namespace ReceiptStore {

using store_sql::kRowsPerStatement;
using store_sql::repeated;
using store_sql::table;

namespace {

// `rows` lines in one statement.
QString lineStatement(qsizetype rows)
{
    // The eight columns are named in the same order as InsertReceiptLines appends each line's
    // eight values; the lot key column is named in lower case.
    return "INSERT INTO " + table(Schema::kKvitto) + " (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, "
        "txt, " + QString::fromLatin1(Schema::kLotKey).toLower() + ") VALUES " +
        repeated(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"), rows);
}

QString invoiceDateUpdate()
{
    return "UPDATE " + table(Schema::kKostnader) + " SET faktura_datum = ? WHERE auktionsnamn = ? AND kundnr = ?";
}

QString invoiceDateInsert()
{
    return "INSERT INTO " + table(Schema::kKostnader) + " (kundnr, auktionsnamn, faktura_datum) VALUES (?, ?, ?)";
}

} // namespace

DbResult<void> InsertReceiptLines(const QSqlDatabase &db, const QList<ReceiptLine> &lines, const QDateTime &now)
{
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    Statement query(db);
    // Lines go in batches of kRowsPerStatement. With N = kRowsPerStatement, 2N+1 lines take three
    // statements of N, N and 1 rows; an empty list runs none and succeeds.
    for (qsizetype first = 0; first < lines.size(); first += kRowsPerStatement) {
        const qsizetype rows = std::min(kRowsPerStatement, lines.size() - first);
        QVariantList values;
        values.reserve(rows * 8);
        // A line without objectRow binds a null of type qint64, so its lot column is stored as
        // NULL.
        for (const ReceiptLine &line : lines.mid(first, rows))
            values << line.kvittonr << date << time << line.auktionsnamn << line.kundnrKöp << line.kundnrSälj
                   << line.txt
                   << (line.objectRow ? QVariant(*line.objectRow) : QVariant(QMetaType::fromType<qint64>()));
        // A failed batch returns at once; batches already written are not undone here.
        if (!query.run(lineStatement(rows), values))
            return query.lastError();
    }
    return {};
}

DbResult<void> SetInvoiceDate(const QSqlDatabase &db, qint64 customer, const QString &auction, const QDateTime &now)
{
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Statement query(db);
    // The update runs first; if it changed no row, the buyer has no `kostnader` row for the
    // auction yet, and the insert below adds one.
    if (!query.run(invoiceDateUpdate(), {stamp, auction, customer}))
        return query.lastError();
    if (query.numRowsAffected() > 0)
        return {};
    if (!query.run(invoiceDateInsert(), {customer, auction, stamp}))
        return query.lastError();
    return {};
}

DbResult<void> InsertDocumentRows(const QSqlDatabase &db, const DocumentRows &rows, int copies)
{
    // With copies at 0 or below the loop does not run and the call succeeds. Each copy sets the
    // date again and inserts every line again, so 2 copies of 3 lines add 6 rows.
    for (int copy = 0; copy < copies; ++copy) {
        if (rows.invoiceOf)
            if (DbResult<void> dated = SetInvoiceDate(db, *rows.invoiceOf, rows.auction, rows.now); !dated)
                return dated;
        if (DbResult<void> written = InsertReceiptLines(db, rows.lines, rows.now); !written)
            return written;
    }
    return {};
}

QStringList Statements()
{
    // The single-row and full-batch forms of the line insert are each listed once.
    return {lineStatement(1), lineStatement(kRowsPerStatement), invoiceDateUpdate(), invoiceDateInsert()};
}

QStringList WriteLockStatements()
{
    // Every statement of this store runs inside the write lock.
    return Statements();
}

} // namespace ReceiptStore
