#pragma once
// Qt's own texts in the interface language: the standard buttons of message
// boxes ("Ja" / "Nej"), the file, colour and printer dialogs and the edit
// menus of text boxes. Every program gets them through LoadTranslations.

#include <QString>
#include <QStringList>

// The language code (ISO 639) of a language name as lang.sav carries it:
// "Svenska" gives "sv", "English" "en", "Deutsch" "de", "Norsk" "nb", "Dansk"
// "da", "Suomi" "fi". A name is matched without regard to letter case or
// surrounding blanks, in the language's own name or in English; the empty text
// for a name no language has.
QString QtLanguageCode(const QString &languageName);

// Installs Qt's translations for the language named, replacing those of an
// earlier call: Debian's qt_<code>.qm from Qt's translation folder, then our
// own klubbix_qt_<code>.qm from the program folder, whose texts win. A name
// without a language code, English, and missing files leave Qt's texts in
// English; nothing fails. Returns the files loaded.
QStringList LoadQtTranslations(const QString &languageName);
