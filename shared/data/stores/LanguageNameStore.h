#pragma once
// The display names of the four further description languages, the columns
// LANG_2_DEF to LANG_5_DEF of `inställningar`. Readers take the first row;
// the writer sets every row.
//
// Every statement runs on the connection given, with its values bound. A
// reader or writer gives false on a failure, with the database's description
// in *error.

#include <QSqlDatabase>
#include <QString>

#include <array>

// Names of languages 2 to 5, in that order.
using LanguageNames = std::array<QString, 4>;

// The first row's names; all empty when the table has no row (true then).
bool ReadLanguageNames(const QSqlDatabase &db, LanguageNames &names, QString *error);
// Sets the four names on every row. Runs in whatever transaction the caller
// has begun.
bool WriteLanguageNames(const QSqlDatabase &db, const LanguageNames &names, QString *error);
