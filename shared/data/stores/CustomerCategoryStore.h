#pragma once
// The customer categories (`kategori`: a name `typ` and a description) and
// the customers' link to them (`kundtyp` of `kund`), as the category window
// and the shared category checks read and write them. Names are compared
// ignoring letter case (å, ä and ö included) except where a function says
// otherwise.
//
// Every value is bound as the caller gives it. The writers open no
// transaction unless they say so: the caller runs them, and the checks before
// them, inside its own. A failure comes back as the database's error in the
// DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/stores/RowEdit.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One row of `kategori`, as stored.
struct CustomerCategory
{
    QString name;        // typ
    QString description; // beskrivning
};

namespace CustomerCategoryStore {

// Every distinct category row, in the order the database gives them.
DbResult<QList<CustomerCategory>> ReadCategories(const QSqlDatabase &db);
// How many categories are named `name`.
DbResult<qint64> CountCategoriesNamed(const QSqlDatabase &db, const QString &name);
// How many customers belong to the category `name`.
DbResult<qint64> CountCustomersInCategory(const QSqlDatabase &db, const QString &name);

// Adds the category. Tests nothing: the caller makes sure the name is free.
DbResult<void> InsertCategory(const QSqlDatabase &db, const CustomerCategory &category);
// What UpdateCategory did.
enum class CategorySaved {
    Written, // the changed name and description are stored
    Stale,   // another workstation changed the description meanwhile: nothing written
    Gone,    // no category has the loaded name any more: nothing written
    Several, // several categories have the loaded name (an older database): nothing written
};
struct CategorySave {
    CategorySaved outcome = CategorySaved::Written;
    QString storedDescription; // for Stale: the description stored now
};
// Writes what the window changed of the category it showed as `loaded`
// (found by its name exactly): the name and the description, each only when
// it differs from what was loaded, and only while the stored description is
// still the loaded one. A name found twice (an older database) has neither
// row written (Several): one category was shown, and no save writes two.
DbResult<CategorySave> UpdateCategory(const QSqlDatabase &db, const CustomerCategory &loaded,
                                      const CustomerCategory &written);
// Moves every customer of the category `oldName` to `newName`.
DbResult<void> MoveCustomers(const QSqlDatabase &db, const QString &oldName, const QString &newName);
// Removes the category `name` unless a customer belongs to it, in a
// transaction of its own, so that a customer given the category since the
// caller counted keeps it.
DbResult<void> DeleteUnusedCategory(const QSqlDatabase &db, const QString &name);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace CustomerCategoryStore
