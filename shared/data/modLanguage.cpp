#include "shared/data/modLanguage.h"
#include "shared/data/SqlDialect.h"

#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/DictionaryStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The translation columns; a column name is never taken from the caller into
// a statement, only matched against this list.
const char *translationColumn(const QString &column)
{
    static const char *const columns[] = {"LANG_2", "LANG_3", "LANG_4", "LANG_5"};
    for (const char *name : columns)
        if (column == QLatin1String(name))
            return name;
    return nullptr;
}

QString table() { return QStringLiteral("\"%1\"").arg(QString::fromUtf8(Schema::kSprak)); }

void setError(QString *error, const QSqlQuery &query)
{
    if (error)
        *error = dbErrorText(query.lastError());
}

} // namespace

bool WordInDictionary(const QString &word, QString *error)
{
    DictionaryStore::WordLookup lookup(gblConnection());
    const DbResult<bool> known = lookup.contains(word);
    if (!known) {
        if (error)
            *error = known.errorText();
        return false;
    }
    return *known;
}

QString TranslateWord(const QString &word, const QString &column, QString *error, NullTranslation nullCell)
{
    const char *name = translationColumn(column);
    if (!name)
        return word;
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    // The row spelled exactly as the word comes first, should the dictionary
    // hold the word in more than one letter case. Comparing lengths first
    // spares the letter-case folding of most rows.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 "
                                       "WHERE length(LANG_1) = length(?) AND upper(LANG_1) = upper(?) "
                                       "ORDER BY LANG_1 = ? DESC, rowid")
                            .arg(QLatin1String(name), table());
    if (!query.prepare(EngineStatement(sql))) {
        setError(error, query);
        return word;
    }
    query.addBindValue(BoundText(word));
    query.addBindValue(BoundText(word));
    query.addBindValue(BoundText(word));
    if (!query.exec()) {
        setError(error, query);
        return word;
    }
    if (!query.next())
        return word;
    if (query.value(0).isNull())
        return nullCell == NullTranslation::KeepWord ? word : QString("");
    return query.value(0).toString();
}

QString TranslateDescription(const QString &description, const QString &column, QString *error,
                             NullTranslation nullCell)
{
    QString result;
    if (description.isEmpty())
        return result;
    const QStringList words = description.split(' ');
    result.reserve(description.size() + words.size());
    for (const QString &word : words) {
        QString failure;
        result += TranslateWord(word, column, &failure, nullCell);
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return description;
        }
        result += ' ';
    }
    return result;
}
