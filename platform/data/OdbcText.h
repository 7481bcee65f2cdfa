#pragma once
// Reading one long text value of a row straight from the ODBC statement.
//
// Qt's ODBC layer asks the driver for a text's length before reading it;
// the SQLite driver refuses that question, so Qt reads the text in pieces of
// 256 characters, and the driver converts the whole text again for every
// piece: a text of a megabyte takes seconds. Read here, the text comes in
// one piece (or a few, each at least as large as what is left).

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

// The text of `column` in the row `query` stands on (after next()), read
// with SQLGetData on the query's own statement, as UTF-8; a null value gives
// a null array, any other an array that is not null. Not for a column Qt
// has already read (value()). std::nullopt, with the driver's error in
// *error, on a failure.
std::optional<QByteArray> ReadWholeUtf8(const QSqlQuery &query, int column, QSqlError *error);
