#pragma once
// The display names of the four further description languages, the columns
// LANG_2_DEF to LANG_5_DEF of `inställningar`. Readers take the first row (in
// the order the rows came); the writer sets every row.
//
// Every value is bound. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/stores/RowEdit.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

// Names of languages 2 to 5, in that order.
using LanguageNames = std::array<QString, 4>;

namespace LanguageNameStore {

// The first row's names; all empty when the table has no row.
DbResult<LanguageNames> ReadNames(const QSqlDatabase &db);
// A name another workstation changed since the window loaded it: its place
// (0 for language 2) and the name stored now.
struct StaleName {
    int index;
    QString stored;
};
struct NamesSave {
    RowEditOutcome outcome = RowEditOutcome::Written; // Gone: the table has no row, or lost its first meanwhile
    QList<StaleName> stale;                           // for Stale
};
// Sets on every row the names the window changed since it loaded `loaded`
// (from the first row) and showed `shown` (RowFields.h): nothing when another
// workstation changed one of them in the first row meanwhile. The other rows
// get exactly what the first row got: a name the first row kept (one the
// window only tidied, where another workstation's stands) is written
// nowhere. Runs in whatever write transaction the caller has begun.
DbResult<NamesSave> WriteNames(const QSqlDatabase &db, const LanguageNames &loaded, const LanguageNames &shown,
                               const LanguageNames &written);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace LanguageNameStore
