#pragma once
// The description dictionary (`språk`): one row per Swedish word (LANG_1)
// with its translations into four further languages (LANG_2 to LANG_5), as
// the dictionary editor, its sheet import and export and the undefined-word
// search read and write it. LANG_1 is the key by convention only: the writers
// here test for the word before they insert it.
//
// Every value is bound; an empty value is stored as the empty text, never as
// null. A failure comes back as the database's error in the DbResult; nothing
// here shows a message.

#include "shared/data/DbResult.h"
#include "shared/data/Statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// One word: texts[0] is the Swedish word (LANG_1), texts[1..4] its
// translations (LANG_2 to LANG_5).
struct DictionaryRow
{
    std::array<QString, 5> texts;
};

namespace DictionaryStore {

// The width of every column of the table; a longer text is refused.
constexpr int kWordLength = 255;

// A Swedish word as the dictionary keeps it: when a blank stands after the
// first character only the text before it remains, trimmed ("Blå stol" gives
// "Blå"); then every apostrophe goes ("It's" gives "Its").
QString CleanWord(const QString &text);
// A translation as the dictionary keeps it: every apostrophe removed, blanks
// kept.
QString CleanTranslation(const QString &text);
// The row with CleanWord on the Swedish word and CleanTranslation on the rest.
DictionaryRow CleanRow(const DictionaryRow &row);

// Every Swedish word in LANG_1 order.
DbResult<QStringList> ReadWords(const QSqlDatabase &db);
// Every row in LANG_1 order.
DbResult<QList<DictionaryRow>> ReadRows(const QSqlDatabase &db);
// The row whose LANG_1 is exactly `word`; nullopt when there is none.
DbResult<std::optional<DictionaryRow>> ReadWord(const QSqlDatabase &db, const QString &word);

// Inserts the row as it is, tested for nothing: neither for its word nor
// cleaned, nor measured (the table's own column limits refuse a text too
// long, with the database's description).
DbResult<void> InsertWord(const QSqlDatabase &db, const DictionaryRow &row);

// What SaveWord did.
enum class Saved {
    Updated,
    Inserted,
    Stale, // another workstation changed a translation the user changed: nothing written
    Gone,  // the word the window showed was deleted meanwhile: nothing written
    Several, // the word the window showed is stored several times (an older database): nothing written
};
// A translation another workstation changed since the window showed the
// word: its place in DictionaryRow (1 to 4) and the text stored now.
struct StaleTranslation {
    int index;
    QString stored;
};
struct WordSave {
    Saved outcome = Saved::Updated;
    QList<StaleTranslation> stale; // for Stale
};
// Stores the row in one write transaction (the write lock taken before the
// test). When the window showed this very word (`shown`, as loaded), only
// the translations its user changed are written, each only where it is
// still stored as shown (Stale otherwise), a word deleted meanwhile is not
// stored again (Gone), and a word stored twice has neither row written
// (Several). Otherwise, when a row with exactly this Swedish
// word exists its four translations are updated (the Swedish word stays),
// else the row is inserted. A text longer than kWordLength is refused
// before anything is written.
DbResult<WordSave> SaveWord(const QSqlDatabase &db, const DictionaryRow &row,
                            const std::optional<DictionaryRow> &shown = std::nullopt);
// Removes every row whose LANG_1 is exactly `word` (the empty word too).
// Gives the number of rows removed.
DbResult<qint64> DeleteWord(const QSqlDatabase &db, const QString &word);

// Imports the rows in one write transaction (the write lock taken before the
// first test): each is cleaned (CleanRow) and inserted unless the dictionary
// already has its Swedish word (letter case ignored, as the description
// translation matches), so the first of two equal words wins and a known
// word keeps its translations. `onInserted` hears the running count after
// each insert. Any failure, a text longer than kWordLength included, rolls
// everything back. Gives the number inserted.
DbResult<qint64> ImportRows(const QSqlDatabase &db, const QList<DictionaryRow> &rows,
                            const std::function<void(qint64)> &onInserted = {});

// Every row that has a Swedish word, in the table's own order, with its
// translation into LANG_2 .. LANG_5 (`language` 1 .. 4): `onRow` gets the
// word, the translation and whether the translation cell is null (a null
// word is left out). The views are valid during the call only; each text
// comes as stored (ListRows.h). Gives the number of rows read.
DbResult<qint64> ReadTranslations(const QSqlDatabase &db, int language,
                                  const std::function<void(QStringView word, QStringView translation, bool isNull)> &onRow);

// Whether a word is in the dictionary, letter case ignored: the statement is
// prepared once and run again for every word asked about.
class WordLookup
{
public:
    explicit WordLookup(const QSqlDatabase &db);
    DbResult<bool> contains(const QString &word);

private:
    Statement query_;
};

// Every statement this store runs, each once.
QStringList Statements();

} // namespace DictionaryStore
