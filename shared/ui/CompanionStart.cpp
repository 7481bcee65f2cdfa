/*
 * Opens the database a companion program uses, under the data-source name every program shares,
 * after first switching to the database user's language. On failure, it shows a critical box with
 * the reason.
 */
#include "shared/ui/CompanionStart.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"

void ShowWhyNoDatabase(const QString &words, const DatabaseOpenFailure &failure, QWidget *parent,
                       const QString &title)
{
    MsgBox(words + DescribeOpenFailure(failure), QMessageBox::Critical, title, QMessageBox::Ok, parent);
}

bool OpenDatabaseAsSetUp(QWidget *parent)
{
    UseTheDatabaseUsersLanguage(QString::fromLatin1(kDataSourceName), TranslationRule::CompanionProgram);
    DatabaseOpenFailure failure;
    if (OpenSetUpDatabase(QString::fromLatin1(kDataSourceName), &failure))
        return true;
    // failure.notSetUp chooses between the two messages, and each is translated before the reason
    // from DescribeOpenFailure is appended.
    ShowWhyNoDatabase(
        Translate(failure.notSetUp
                      ? QStringLiteral("Databasen är inte upplagd för det här programmet. Det gör Klubbix: starta "
                                       "Klubbix och sedan det här programmet igen. Programmet kommer därför att "
                                       "avslutas.")
                      : QStringLiteral("Det gick inte ansluta till databasen efter ODBC-kopplig skapats. Programmet "
                                       "kommer därför att avslutas.")),
        failure, parent);
    return false;
}
