#pragma once
// Long lists (the objects of an auction, the customers of a quick search)
// are read as one value: each row's values joined by our SQLite extension's
// list_row (unit separator, character 31), the rows joined by the record
// separator (character 30). ODBC's cost is per value fetched, about a
// microsecond each, which for 100,000 rows was a good part of opening a
// list; one value costs one conversion of its text. Values stay bound.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <functional>

// The connection's dialect (SqlDialect::listRowsStatement) reads "SELECT
// <columns> FROM <from>" as one value; `from` goes on with WHERE and ORDER BY
// as needed (the rows keep that order). Both are in the common form.

// Runs the dialect's listRowsStatement(columns, from) with `values` bound in
// order and hands each row's texts, one per column in column order, to
// `onRow`: a null value is the empty text, a number SQLite's text form of it,
// a unit or record separator inside a value a blank. The views are valid
// during the call only. `onRow` returns false to stop. The number of rows
// handed over, or the error (columns or `from` not in the common form: a
// statement error with the dialect's refusal).
DbResult<qint64> ReadListRows(const QSqlDatabase &db, const QStringList &columns, const QString &from,
                              const QVariantList &values,
                              const std::function<bool(const QList<QStringView> &texts)> &onRow);

// "SELECT <columns> FROM <from>": the rows a list reads, as a statement of
// the common form. A store names it among its statements (Statements()), so
// that the rows' names are checked against the schema on both engines; the
// dialect only joins what it gives.
QString ListRowsSelect(const QStringList &columns, const QString &from);
