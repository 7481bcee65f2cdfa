#pragma once
// What the payment, receipt and registration stores share when they build and
// run a statement: a quoted table name and a bound run that reports the
// database error as a window shows it.

#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace payment_sql {

// The table's name quoted, since some names hold letters outside ASCII.
inline QString table(const char *name) { return u'"' + QString::fromUtf8(name) + u'"'; }

// Runs `sql` with `values` bound; on failure `*error` (when given) gets the
// text for the user.
inline bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (ExecBound(query, sql, values))
        return true;
    if (error)
        *error = dbErrorText(query.lastError());
    return false;
}

} // namespace payment_sql
