#pragma once
// The display names of the four further description languages, the columns
// LANG_2_DEF to LANG_5_DEF of `inställningar`. Readers take the first row;
// the writer sets every row.
//
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

// Names of languages 2 to 5, in that order.
using LanguageNames = std::array<QString, 4>;

namespace LanguageNameStore {

// The first row's names; all empty when the table has no row.
DbResult<LanguageNames> ReadNames(const QSqlDatabase &db);
// Sets the four names on every row. Runs in whatever transaction the caller
// has begun.
DbResult<void> WriteNames(const QSqlDatabase &db, const LanguageNames &names);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace LanguageNameStore
