#pragma once
// Word-by-word translation of object descriptions through the dictionary table
// `språk`: one row per Swedish word (`LANG_1`) with its translations into the
// four further languages (`LANG_2` to `LANG_5`). A language is named by its
// column name, "LANG_1" to "LANG_5" (upper case, compared exactly); "LANG_1"
// is the Swedish text itself.
//
// Words are matched whole cell against whole word, without regard to letter
// case (å ä ö included), as the dictionary's users expect. A NULL cell counts as
// the empty text.
//
// A failing query (no connection, no table) sets *error to its description
// when `error` is given; the caller decides what to show.

#include <QHash>
#include <QList>
#include <QString>

// What a matched word whose translation cell is NULL becomes: the empty text
// (the object list's rule) or the word itself (the web result page's).
enum class NullTranslation { Empty, KeepWord };

// True when `språk` has a row whose `LANG_1` is `word`.
bool WordInDictionary(const QString &word, QString *error = nullptr);

// The description translated word by word into `column`: every piece between
// blanks (empty pieces too) is translated and followed by one blank, so the
// result ends with a blank and an empty description gives the empty text. On a
// failure the description is given back unchanged.
QString TranslateDescription(const QString &description, const QString &column, QString *error = nullptr,
                             NullTranslation nullCell = NullTranslation::Empty);

// The word's translation into `column`; the word unchanged for "LANG_1", for an
// unknown column name, when the dictionary lacks the word, and on a failure.
QString TranslateWord(const QString &word, const QString &column, QString *error = nullptr,
                      NullTranslation nullCell = NullTranslation::Empty);

// The dictionary read once for one language, for a whole list of
// descriptions: the same translations as TranslateWord and
// TranslateDescription give (the exact spelling first, then the first row in
// the table's order of the same letters regardless of case and of the same
// length), without a statement per word.
class DescriptionDictionary
{
public:
    // Reads the translations into `column`; "LANG_1" and an unknown column
    // read nothing and keep every word. On a failure *error is set and the
    // dictionary keeps every word.
    DescriptionDictionary(const QString &column, NullTranslation nullCell, QString *error = nullptr);

    QString translateWord(const QString &word) const;
    // As TranslateDescription: every piece between blanks translated and
    // followed by one blank.
    QString translateDescription(const QString &description) const;

private:
    struct Entry
    {
        QString word;
        QString translation;
        bool isNull = false;
    };
    // Keyed by the word in capitals; each key's rows in the table's order.
    QHash<QString, QList<Entry>> entries_;
    NullTranslation nullCell_;
};
