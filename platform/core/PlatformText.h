#pragma once
// The platform pieces word nothing themselves. A reason they give the user
// (a file that cannot be read, an office that is missing, a damaged
// workbook) is made of codes and their values; the words of each code, in
// the chosen language, come from the layer above: shared/core/PlatformWords
// gives them through the translation table, and the translation module
// installs them in every program that links it (a test of the platform
// pieces alone installs them itself). The values (a part's name, a cell, a
// limit, the system's own reason) are filled in here.

#include <QString>

enum class PlatformText {
    FileNotSaved,
    OfficeMissingToPrint,
    OfficeMadeNoPdf,
    OfficeMissing,
    OfficeCannotReadWorkbook,
    PrintProgramMissing,
    PrinterRefused,
    OutputUnderWay,
    StopWaiting,
    OutputWaitStopped,
    OfficeNoAnswer,
    ProgramNoAnswer,
    FileNotOpenedByDesktop,
    WorkbookDamaged,
    NotReadableAsWorkbook,
    NoWorksheet,
    XlsCellTextTooLong,
    XlsTextTooLong,
    CellUnreadable,
    DataStreamUnreadable,
    FormulasUnreadable,
    OfficeReadWorkbookEmpty,
    FileCannotOpen,
    FileLargerThan,
    NoWorkbook,
    FormulaWithoutValue,
    PartNotXml,
    DoctypeInWorkbook,
    TooManySharedTexts,
    PartMissing,
    CellValueUnreadable,
    CellSharedTextMissing,
    BadRowNumber,
    BadCellAddress,
    UnknownCellType,
    TooManyCells,
    CellTextTooLong,
    SheetTextTooLong,
    TemplateDamaged,
    TemplateMissing,
    TemplateUnreadable,
    TemplateNoWorkbookBecause,
    TemplateNoWorkbook,
    TemplateNoWorksheet,
    TemplateCannotGrow,
                        // rad"
    ZipDirectoryDamaged,
    ZipPartDamaged,
    ZipPartPackedUnreadably,
    ZipPartLargerThan,
    ZipPackageLargerThan,
};

// The words of `code`, with its %1, %2 ... markers still open for the values.
// Without installed words: the code's number in brackets, so that a tool
// linking the platform alone still says which failure it met.
QString Worded(PlatformText code);

// Installs the words of every code; nullptr takes them away.
using PlatformWording = QString (*)(PlatformText code);
void SetPlatformWording(PlatformWording wording);
