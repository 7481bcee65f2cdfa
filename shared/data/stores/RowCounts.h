#pragma once
// How many rows a table of the shared database holds, as the system
// information panel, the customer register and the shared row counts show
// it. A failure comes back as the database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QSqlDatabase>
#include <QStringList>

namespace RowCounts {

// The rows of `table`, one of the table names of shared/core/Schema.h.
DbResult<qint64> CountRows(const QSqlDatabase &db, const char *table);

// The count of every table of the schema, each once.
QStringList Statements();

} // namespace RowCounts
