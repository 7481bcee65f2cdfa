/*
 * Maps each PlatformText code to its Swedish user message, passed through Translate, so the
 * platform layer can ask for a message by code without holding its wording. All of it is one
 * switch with one return per code. Translate is called afresh on every request and nothing is
 * cached here. Texts that take values keep their %1, %2 ... markers, which nothing in this
 * function fills.
 */
#include "shared/core/PlatformWords.h"

#include "shared/core/modLang.h"

// Returns the translated text for `code`. Every listed case returns at once, so no case falls
// through into another.
QString PlatformWords(PlatformText code)
{
    // There is no default, so a code that no case lists does not pick up some other message; it
    // falls to the empty fallback after the switch.
    switch (code) {
    case PlatformText::FileNotSaved: return Translate(QStringLiteral("Filen kunde inte sparas:"));
    case PlatformText::OfficeMissingToPrint:
        // The wording is split over lines only for width; it is one literal.
        return Translate(
            QStringLiteral("LibreOffice (soffice) är inte installerat, så dokumentet kan inte skrivas ut."));
    case PlatformText::OfficeMadeNoPdf:
        return Translate(QStringLiteral("LibreOffice kunde inte göra om dokumentet till PDF."));
    case PlatformText::OfficeMissing: return Translate(QStringLiteral("LibreOffice (soffice) är inte installerat."));
    case PlatformText::OfficeCannotReadWorkbook:
        return Translate(QStringLiteral("LibreOffice kunde inte läsa arbetsboken."));
    case PlatformText::PrintProgramMissing:
        return Translate(QStringLiteral("Utskriftsprogrammet lp saknas (paketet cups-client)."));
    case PlatformText::PrinterRefused: return Translate(QStringLiteral("Skrivaren tog inte emot utskriften:"));
    case PlatformText::OutputUnderWay: return Translate(QStringLiteral("Dokumentet skrivs ut..."));
    case PlatformText::StopWaiting: return Translate(QStringLiteral("Sluta vänta"));
    case PlatformText::OutputWaitStopped:
        return Translate(QStringLiteral("Väntan på utskriften avbröts; dokumentet skrevs inte ut."));
    case PlatformText::OfficeNoAnswer:
        // One marker, %1, for a number of seconds. The next code's text has two: the program's
        // name in %1 and the seconds in %2.
        return Translate(QStringLiteral("LibreOffice svarade inte på %1 sekunder och startas om till nästa dokument."));
    case PlatformText::ProgramNoAnswer: return Translate(QStringLiteral("%1 svarade inte på %2 sekunder."));
    case PlatformText::FileNotOpenedByDesktop:
        return Translate(
            QStringLiteral("Inget program öppnade filen. Den ligger här, där du kan öppna eller flytta den:"));
    case PlatformText::WorkbookDamaged: return Translate(QStringLiteral("Arbetsboken är skadad:"));
    case PlatformText::NotReadableAsWorkbook:
        return Translate(QStringLiteral("Filen kan inte läsas som Excel-arbetsbok."));
    case PlatformText::NoWorksheet: return Translate(QStringLiteral("Arbetsboken har inget kalkylblad."));
    case PlatformText::XlsCellTextTooLong:
        // Four markers, in this order: the cell, its text length, the longest text an .xls file
        // can be read with, and the longest an .xlsx cell may hold. The language joins adjacent
        // string literals into one before QStringLiteral sees them, so the three pieces make a
        // single text.
        return Translate(QStringLiteral("Cellen %1 har en text på %2 tecken. Ur en .xls-fil kan bara texter på upp "
                                        "till %3 tecken läsas säkert: spara arbetsboken som .xlsx, där en cell kan ha "
                                        "upp till %4 tecken, och läs in den igen."));
    case PlatformText::XlsTextTooLong:
        // The same message without a cell, so each marker moves down by one: %1 is the length and
        // %2 and %3 are the two limits.
        return Translate(QStringLiteral("Arbetsboken har en text på %1 tecken. Ur en .xls-fil kan bara texter på upp "
                                        "till %2 tecken läsas säkert: spara arbetsboken som .xlsx, där en cell kan ha "
                                        "upp till %3 tecken, och läs in den igen."));
    case PlatformText::CellUnreadable: return Translate(QStringLiteral("Cellen %1 kan inte läsas."));
    case PlatformText::DataStreamUnreadable: return Translate(QStringLiteral("Arbetsbokens dataström kan inte läsas."));
    case PlatformText::FormulasUnreadable:
        return Translate(QStringLiteral("Arbetsboken har formler som inte kan läsas:"));
    case PlatformText::OfficeReadWorkbookEmpty:
        return Translate(QStringLiteral("LibreOffice läste arbetsboken som tom."));
    case PlatformText::FileCannotOpen: return Translate(QStringLiteral("Filen kan inte öppnas:"));
    case PlatformText::FileLargerThan: return Translate(QStringLiteral("Filen är större än %1."));
    case PlatformText::NoWorkbook: return Translate(QStringLiteral("Filen är ingen Excel-arbetsbok:"));
    case PlatformText::FormulaWithoutValue: return Translate(QStringLiteral("Cellen har en formel utan sparat värde:"));
    // Three markers: the part's name, a line number and the text that follows the colon.
    case PlatformText::PartNotXml: return Translate(QStringLiteral("Delen %1 är inte giltig XML (rad %2): %3"));
    case PlatformText::DoctypeInWorkbook:
        // Unlike its neighbours, this text starts lower-case and has no full stop.
        return Translate(QStringLiteral("en dokumenttypdeklaration (DOCTYPE) hör inte hemma i en arbetsbok"));
    case PlatformText::TooManySharedTexts:
        return Translate(QStringLiteral("Arbetsboken har fler än %1 delade texter."));
    case PlatformText::PartMissing: return Translate(QStringLiteral("Delen %1 saknas."));
    case PlatformText::CellValueUnreadable:
        return Translate(QStringLiteral("Cellen %1 har ett värde som inte kan läsas: %2"));
    case PlatformText::CellSharedTextMissing:
        return Translate(QStringLiteral("Cellen %1 pekar på en delad text som saknas (nr %2)."));
    case PlatformText::BadRowNumber: return Translate(QStringLiteral("Ogiltigt radnummer: %1"));
    case PlatformText::BadCellAddress: return Translate(QStringLiteral("Ogiltig celladress: %1"));
    case PlatformText::UnknownCellType: return Translate(QStringLiteral("Cellen %1 har en okänd celltyp: %2"));
    case PlatformText::TooManyCells:
        return Translate(QStringLiteral("Kalkylbladet har fler än %1 celler med innehåll."));
    case PlatformText::CellTextTooLong: return Translate(QStringLiteral("Cellen %1 har mer än %2 tecken."));
    case PlatformText::SheetTextTooLong:
        return Translate(QStringLiteral("Kalkylbladets celler har tillsammans mer än %1 tecken."));
    case PlatformText::TemplateDamaged: return Translate(QStringLiteral("Mallen är skadad:"));
    case PlatformText::TemplateMissing: return Translate(QStringLiteral("Mallen finns inte"));
    case PlatformText::TemplateUnreadable: return Translate(QStringLiteral("Mallen kunde inte läsas:"));
    case PlatformText::TemplateNoWorkbookBecause: return Translate(QStringLiteral("Mallen är ingen .xlsx-arbetsbok:"));
    // TemplateNoWorkbookBecause's wording without its colon. The two are separate codes, so
    // rewording one leaves the other as it stands.
    case PlatformText::TemplateNoWorkbook: return Translate(QStringLiteral("Mallen är ingen .xlsx-arbetsbok"));
    case PlatformText::TemplateNoWorksheet: return Translate(QStringLiteral("Mallen har inget arbetsblad"));
    case PlatformText::TemplateCannotGrow:
        // The text ends on "rad" with neither a number nor a full stop after it.
        return Translate(QStringLiteral(
            "Mallen kan inte få fler rader: den har en tabell, en pivottabell eller ett diagram nedanför rad"));
    case PlatformText::ZipDirectoryDamaged:
        return Translate(QStringLiteral("Zip-paketets innehållsförteckning saknas eller är skadad."));
    case PlatformText::ZipPartDamaged: return Translate(QStringLiteral("Delen %1 är skadad."));
    case PlatformText::ZipPartPackedUnreadably:
        return Translate(QStringLiteral("Delen %1 är packad på ett sätt som inte kan läsas."));
    // %1 is the part's name and %2 the size it exceeds. The next code's text has only the size, in
    // %1.
    case PlatformText::ZipPartLargerThan: return Translate(QStringLiteral("Delen %1 är större än %2."));
    case PlatformText::ZipPackageLargerThan: return Translate(QStringLiteral("Paketet packas upp till mer än %1."));
    }
    // Reached for any value that no case lists, for instance one cast from an integer. The caller
    // then gets an empty QString rather than a message.
    return QString();
}
