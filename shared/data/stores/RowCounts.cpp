/*
 * Counts the rows of a schema table with count(*). Statements() builds one such count for every
 * table that Schema::Tables() lists.
 */
#include "shared/data/stores/RowCounts.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/StoreSql.h"

namespace RowCounts {
namespace {

QString countStatement(const char *table) { return "SELECT count(*) FROM " + store_sql::table(table); }

} // namespace

DbResult<qint64> CountRows(const QSqlDatabase &db, const char *table)
{
    // The count binds no values.
    return store_sql::readCount(db, countStatement(table), {});
}

QStringList Statements()
{
    QStringList statements;
    for (const Schema::Table &table : Schema::Tables())
        statements << countStatement(table.name);
    return statements;
}

} // namespace RowCounts
