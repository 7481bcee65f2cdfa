/*
 * Turns a language name from lang.sav into an ISO 639 code and installs Qt's own translations for
 * that code, replacing those of any earlier call. The anonymous namespace keeps the installed
 * translators in one function-local list: LoadQtTranslations always empties it first through
 * removeInstalled, then loads the Qt folder's file and the program folder's file in that order.
 * The order matters because Qt searches the translator installed last first, so the program
 * folder's texts win.
 */
#include "shared/core/QtTranslations.h"

#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// The translators this process has installed, so that a reload replaces them.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    // Owns each installed translator, since Qt only keeps a pointer and the translator must live
    // while installed.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void removeInstalled()
{
    for (const auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    // Clearing after removal destroys the translators only once Qt no longer refers to them.
    installed().clear();
}

} // namespace

QString QtLanguageCode(const QString &languageName)
{
    const QString name = languageName.trimmed();
    if (name.isEmpty())
        return {};
    // Qt calls Norwegian Bokmål "norsk bokmål"; the file says "Norsk".
    if (name.compare(QLatin1String("Norsk"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("nb");
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales) {
        if (locale.language() == QLocale::C)
            continue;
        // The first locale whose native or English language name matches wins; "Deutsch" matches
        // German's native name and gives "de".
        if (name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0 ||
            name.compare(QLocale::languageToString(locale.language()), Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(locale.language());
    }
    return {};
}

QStringList LoadQtTranslations(const QString &languageName)
{
    // Removal comes before the early return, so a call for English or an unknown name also drops
    // translations loaded earlier.
    removeInstalled();
    QStringList loaded;
    const QString code = QtLanguageCode(languageName);
    // Qt's texts are English to begin with.
    if (code.isEmpty() || code == QLatin1String("en") || !QCoreApplication::instance())
        return loaded;
    // Installed last, searched first: our own file wins over Debian's.
    const QString files[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_") + code + QStringLiteral(".qm"),
        ProgramFolder() + QStringLiteral("/klubbix_qt_") + code + QStringLiteral(".qm"),
    };
    for (const QString &file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(file))
            continue;
        QCoreApplication::installTranslator(translator.get());
        // The list takes ownership only of files that loaded; a missing file is skipped without
        // error.
        installed().push_back(std::move(translator));
        loaded << file;
    }
    return loaded;
}
