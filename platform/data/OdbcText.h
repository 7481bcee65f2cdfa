#pragma once
// Reading one long text value of a row straight from the ODBC statement.
//
// Qt's ODBC layer asks the driver for a text's length before reading it;
// the SQLite driver refuses that question, so Qt reads the text in pieces of
// 256 characters, and the driver converts the whole text again for every
// piece: a text of a megabyte takes seconds. Read here, the text comes in
// one piece (or a few, each at least as large as what is left).

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <optional>

// The form the driver hands the text over in: its narrow characters, taken
// as UTF-8 (the SQLite driver copies the bytes it keeps), or its wide ones,
// UTF-16 (a driver that converts narrow texts into the process's locale's
// character set hands these over whole whatever the locale).
enum class OdbcTextForm { Utf8, Wide };

// The text of `column` in the row `query` stands on (after next()), read
// with SQLGetData on the query's own statement in `form`; a null value gives
// a null text. Not for a column Qt has already read (value()). std::nullopt,
// with the driver's error in *error, on a failure.
std::optional<QString> ReadWholeText(const QSqlQuery &query, int column, QSqlError *error,
                                     OdbcTextForm form = OdbcTextForm::Utf8);
