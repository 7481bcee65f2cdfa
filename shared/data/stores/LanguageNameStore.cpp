/*
 * Reads and writes the four language display names in the settings table, which has no key.
 * Readers and the writer both single out its first row by rowid. A write is checked and applied on
 * that row through WriteRowEdit, and only the names it actually wrote are then copied to every row
 * with one keyless UPDATE.
 */
#include "shared/data/stores/LanguageNameStore.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/RowFields.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QVariant>

namespace LanguageNameStore {
namespace {

QString settingsTable() { return store_sql::table(Schema::kInstallningar); }

const QStringList kNameColumns{"lang_2_def", "lang_3_def", "lang_4_def", "lang_5_def"};

// The first row, the one every reader takes.
QString readStatement()
{
    // The same first row that firstRowStatement picks, so the names read are the ones a later
    // write is checked against.
    return "SELECT " + kNameColumns.join(QStringLiteral(", ")) + " FROM " + settingsTable() + " ORDER BY rowid LIMIT 1";
}
QString firstRowStatement() { return "SELECT rowid FROM " + settingsTable() + " ORDER BY rowid LIMIT 1"; }
// No WHERE: every row is set; each column gets one bound value, in the order of `columns`.
QString everyRowStatement(const QStringList &columns)
{
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QStringLiteral(" = ?");
    return "UPDATE " + settingsTable() + " SET " + assignments.join(QStringLiteral(", "));
}

} // namespace

DbResult<LanguageNames> ReadNames(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(readStatement()))
        return query.lastError();
    LanguageNames names;
    // No row leaves all four names empty; a failed read returns its error instead.
    if (query.next()) {
        for (int i = 0; i < 4; ++i)
            names[size_t(i)] = query.value(i).toString();
    } else if (query.lastError().isValid()) {
        return query.lastError();
    }
    return names;
}

DbResult<NamesSave> WriteNames(const QSqlDatabase &db, const LanguageNames &loaded, const LanguageNames &shown,
                               const LanguageNames &written)
{
    // The table has no key: the first row is the one the window read, and
    // every row gets what is written there.
    Statement first(db);
    if (!first.run(firstRowStatement()))
        return first.lastError();
    if (!first.next()) {
        if (first.lastError().isValid())
            return first.lastError();
        return NamesSave{RowEditOutcome::Gone, {}};
    }
    // The row is addressed by its rowid; finish releases the read before the write runs on the
    // same connection.
    RowEdit edit{settingsTable(), {{QString::fromLatin1(kRowIdentity), first.value(0)}}, {}, {}};
    first.finish();
    // Only names for which ShownTextEdit gives an edit take part; an unchanged name is neither
    // checked nor written.
    for (size_t i = 0; i < written.size(); ++i)
        if (std::optional<ColumnEdit> name = ShownTextEdit(kNameColumns[qsizetype(i)], loaded[i], shown[i], written[i]))
            edit.edits << *name;
    const DbResult<RowEditResult> result = WriteRowEdit(db, edit);
    if (!result)
        return result.error();
    NamesSave saved{result->outcome, {}};
    for (const StaleColumn &stale : result->stale)
        saved.stale << StaleName{int(kNameColumns.indexOf(stale.column)), store_sql::textOf(stale.stored)};
    // Nothing is copied when the first row was not written or none of its names changed, which
    // also keeps everyRowStatement from getting an empty column list.
    if (saved.outcome != RowEditOutcome::Written || result->written.isEmpty())
        return saved;

    // The other rows get what was written to the first, and only that: a
    // name left out there (another workstation's stands) is not written
    // anywhere.
    QStringList columns;
    QVariantList values;
    // If only lang_2_def and lang_5_def were written, the update sets those two columns, bound in
    // the same order.
    for (const ColumnEdit &name : std::as_const(edit.edits))
        if (result->written.contains(name.column)) {
            columns << name.column;
            values << name.written;
        }
    Statement every(db);
    if (!every.run(everyRowStatement(columns), values))
        return every.lastError();
    return saved;
}

QStringList Statements()
{
    // The full four-column update stands for every narrower form the writer may run.
    return QStringList{readStatement(), firstRowStatement(), everyRowStatement(kNameColumns)} +
        RowEditStatements(settingsTable(), {QString::fromLatin1(kRowIdentity)}, kNameColumns, {});
}

} // namespace LanguageNameStore
