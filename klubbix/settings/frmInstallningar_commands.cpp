// The settings window's commands beside the save: the object log's path and
// clearing, the help texts, the fax service's page and the function map.

#include "klubbix/settings/frmInstallningar.h"

#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modLog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>
#include <QUrl>

namespace klubbix {

// Picks the folder the log path lies in and selects, scrolls to and expands it in the folder tree,
// so "Lägg till" starts from there. For example, "/home/a/log.txt" gives "/home/a". An empty path,
// or one whose folder is not an existing directory, falls back to the home folder.
void frmInstallningar::ShowFolderOf(const QString &path)
{
    // The folder of the log path when it exists, else the home folder.
    QString folder = QFileInfo(path.trimmed()).absolutePath();
    if (path.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QModelIndex index = dirModel->index(folder);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    Dir1->expand(index);
}

void frmInstallningar::Command7_Click()
{
    // The folder selected in the tree. An empty path means nothing usable is selected, and the box
    // is left as it is.
    const QString folder = dirModel->filePath(Dir1->currentIndex());
    if (folder.isEmpty())
        return;
    // For example, folder "/home/a" gives "/home/a/logfil_för_klubbix.txt". Only the box changes
    // here; the settings record takes it on "Spara/stäng".
    tboxLogPath->setText(QDir(folder).filePath(QString::fromUtf8(kLogFileName)));
}

void frmInstallningar::Command3_Click()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // AnyFile lets the user name a log file that does not exist yet, not only pick one that does.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("logfile för klubbix (%1)").arg(QString::fromUtf8(kLogFileName)));
    const QFileInfo current(tboxLogPath->text().trimmed());
    // The dialog starts in the typed path's folder only when a path is typed and its folder
    // exists.
    if (!tboxLogPath->text().trimmed().isEmpty() && current.dir().exists())
        dialog.setDirectory(current.dir());
    // A cancelled dialog keeps the path typed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    tboxLogPath->setText(dialog.selectedFiles().constFirst());
}

void frmInstallningar::Command5_Click()
{
    const auto answer = MsgBox(QStringLiteral("Om du rensar logfilen går data ej att rekonstruera. Rensa i alla fall?"),
                               QMessageBox::NoIcon, QStringLiteral("Rensa"), QMessageBox::Yes | QMessageBox::No, this);
    // Any answer but Yes leaves the log as it is.
    if (answer != QMessageBox::Yes)
        return;
    // The stored path, not the one typed but not yet saved.
    CloseLog();
    OpenLog(gblSettings.LogFilePath);
}

void frmInstallningar::Label35_Click()
{
    // The fax service's page goes to the desktop's handler for the URL; a false return is reported
    // with a critical message.
    if (!OpenWithDesktop(QUrl(QString::fromLatin1(kFaxServiceUrl))))
        MsgBox(Translate(QStringLiteral("Programmet kund inte startas.")), QMessageBox::Critical);
}

void frmInstallningar::Picture18_Click()
{
    // Each help picture shows one fixed text, translated, with an information icon.
    MsgBox(Translate(QStringLiteral("Om funktionen inte används sätt %-sats eller kr till 0. Uppgifterna är knytna "
                                    "till varje auktion vilket innebär att satserna måste sättas varje gång en ny "
                                    "auktion skapas.")),
           QMessageBox::Information);
}

void frmInstallningar::Picture6_Click()
{
    MsgBox(Translate(QStringLiteral(
               "När man använder 'anbudsobjekt', dvs, objekt som endast går att uppdatera via anbud måste man sätta "
               "en lägsta gräns vid endast 1 anbud. Exempelvis: Endast ett anbud är lagt på 1000 kr. Köparen kommer "
               "då att få köpa detta objekt för här angivet lägsta pris. Observera att detta pris ej behöver "
               "uppdateras vid varje auktion utan sparas till ändring är önskad.")),
           QMessageBox::Information);
}

void frmInstallningar::Picture7_Click()
{
    MsgBox(Translate(QStringLiteral(
               "Antal kvitton som skrivs ut vid varje tillfälle. Anges 2 kommer det att komma en kopia per utskrift.")),
           QMessageBox::Information);
}

void frmInstallningar::Picture8_Click()
{
    MsgBox(Translate(QStringLiteral("Gäller ej kvitton.")), QMessageBox::Information);
}

void frmInstallningar::mnuKarta_Click()
{
    // The map is one shared window, taken from frmSiteMapp::Instance rather than created here.
    frmSiteMapp *map = frmSiteMapp::Instance();
    // A modal window blocks every other window; the map takes input only as
    // one of its own.
    if (modal_ && map->parentWidget() != this)
        map->setParent(this, Qt::Dialog);
    map->show();
    map->raise();
    // The map's Shape20 is coloured kMapDotGreen each time the map is shown from this window.
    map->Shape20->setFillColor(kMapDotGreen);
}

} // namespace klubbix
