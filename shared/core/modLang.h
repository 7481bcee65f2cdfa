#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// User-interface translation from lang.sav in the program folder.
//
// Every text the programs show is written in Swedish in the code. lang.sav
// (Windows-1252, CR LF) holds a heading line, the language names on line 2
// separated by "#*#", and from line 3 one entry a line: the Swedish source
// text, then its text in each further language, separated by "#*#".

// The table has exactly this many columns: the source text and ten languages.
inline constexpr int kTranslationColumns = 11;
using TranslationRow = std::array<QString, kTranslationColumns>;

// While off, Translate returns every text unchanged and TranslateForm and
// LoadTranslations do nothing. Every program switches it on at start-up.
extern bool gblTranslationOn;
// The chosen language as a 1-based column: 1 is Swedish (the source text),
// 2 the first translation, up to 11. Any other value counts as 1.
extern qint16 gblLanguageIndex;
// One row per line of lang.sav (row r holds the cells of line r + 3; the last
// two rows stay empty). Replaced whole by LoadTranslations.
extern QList<TranslationRow> gblTranslationTable;

// The two programs' rules for an entry whose cell for the chosen language is
// empty: the main program shows the Swedish text, while Customer, Display and
// pageron show the empty cell.
enum class TranslationRule {
    MainProgram,      // empty cell: the caller's text comes back
    CompanionProgram, // empty cell: the empty text comes back
};
// The rule that Translate and TranslateForm follow in this process. It is
// MainProgram unless Customer, Display or pageron set CompanionProgram at
// start-up, before loading the translations.
extern TranslationRule gblTranslationRule;

// The text in the chosen language, by this process's rule; the text unchanged
// when translation is off, no entry matches or (main program) the cell is
// empty. The first entry whose source cell, trimmed of blanks, equals the text
// exactly (case-sensitive, the text itself not trimmed) wins.
QString Translate(const QString &text);
// The same lookup, always by the rule of Customer, Display and pageron: a
// matched entry's cell comes back even when it is empty.
QString TranslateCompanion(const QString &text);

// The text and its text in every language of the loaded table that has one,
// each once, the text first: what a row written in any interface language
// may hold, whatever the chosen language. The table is loaded only while
// translation is on: with it off, the text alone.
QStringList TranslationsOf(const QString &text);

// Reads lang.sav into gblTranslationTable. A missing or unreadable file gives
// an empty table, so every text comes back unchanged; cells beyond the
// eleventh on a line are ignored. Qt's own texts (standard buttons and
// dialogs) are switched to the chosen language as well (LoadQtTranslations).
void LoadTranslations();

// The language names of line 2 in file order (position 0 is Swedish). Empty
// when the file is missing or has fewer than two lines. Reads the file each
// call; independent of gblTranslationOn.
QStringList GetLanguageNames();
// The name at 0-based position of GetLanguageNames (callers pass
// LanguageIndex - 1); the empty text for a position outside the list.
QString GetLanguageName(qint16 position);

// The whole content of lang.sav, decoded from Windows-1252; the empty text
// when the file is missing or cannot be read. Reads the file each call.
QString ReadLanguageFile();
