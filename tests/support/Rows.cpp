/*
 * Writes and reads rows of the test's database through gblConnection(). Every insert goes through
 * insertRow, which builds a parameterized INSERT from column names and binds the values by
 * position. Objects start from PlainObject's values, and the InsertObject that takes changes swaps
 * single values by column index, so ObjectStore::ColumnNames and ColumnValues must list the
 * columns in the same order. The readers give marker strings or empty results rather than failing
 * the test.
 */
#include "tests/support/Rows.h"

#include "shared/core/Schema.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/StatementRecord.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace {

void insertRow(const QString &table, const QStringList &names, const QVariantList &values)
{
    // One placeholder per name, e.g. three names give "(a, b, c) VALUES (?, ?, ?)"; names and
    // values must match in length and order.
    ExecOrFail(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, names.join(QStringLiteral(", ")), QStringList(names.size(), QStringLiteral("?")).join(", ")),
               values);
}

} // namespace

ObjectRow PlainObject(double number, const QString &auction)
{
    ObjectRow row;
    row.number = number;
    row.auction = auction;
    row.description = QStringLiteral("Vas");
    row.seller = QStringLiteral("100");
    row.buyer = QStringLiteral("");
    row.price = QStringLiteral("0");
    row.paid = QStringLiteral("Nej");
    row.buyBack = QStringLiteral("0");
    row.type = QStringLiteral("V");
    row.droitDeSuite = QStringLiteral("0");
    row.estimate = QStringLiteral("");
    row.reserve = QStringLiteral("");
    row.topBid = QStringLiteral("");
    row.date = QStringLiteral("2024-05-01 10:00:00");
    row.till = QStringLiteral("");
    row.condition = QStringLiteral("");
    row.startPrice = QStringLiteral("");
    row.category = QStringLiteral("Glas");
    return row;
}

void InsertObject(const ObjectRow &row)
{
    insertRow(QString::fromUtf8(Schema::kObjekt), ObjectStore::ColumnNames(), ObjectStore::ColumnValues(row));
}

void InsertObject(double number, const QVariantMap &changes, const QString &auction)
{
    const QStringList names = ObjectStore::ColumnNames();
    QVariantList values = ObjectStore::ColumnValues(PlainObject(number, auction));
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const qsizetype column = names.indexOf(it.key());
        // QVERIFY2 returns from this function on failure, so no row is inserted when a column name
        // is unknown.
        QVERIFY2(column >= 0, qPrintable(QStringLiteral("objekt has no column ") + it.key()));
        values[column] = it.value();
    }
    insertRow(QString::fromUtf8(Schema::kObjekt), names, values);
}

QVariantMap ObjectColumns(double number, const QString &auction)
{
    // Columns by position: the driver does not hand back non-ASCII names as
    // they are spelled.
    const QStringList names = ObjectStore::ColumnNames();
    const UnrecordedStatements testsOwn;
    Statement query(gblConnection());
    QVariantMap row;
    if (!query.run(QStringLiteral("SELECT %1 FROM %2 WHERE auktionsnamn = ? AND objektnr = ?")
                       .arg(names.join(QStringLiteral(", ")), QString::fromUtf8(Schema::kObjekt)),
                   {auction, number}) ||
        !query.next())
        return row;
    // Keys come from ColumnNames rather than the result's record, so the non-ASCII names match the
    // ones callers pass.
    for (int i = 0; i < names.size(); ++i)
        row[names[i]] = query.value(i);
    return row;
}

void InsertCustomer(qint64 number, const QVariantMap &changes)
{
    // QVariantMap keeps its keys sorted, so keys() and values() come out in the same order and
    // stay paired for the insert; a change to kundnr, förnamn or efternamn replaces that default
    // instead of adding a column.
    QVariantMap columns{{QStringLiteral("kundnr"), number},
                        {QStringLiteral("förnamn"), QStringLiteral("Anna")},
                        {QStringLiteral("efternamn"), QStringLiteral("Berg")}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        columns[it.key()] = it.value();
    insertRow(QString::fromUtf8(Schema::kKund), columns.keys(), columns.values());
}

void InsertBid(const QString &customer, double object, const QString &amount, const QString &auction,
               const QVariant &linkedObject)
{
    // linkedObject defaults to kNullNumber, a null typed as double, so the column is bound as a
    // null number rather than as an untyped null.
    insertRow(QString::fromUtf8(Schema::kAnbud),
              {QStringLiteral("kundnr"), QStringLiteral("objektnummer"), QStringLiteral("pris"),
               QStringLiteral("auktionsnamn"), QStringLiteral("REF_OBJEKTNUMMER")},
              {customer, object, amount, auction, linkedObject});
}

void InsertPhoneBid(qint64 customer, double object, const QString &note, const QString &auction)
{
    insertRow(QString::fromUtf8(Schema::kTelefonBud),
              {QStringLiteral("KUNDNR"), QStringLiteral("OBJEKTNUMMER"), QStringLiteral("NOTERING"),
               QStringLiteral("AUKTIONSNAMN")},
              {customer, object, note, auction});
}

QString StoredText(const QString &sql, const QVariantList &values)
{
    Statement query(gblConnection());
    if (!query.run(sql, values))
        return QStringLiteral("<failed: ") + query.lastError().text() + u'>';
    if (!query.next())
        return QStringLiteral("<none>");
    return query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString();
}

QStringList TableRows(const QString &table)
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    // A failed query gives a single marker row naming the table, so a comparison with the expected
    // rows fails visibly.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        return {QStringLiteral("failed: ") + table};
    while (query.next()) {
        QStringList values;
        // Each value goes through toString(), so a null and an empty text both show as an empty
        // field between the bars.
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(u'|');
    }
    return rows;
}

void EmptyTables(std::initializer_list<const char *> tables)
{
    for (const char *table : tables)
        ExecOrFail(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
}

void EmptyAuctionTables() { EmptyTables({Schema::kObjekt, Schema::kAnbud, Schema::kTelefonBud, Schema::kKund}); }
