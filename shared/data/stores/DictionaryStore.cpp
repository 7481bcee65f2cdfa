#include "shared/data/stores/DictionaryStore.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ListRows.h"
#include "shared/data/stores/RowFields.h"
#include "shared/data/stores/StoreSql.h"

#include <QSqlError>
#include <QVariant>

namespace DictionaryStore {
namespace {

// The one place where the columns are spelled, in the order of DictionaryRow,
// as the schema and the messages name them.
const char *const kColumns[5] = {"LANG_1", "LANG_2", "LANG_3", "LANG_4", "LANG_5"};

QString table() { return store_sql::table(Schema::kSprak); }
// A column as a statement names it: in lower case, since a word in capitals
// is a keyword there.
QString column(int i) { return QString::fromLatin1(kColumns[i]).toLower(); }

QString allColumns()
{
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << column(i);
    return names.join(QStringLiteral(", "));
}

QString readStatement() { return "SELECT " + allColumns() + " FROM " + table() + " ORDER BY lang_1, rowid"; }
QString wordsStatement() { return "SELECT lang_1 FROM " + table() + " ORDER BY lang_1, rowid"; }
QString wordStatement() { return "SELECT " + allColumns() + " FROM " + table() + " WHERE lang_1 = ? ORDER BY rowid"; }
QString countStatement() { return "SELECT count(*) FROM " + table() + " WHERE lang_1 = ?"; }
QString updateStatement()
{
    return "UPDATE " + table() + " SET lang_2 = ?, lang_3 = ?, lang_4 = ?, lang_5 = ? WHERE lang_1 = ?";
}
QString insertStatement() { return "INSERT INTO " + table() + " (" + allColumns() + ") VALUES (?, ?, ?, ?, ?)"; }
QString deleteStatement() { return "DELETE FROM " + table() + " WHERE lang_1 = ?"; }
// Matches whole word against whole cell without regard to letter case, as
// the description translation does; comparing lengths first spares the
// folding of most rows.
QString lookupStatement()
{
    return "SELECT count(*) FROM " + table() + " WHERE length(lang_1) = length(?) AND upper(lang_1) = upper(?)";
}

// The translations of one language as the description translation reads
// them: the word, its translation and whether that cell is null, in the
// table's own order (the order the word-by-word statement settles ties in).
// The null test as a number: a truth value reads "1" on SQLite but "t" or
// "true" on the server.
QStringList translationColumns(int language)
{
    const QString translation = column(language);
    return {column(0), translation, QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END").arg(translation)};
}
QString translationsFrom() { return table() + QStringLiteral(" WHERE lang_1 IS NOT NULL ORDER BY rowid"); }

DictionaryRow rowOf(const QSqlQuery &query)
{
    DictionaryRow row;
    for (int i = 0; i < 5; ++i)
        row.texts[i] = query.value(i).isNull() ? QStringLiteral("") : query.value(i).toString();
    return row;
}

// The refusal of a text the columns cannot hold; nullopt when all fit.
std::optional<QSqlError> tooLong(const DictionaryRow &row)
{
    for (int i = 0; i < 5; ++i)
        if (row.texts[i].size() > kWordLength)
            return QSqlError(QString(), tooLongText(QString::fromLatin1(kColumns[i]), kWordLength),
                             QSqlError::StatementError);
    return std::nullopt;
}

DbResult<void> insert(const QSqlDatabase &db, const DictionaryRow &row)
{
    if (auto refusal = tooLong(row))
        return *refusal;
    return InsertWord(db, row);
}

} // namespace

QString CleanWord(const QString &text)
{
    QString word = text;
    const qsizetype blank = word.indexOf(u' ');
    if (blank > 0)
        word = word.left(blank).trimmed();
    return word.remove(u'\'');
}

QString CleanTranslation(const QString &text)
{
    QString translation = text;
    return translation.remove(u'\'');
}

DictionaryRow CleanRow(const DictionaryRow &row)
{
    DictionaryRow clean;
    clean.texts[0] = CleanWord(row.texts[0]);
    for (int i = 1; i < 5; ++i)
        clean.texts[i] = CleanTranslation(row.texts[i]);
    return clean;
}

DbResult<QStringList> ReadWords(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(wordsStatement()))
        return query.lastError();
    QStringList words;
    while (query.next())
        words << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    return words;
}

DbResult<QList<DictionaryRow>> ReadRows(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(readStatement()))
        return query.lastError();
    QList<DictionaryRow> rows;
    while (query.next())
        rows << rowOf(query.query());
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

DbResult<std::optional<DictionaryRow>> ReadWord(const QSqlDatabase &db, const QString &word)
{
    Statement query(db);
    if (!query.run(wordStatement(), {BoundText(word)}))
        return query.lastError();
    if (query.next())
        return std::optional<DictionaryRow>(rowOf(query.query()));
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<DictionaryRow>();
}

DbResult<void> InsertWord(const QSqlDatabase &db, const DictionaryRow &row)
{
    QVariantList values;
    for (const QString &text : row.texts)
        values << BoundText(text);
    Statement query(db);
    if (!query.run(insertStatement(), values))
        return query.lastError();
    return {};
}

DbResult<WordSave> SaveWord(const QSqlDatabase &db, const DictionaryRow &row, const std::optional<DictionaryRow> &shown)
{
    if (auto refusal = tooLong(row))
        return *refusal;
    // The write lock first: another workstation cannot store the word
    // between the test and the insert, nor make the insert fail because it
    // wrote after the test read.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();

    WordSave saved;
    if (shown && shown->texts[0] == row.texts[0]) {
        RowEdit edit{table(), {{column(0), BoundText(row.texts[0])}}, {}, {}};
        for (int i = 1; i < 5; ++i)
            if (std::optional<ColumnEdit> translation =
                    ShownTextEdit(column(i), shown->texts[size_t(i)], shown->texts[size_t(i)], row.texts[size_t(i)]))
                edit.edits << *translation;
        const DbResult<RowEditResult> written = WriteRowEdit(db, edit);
        if (!written)
            return written.error();
        for (const StaleColumn &stale : written->stale)
            for (int i = 1; i < 5; ++i)
                if (stale.column == column(i))
                    saved.stale << StaleTranslation{i, store_sql::textOf(stale.stored)};
        // Anything but Written is rolled back by the guard.
        if (written->outcome == RowEditOutcome::Gone)
            return WordSave{Saved::Gone, {}};
        if (written->outcome == RowEditOutcome::Several)
            return WordSave{Saved::Several, {}};
        if (written->outcome == RowEditOutcome::Stale)
            return WordSave{Saved::Stale, saved.stale};
    } else {
        Statement count(db);
        if (!count.run(countStatement(), {BoundText(row.texts[0])}) || !count.next())
            return count.lastError();
        const bool exists = count.value(0).toLongLong() != 0;
        count.finish();
        if (exists) {
            Statement update(db);
            if (!update.run(updateStatement(),
                            {BoundText(row.texts[1]), BoundText(row.texts[2]), BoundText(row.texts[3]),
                             BoundText(row.texts[4]), BoundText(row.texts[0])}))
                return update.lastError();
        } else if (DbResult<void> inserted = insert(db, row); !inserted) {
            return inserted.error();
        } else {
            saved.outcome = Saved::Inserted;
        }
    }
    if (!transaction.commit())
        return transaction.lastError();
    return saved;
}

DbResult<qint64> DeleteWord(const QSqlDatabase &db, const QString &word)
{
    Statement query(db);
    if (!query.run(deleteStatement(), {BoundText(word)}))
        return query.lastError();
    return qint64(query.numRowsAffected());
}

DbResult<qint64> ImportRows(const QSqlDatabase &db, const QList<DictionaryRow> &rows,
                            const std::function<void(qint64)> &onInserted)
{
    // Each word is tested, then inserted: under the write lock, as SaveWord.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    WordLookup lookup(db);
    qint64 inserted = 0;
    for (const DictionaryRow &raw : rows) {
        const DictionaryRow row = CleanRow(raw);
        DbResult<bool> known = lookup.contains(row.texts[0]);
        if (!known)
            return known.error();
        if (*known)
            continue;
        if (DbResult<void> stored = insert(db, row); !stored)
            return stored.error();
        ++inserted;
        if (onInserted)
            onInserted(inserted);
    }
    if (!transaction.commit())
        return transaction.lastError();
    return inserted;
}

WordLookup::WordLookup(const QSqlDatabase &db) : query_(db) { query_.prepare(lookupStatement()); }

DbResult<bool> WordLookup::contains(const QString &word)
{
    // A statement that could not be prepared does not run, and keeps the
    // reason why.
    if (!query_.run({BoundText(word), BoundText(word)}) || !query_.next())
        return query_.lastError();
    const bool found = query_.value(0).toLongLong() > 0;
    query_.finish();
    return found;
}

DbResult<qint64> ReadTranslations(const QSqlDatabase &db, int language,
                                  const std::function<void(QStringView, QStringView, bool)> &onRow)
{
    Q_ASSERT(language >= 1 && language <= 4);
    return ReadListRows(db, translationColumns(language), translationsFrom(), {},
                        [&onRow](const QList<QStringView> &texts) {
                            onRow(texts[0], texts[1], texts[2] == QLatin1String("1"));
                            return true;
                        });
}

QStringList Statements()
{
    QStringList statements{readStatement(),   wordsStatement(),  wordStatement(),  countStatement(),
                           updateStatement(), insertStatement(), deleteStatement(), lookupStatement()};
    for (int language = 1; language <= 4; ++language)
        statements << ListRowsSelect(translationColumns(language), translationsFrom());
    // The unguarded form of the word's edit is the update of a word typed anew.
    statements << RowEditStatements(table(), {column(0)}, {column(1), column(2), column(3), column(4)}, {});
    statements.removeDuplicates();
    return statements;
}

} // namespace DictionaryStore
