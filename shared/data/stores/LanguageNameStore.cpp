#include "shared/data/stores/LanguageNameStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString settingsTable() { return '"' + QString::fromUtf8(Schema::kInstallningar) + '"'; }

bool fail(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

bool ReadLanguageNames(const QSqlDatabase &db, LanguageNames &names, QString *error)
{
    names = {};
    QSqlQuery query(db);
    if (!ExecBound(query,
                   "SELECT LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF FROM " + settingsTable(),
                   {}))
        return fail(query, error);
    if (query.next())
        for (int i = 0; i < 4; ++i)
            names[i] = query.value(i).toString();
    return true;
}

bool WriteLanguageNames(const QSqlDatabase &db, const LanguageNames &names, QString *error)
{
    QVariantList values;
    for (const QString &name : names)
        values << BoundText(name);
    QSqlQuery query(db);
    if (!ExecBound(query,
                   "UPDATE " + settingsTable() + " SET LANG_2_DEF = ?, LANG_3_DEF = ?, LANG_4_DEF = ?, LANG_5_DEF = ?",
                   values))
        return fail(query, error);
    return true;
}
