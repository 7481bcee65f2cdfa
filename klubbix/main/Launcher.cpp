/*
 * Starts helper programs through StartProgram and shows one translated error box when a start
 * fails. It also prepares a mail-out: a list file with a unique name, reserved in the program
 * folder, and the switches built from gblSettings for the mail program.
 */
#include "klubbix/main/Launcher.h"

#include "platform/core/ProcessLauncher.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString NewMailingListFilePath(QString *error)
{
    const QDir folder(ProgramFolder());
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList pattern{QStringLiteral("customerexport-*.skv")};
    // Lists last modified more than a day ago are removed, and a failed removal is ignored. The
    // pattern matches only names made by this function.
    for (const QFileInfo &old : folder.entryInfoList(pattern, QDir::Files))
        if (old.lastModified() < now.addDays(-1))
            QFile::remove(old.absoluteFilePath());

    // The stamp gives the date and the time to the millisecond. The number n, from 1 to 1000,
    // keeps names apart within the same millisecond.
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString reason;
    for (int n = 1; n <= 1000; ++n) {
        const QString path = folder.filePath(QStringLiteral("customerexport-%1-%2.skv").arg(stamp).arg(n));
        QFile file(path);
        // Created here and now, or taken by someone else: then the next number.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        reason = file.errorString();
        // If the open failed and the file does not exist, the folder is not taking new files, so
        // further numbers are not tried. The last errorString is kept as the reason.
        if (!file.exists())
            break;
    }
    if (error)
        *error = reason;
    return QString();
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
