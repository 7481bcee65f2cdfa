#include "klubbix/main/Launcher.h"

#include "platform/core/ProcessLauncher.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"

namespace klubbix {

bool LaunchProgram(const QString &name, const QStringList &arguments, QWidget *parent)
{
    if (StartProgram(name, arguments))
        return true;
    MsgBox(Translate(QStringLiteral("Programmet kund inte startas. Kontrollera att programmet är installerat i "
                                    "Klubbix katalogen och försök igen.")),
           QMessageBox::Critical, QString(), QMessageBox::Ok, parent);
    return false;
}

QString MailingListFilePath()
{
    return ProgramFolder() + QStringLiteral("/customerexport.skv");
}

QStringList MailOutArguments(const QString &listFile)
{
    // Each switch is one argument; the quotation marks that held a value
    // together on a command line are not part of the value.
    return {
        QStringLiteral("-language=") + GetLanguageName(qint16(gblSettings.LanguageIndex - 1)),
        QStringLiteral("-from=") + gblSettings.SenderAddress.trimmed(),
        QStringLiteral("-tolist=") + listFile,
        QStringLiteral("-smtpserver=") + gblSettings.SmtpServer.trimmed(),
    };
}

bool StartMailOut(const QString &listFile, QWidget *parent)
{
    return LaunchProgram(QStringLiteral("Mailvik"), MailOutArguments(listFile), parent);
}

} // namespace klubbix
