/*
 * Reads and writes customer categories and the customers' category column, each as one bound
 * statement whose table names come from Schema. Names are matched by applying upper() to both
 * sides. UpdateCategory hands its work to WriteRowEdit, keyed on the name, and maps the outcome.
 * DeleteUnusedCategory is the only function here that opens its own transaction.
 */
#include "shared/data/stores/CustomerCategoryStore.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>

namespace CustomerCategoryStore {
namespace {

using store_sql::table;

QString categories() { return table(Schema::kKategori); }
QString customers() { return table(Schema::kKund); }

// DISTINCT merges only rows equal in both name and description; two rows with one name and
// different descriptions both come back.
QString readStatement() { return "SELECT DISTINCT typ, beskrivning FROM " + categories(); }
// upper() on both sides makes "vip" match a stored "VIP".
QString namedStatement() { return "SELECT count(*) FROM " + categories() + " WHERE upper(typ) = upper(?)"; }
QString customersStatement() { return "SELECT count(*) FROM " + customers() + " WHERE upper(kundtyp) = upper(?)"; }
QString insertStatement() { return "INSERT INTO " + categories() + " (typ, beskrivning) VALUES (?, ?)"; }
// The new name is bound first for SET and the old name second for WHERE, matching the argument
// order in MoveCustomers.
QString moveStatement() { return "UPDATE " + customers() + " SET kundtyp = ? WHERE upper(kundtyp) = upper(?)"; }
QString deleteStatement()
{
    // The customer test runs in the same statement as the delete, so a customer given the category
    // after the caller counted still stops it; the name is bound twice.
    return "DELETE FROM " + categories() + " WHERE upper(typ) = upper(?) AND NOT EXISTS (SELECT 1 FROM " +
           customers() + " WHERE upper(kundtyp) = upper(?))";
}

} // namespace

DbResult<QList<CustomerCategory>> ReadCategories(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(readStatement()))
        return query.lastError();
    QList<CustomerCategory> rows;
    while (query.next())
        rows << CustomerCategory{query.value(0).toString(), query.value(1).toString()};
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

DbResult<qint64> CountCategoriesNamed(const QSqlDatabase &db, const QString &name)
{
    return store_sql::readCount(db, namedStatement(), {name});
}

DbResult<qint64> CountCustomersInCategory(const QSqlDatabase &db, const QString &name)
{
    return store_sql::readCount(db, customersStatement(), {name});
}

DbResult<void> InsertCategory(const QSqlDatabase &db, const CustomerCategory &category)
{
    Statement query(db);
    if (!query.run(insertStatement(), {category.name, category.description}))
        return query.lastError();
    return {};
}

DbResult<CategorySave> UpdateCategory(const QSqlDatabase &db, const CustomerCategory &loaded,
                                      const CustomerCategory &written)
{
    // The row is found by its loaded name exactly, with no upper(), unlike the other statements
    // here.
    RowEdit edit{categories(), {{QStringLiteral("typ"), loaded.name}},
                 ChangedEdits({{QStringLiteral("typ"), loaded.name, written.name},
                               {QStringLiteral("beskrivning"), loaded.description, written.description}}),
                 {}};
    const DbResult<RowEditResult> result = WriteRowEdit(db, edit);
    if (!result)
        return result.error();
    switch (result->outcome) {
    case RowEditOutcome::Written:
        return CategorySave{};
    case RowEditOutcome::Several:
        return CategorySave{CategorySaved::Several, {}};
    case RowEditOutcome::Gone:
        return CategorySave{CategorySaved::Gone, {}};
    case RowEditOutcome::Stale:
        break;
    }
    // The name is the key: only the description can have moved on.
    return CategorySave{CategorySaved::Stale, store_sql::textOf(result->stale.constFirst().stored)};
}

DbResult<void> MoveCustomers(const QSqlDatabase &db, const QString &oldName, const QString &newName)
{
    Statement query(db);
    if (!query.run(moveStatement(), {newName, oldName}))
        return query.lastError();
    return {};
}

DbResult<void> DeleteUnusedCategory(const QSqlDatabase &db, const QString &name)
{
    // Removing no row, because a customer still uses the name or no category has it, is not an
    // error: the transaction still commits and the call succeeds.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    Statement query(db);
    if (!query.run(deleteStatement(), {name, name}))
        return query.lastError();
    if (!transaction.commit())
        return transaction.lastError();
    return {};
}

QStringList Statements()
{
    // The row-edit statements are listed with `typ` as the key and both columns as editable, which
    // matches the edits UpdateCategory can build.
    return QStringList{readStatement(), namedStatement(), customersStatement(), insertStatement(), moveStatement(),
                       deleteStatement()} +
        RowEditStatements(categories(), {QStringLiteral("typ")}, {QStringLiteral("typ"), QStringLiteral("beskrivning")},
                          {});
}

} // namespace CustomerCategoryStore
