#include "shared/ui/CompanionStart.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"

bool OpenDatabaseAsSetUp(QWidget *parent)
{
    const QString name = QString::fromLatin1(kDataSourceName);
    const std::optional<SettingsRecord> stored =
        ReadSettingsRecord(DataSourceFolder(name), kSettingsRecordLengthShort);
    gblTranslationRule = TranslationRule::CompanionProgram;
    gblTranslationOn = true;
    // No language chosen yet (0) counts as Swedish.
    gblLanguageIndex = stored ? stored->LanguageIndex : qint16(1);
    LoadTranslations();

    DatabaseOpenFailure failure;
    if (OpenSetUpDatabase(name, &failure))
        return true;
    const QString words = Translate(
        failure.notSetUp
            ? QStringLiteral("Databasen är inte upplagd för det här programmet. Det gör Klubbix: starta Klubbix och "
                             "sedan det här programmet igen. Programmet kommer därför att avslutas.")
            : QStringLiteral("Det gick inte ansluta till databasen efter ODBC-kopplig skapats. Programmet kommer "
                             "därför att avslutas."));
    MsgBox(words + DescribeOpenFailure(failure), QMessageBox::Critical, QString(), QMessageBox::Ok, parent);
    return false;
}
