/*
 * Resets shared program state and guards a temporary program folder: ResetProgramState overwrites
 * each global in turn, and the guard saves the current folder in its initializer before switching,
 * so its destructor puts back exactly what was there.
 */
#include "tests/support/ProgramState.h"

#include "platform/core/ProgramFolder.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"

void ResetProgramState()
{
    gblCurrentAuction.clear();
    gblCurrentAuctionDate.clear();
    gblVatFree = 0;
    gblVatPercent.clear();
    gblHammerFee.clear();
    gblBuyerFeePercent.clear();
    gblCurrentObjectNumber = 0;

    // Copied out before the record is replaced, because the fresh SettingsRecord would otherwise
    // drop it.
    const QString schemaVersion = gblSettings.SchemaVersion;
    gblSettings = SettingsRecord();
    gblSettings.SchemaVersion = schemaVersion;

    gblTranslationOn = false;
    gblLanguageIndex = 1;
    gblTranslationTable.clear();
    gblTranslationRule = TranslationRule::MainProgram;

    SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
    SetProgramEndHandler({});
}

TemporaryProgramFolder::TemporaryProgramFolder(const QString &folder) : saved_(ProgramFolder())
{
    SetProgramFolder(folder);
}

TemporaryProgramFolder::~TemporaryProgramFolder() { SetProgramFolder(saved_); }
