#include "shared/core/modLang.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/PlatformWords.h"
#include "shared/core/QtTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

bool gblTranslationOn = false;
qint16 gblLanguageIndex = 1;
QList<TranslationRow> gblTranslationTable;
TranslationRule gblTranslationRule = TranslationRule::MainProgram;

namespace {

const QString kCellSeparator = QStringLiteral("#*#");

// Blanks are spaces only: tabs and other white space are part of a text.
QString Trimmed(const QString &text)
{
    return TrimPlainBlanks(text).toString();
}

// A cell as stored: trimmed of blanks.
QString StoredCell(QStringView cell)
{
    return TrimPlainBlanks(cell).toString();
}

// Lines end at CR LF, at a CR alone and at an LF alone: a file edited where
// lines end with LF only reads like the delivered one.
QStringList SplitLines(const QString &content)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return content.split(lineEnd);
}

// The language names of line 2; empty for a file of fewer lines.
QStringList LanguageNamesOf(const QStringList &lines)
{
    if (lines.size() < 2)
        return {};
    return lines[1].split(kCellSeparator);
}

// Column of the chosen language; an index outside 1..11 counts as Swedish.
int ChosenColumn()
{
    if (gblLanguageIndex < 1 || gblLanguageIndex > kTranslationColumns)
        return 0;
    return gblLanguageIndex - 1;
}

QString Lookup(const QString &text, TranslationRule rule)
{
    if (!gblTranslationOn)
        return text;
    const int column = ChosenColumn();
    for (const TranslationRow &row : gblTranslationTable) {
        if (TrimPlainBlanks(row[0]) != QStringView(text))
            continue;
        const QString cell = Trimmed(row[column]);
        if (cell.isEmpty() && rule == TranslationRule::MainProgram)
            return text;
        return cell;
    }
    return text;
}

// The platform pieces' reasons take their words from here in every program
// and test that links the translations (each of them translates something).
const bool kPlatformWorded = [] {
    SetPlatformWording(&PlatformWords);
    return true;
}();

} // namespace

QString Translate(const QString &text)
{
    return Lookup(text, gblTranslationRule);
}

QString TranslateCompanion(const QString &text)
{
    return Lookup(text, TranslationRule::CompanionProgram);
}

QStringList TranslationsOf(const QString &text)
{
    QStringList texts{text};
    for (const TranslationRow &row : gblTranslationTable) {
        if (TrimPlainBlanks(row[0]) != QStringView(text))
            continue;
        for (int column = 1; column < kTranslationColumns; ++column)
            if (const QString cell = Trimmed(row[column]); !cell.isEmpty())
                texts << cell;
        break;
    }
    texts.removeDuplicates();
    return texts;
}

void LoadTranslations()
{
    if (!gblTranslationOn)
        return;
    // A missing or unreadable file reads as the empty text: an empty table,
    // so every text comes back unchanged.
    const QString content = ReadLanguageFile();
    const QStringList lines = content.isEmpty() ? QStringList() : SplitLines(content);
    QList<TranslationRow> table(lines.size());
    for (qsizetype line = 2; line < lines.size(); ++line) {
        const QList<QStringView> cells = QStringView(lines[line]).split(kCellSeparator);
        TranslationRow &row = table[line - 2];
        // A line with more cells than the table has columns keeps its first
        // eleven; the rest is ignored.
        for (qsizetype cell = 0; cell < cells.size() && cell < kTranslationColumns; ++cell)
            row[cell] = StoredCell(cells[cell]);
    }
    gblTranslationTable = std::move(table);

    // Qt's own buttons and dialogs follow. The source column is the
    // programs' own Swedish, whatever the file names it, and so is a language
    // the file does not name (no file, a short list): its texts stay Swedish.
    const int column = ChosenColumn();
    const QString name = column == 0 ? QString() : LanguageNamesOf(lines).value(column);
    LoadQtTranslations(name.isEmpty() ? QStringLiteral("Svenska") : name);
}

QStringList GetLanguageNames()
{
    return LanguageNamesOf(SplitLines(ReadLanguageFile()));
}

QString GetLanguageName(qint16 position)
{
    const QStringList names = GetLanguageNames();
    if (position < 0 || position >= names.size())
        return QString();
    return names[position];
}

QString ReadLanguageFile()
{
    QFile file(ProgramFolder() + QStringLiteral("/lang.sav"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return FromCp1252(file.readAll());
}
