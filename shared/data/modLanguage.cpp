#include "shared/data/modLanguage.h"

#include "shared/core/Schema.h"
#include "shared/data/CommonSql.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/DictionaryStore.h"

#include <QSqlError>
#include <QStringList>

namespace {

// The translation columns; a column name is never taken from the caller into
// a statement, only matched against this list.
const char *const kTranslationColumns[] = {"LANG_2", "LANG_3", "LANG_4", "LANG_5"};

// The language's place among the translation columns (1 for LANG_2), 0 for
// none.
int translationIndex(const QString &column)
{
    for (int i = 0; i < 4; ++i)
        if (column == QLatin1String(kTranslationColumns[i]))
            return i + 1;
    return 0;
}

const char *translationColumn(const QString &column)
{
    const int index = translationIndex(column);
    return index == 0 ? nullptr : kTranslationColumns[index - 1];
}

QString table() { return CommonName(Schema::kSprak); }

// SQLite's length() of a text: its code points.
qsizetype codePoints(const QString &text)
{
    qsizetype count = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --count;
    return count;
}

// Every piece of `description` between blanks (empty pieces too) through
// `translate`, each followed by one blank; false stops with the description
// given back unchanged.
template <typename Translate>
QString translateWords(const QString &description, Translate translate)
{
    QString result;
    if (description.isEmpty())
        return result;
    const QStringList words = description.split(' ');
    result.reserve(description.size() + words.size());
    for (const QString &word : words) {
        if (!translate(word, result))
            return description;
        result += ' ';
    }
    return result;
}

void setError(QString *error, const Statement &query)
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
    Statement query(gblConnection());
    // The row spelled exactly as the word comes first, should the dictionary
    // hold the word in more than one letter case. Comparing lengths first
    // spares the letter-case folding of most rows.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 "
                                       "WHERE length(lang_1) = length(?) AND upper(lang_1) = upper(?) "
                                       "ORDER BY lang_1 = ? DESC, rowid")
                            .arg(CommonName(name), table());
    if (!query.run(sql, {BoundText(word), BoundText(word), BoundText(word)})) {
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
    return translateWords(description, [&](const QString &word, QString &result) {
        QString failure;
        result += TranslateWord(word, column, &failure, nullCell);
        if (failure.isEmpty())
            return true;
        if (error)
            *error = failure;
        return false;
    });
}

DescriptionDictionary::DescriptionDictionary(const QString &column, NullTranslation nullCell, QString *error)
    : nullCell_(nullCell)
{
    const int language = translationIndex(column);
    if (language == 0)
        return;
    const DbResult<qint64> read = DictionaryStore::ReadTranslations(
        gblConnection(), language, [this](QStringView word, QStringView translation, bool isNull) {
            const QString spelled = word.toString();
            entries_[spelled.toUpper()].append({spelled, translation.toString(), isNull});
        });
    if (!read) {
        entries_.clear();
        if (error)
            *error = read.errorText();
    }
}

QString DescriptionDictionary::translateWord(const QString &word) const
{
    const auto found = entries_.constFind(word.toUpper());
    if (found == entries_.cend())
        return word;
    // The statement's order: the exact spelling, else the first row of the
    // same length (a capital may be longer than its small letter: "ß" gives
    // "SS").
    const Entry *match = nullptr;
    const qsizetype length = codePoints(word);
    for (const Entry &entry : *found) {
        if (entry.word == word) {
            match = &entry;
            break;
        }
        if (!match && codePoints(entry.word) == length)
            match = &entry;
    }
    if (!match)
        return word;
    if (match->isNull)
        return nullCell_ == NullTranslation::KeepWord ? word : QStringLiteral("");
    return match->translation;
}

QString DescriptionDictionary::translateDescription(const QString &description) const
{
    return translateWords(description, [this](const QString &word, QString &result) {
        result += translateWord(word);
        return true;
    });
}
