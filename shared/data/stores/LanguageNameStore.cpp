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

QString readStatement() { return "SELECT " + kNameColumns.join(QStringLiteral(", ")) + " FROM " + settingsTable(); }

} // namespace

DbResult<LanguageNames> ReadNames(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(readStatement()))
        return query.lastError();
    LanguageNames names;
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
    // The table has no key: its rows are one row, the first of which is read.
    RowEdit edit{settingsTable(), {}, {}, {}};
    for (size_t i = 0; i < written.size(); ++i)
        if (std::optional<ColumnEdit> name = ShownTextEdit(kNameColumns[qsizetype(i)], loaded[i], shown[i], written[i]))
            edit.edits << *name;
    const DbResult<RowEditResult> result = WriteRowEdit(db, edit);
    if (!result)
        return result.error();
    NamesSave saved{result->outcome, {}};
    for (const StaleColumn &stale : result->stale)
        saved.stale << StaleName{int(kNameColumns.indexOf(stale.column)), store_sql::textOf(stale.stored)};
    // Every row holding the loaded names has them written, as before.
    if (saved.outcome == RowEditOutcome::Several)
        saved.outcome = RowEditOutcome::Written;
    return saved;
}

QStringList Statements() { return QStringList{readStatement()} + RowEditStatements(settingsTable(), {}, kNameColumns, {}); }

} // namespace LanguageNameStore
