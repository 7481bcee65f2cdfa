#pragma once
// Long lists (the objects of an auction, the customers of a quick search)
// are read as one value: each row's values joined by our SQLite extension's
// list_row (each followed by the unit separator, character 31), the rows
// joined by two record separators (character 30). ODBC's cost is per value
// fetched, about a microsecond each, which for 100,000 rows was a good part
// of opening a list; one value costs one conversion of its text. Values stay
// bound.
//
// Every character of a text comes through: the ODBC driver ends a text at
// its first NUL, so a NUL, and the separators themselves, travel inside a
// value as a record separator and a letter, and the reader puts them back.
// The statement also counts its rows: a list that does not arrive whole (a
// row short of its values, fewer rows than counted) is a failure, never a
// shorter list.

#include "platform/data/OdbcText.h"
#include "shared/data/DbResult.h"

#include <QByteArrayView>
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
// any other text as stored (a NUL or a separator included; bytes that are
// not UTF-8, which only another program can have stored in an SQLite file,
// as U+FFFD). The views are valid during the call only. `onRow` returns false
// to stop. The number of rows handed over, or the error (columns or `from`
// not in the common form: a statement error with the dialect's refusal; a
// list that did not arrive whole, after the rows handed whole so far).
DbResult<qint64> ReadListRows(const QSqlDatabase &db, const QStringList &columns, const QString &from,
                              const QVariantList &values,
                              const std::function<bool(const QList<QStringView> &texts)> &onRow);

// The reader's own half, on a list value as it came from the driver in
// `form` (a null view for a null value) and the number of rows the statement
// counted: each row of `columns` values handed to `onRow` as above; the
// failure when the value is not `rows` whole rows.
DbResult<qint64> SplitListRows(QByteArrayView list, OdbcTextForm form, qint64 rows, qsizetype columns,
                               const std::function<bool(const QList<QStringView> &texts)> &onRow);

// "SELECT <columns> FROM <from>": the rows a list reads, as a statement of
// the common form. A store names it among its statements (Statements()), so
// that the rows' names are checked against the schema on both engines; the
// dialect only joins what it gives.
QString ListRowsSelect(const QStringList &columns, const QString &from);
