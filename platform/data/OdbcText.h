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

// The form the driver hands the text over in: its narrow characters, taken
// as UTF-8 (the SQLite driver copies the bytes it keeps), or its wide ones,
// UTF-16 (a driver that converts narrow texts into the process's locale's
// character set hands these over whole whatever the locale).
enum class OdbcTextForm { Utf8, Wide };

// The text of `column` in the row `query` stands on (after next()), read
// with SQLGetData on the query's own statement in `form`, as the code units
// came: UTF-8 bytes, or UTF-16 units of two bytes each in the machine's
// order. The caller decodes what it needs of it, when it needs it: a long
// list never has to exist whole a second time. A null value gives a null
// array, any other an array that is not null. Not for a column Qt has
// already read (value()). std::nullopt, with the driver's error in *error,
// on a failure.
std::optional<QByteArray> ReadWholeTextUnits(const QSqlQuery &query, int column, QSqlError *error,
                                             OdbcTextForm form);
