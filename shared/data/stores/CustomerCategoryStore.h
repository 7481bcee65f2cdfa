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
// Gives the category whose name is exactly `oldName` the name and description
// of `category`; gives the number of rows changed (0: there is none).
DbResult<qint64> UpdateCategory(const QSqlDatabase &db, const QString &oldName, const CustomerCategory &category);
// Moves every customer of the category `oldName` to `newName`.
DbResult<void> MoveCustomers(const QSqlDatabase &db, const QString &oldName, const QString &newName);
// Removes the category `name` unless a customer belongs to it, in a
// transaction of its own, so that a customer given the category since the
// caller counted keeps it.
DbResult<void> DeleteUnusedCategory(const QSqlDatabase &db, const QString &name);

// Every statement this store runs, each once.
QStringList Statements();

} // namespace CustomerCategoryStore
