#include "shared/data/stores/LanguageNameStore.h"

#include "shared/core/Schema.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QVariant>

namespace LanguageNameStore {
namespace {

QString settingsTable() { return store_sql::table(Schema::kInstallningar); }

QString readStatement() { return "SELECT lang_2_def, lang_3_def, lang_4_def, lang_5_def FROM " + settingsTable(); }
QString writeStatement()
{
    return "UPDATE " + settingsTable() + " SET lang_2_def = ?, lang_3_def = ?, lang_4_def = ?, lang_5_def = ?";
}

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

DbResult<void> WriteNames(const QSqlDatabase &db, const LanguageNames &names)
{
    QVariantList values;
    for (const QString &name : names)
        values << BoundText(name);
    Statement query(db);
    if (!query.run(writeStatement(), values))
        return query.lastError();
    return {};
}

QStringList Statements() { return {readStatement(), writeStatement()}; }

} // namespace LanguageNameStore
