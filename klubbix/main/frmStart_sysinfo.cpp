// The main window's system-information panel: how many rows the main tables
// hold, where the database and the program live, the database's version and
// size, the network adapter's address, and the links to the data-source file,
// the two folders, the maker's pages and the version window. The about box is
// opened from here too.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/frmAboutBox.h"
#include "klubbix/main/frmWindowVersion.h"
#include "klubbix/main/NewsSite.h"
#include "klubbix/main/SystemInfo.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/RowCounts.h"
#include "shared/ui/EventWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace klubbix {

namespace {

// The maker's pages behind the download-centre links.
QString NewsAndUpgradesAddress()
{
    return QString::fromLatin1(kKlubbixWebSite) + QStringLiteral("/sweden/nyheter.htm");
}

QString UpgradeDownloadAddress()
{
    return QString::fromLatin1(kKlubbixWebSite) + QStringLiteral("/sweden/nedladdning/klubbix.htm");
}

// The user's data-source file, where the data source KlubbaV2 is written.
QString DataSourceFile()
{
    const QString odbcIni = qEnvironmentVariable("ODBCINI");
    return odbcIni.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : odbcIni;
}

// Opens a folder, a file or an address with the desktop's program for it;
// the link's message when nothing opened it, with the path for a file or
// folder that no program took.
void OpenOrSay(const QUrl &url, QWidget *parent)
{
    if (url.isLocalFile()) {
        OpenFileOrSay(url.toLocalFile(), parent);
        return;
    }
    if (!OpenWithDesktop(url))
        MsgBox(Translate(QStringLiteral("Programmet kund inte startas.")), QMessageBox::Critical, QString(),
               QMessageBox::Ok, parent);
}

// A local folder or file; nothing to open when it is not there.
QUrl LocalUrl(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}

} // namespace

void frmStart::connectSystemInfoPanel()
{
    const std::pair<QLabel *, void (frmStart::*)()> links[] = {
        {Label13, &frmStart::Label13_Click}, {Label20, &frmStart::Label20_Click},
        {Label25, &frmStart::Label25_Click}, {Label30, &frmStart::Label30_Click},
        {Label32, &frmStart::Label32_Click}, {Label36, &frmStart::Label36_Click},
    };
    for (const auto &[label, handler] : links) {
        label->setCursor(Qt::PointingHandCursor);
        OnClick(label, [this, handler = handler] { (this->*handler)(); });
    }
    OnClick(Label9, [this] { Label9_Click(); });
}

void frmStart::LoadSystemInfo()
{
    const std::pair<QLabel *, std::pair<const char *, QString>> counts[] = {
        {Label14, {Schema::kAuktion, QStringLiteral("Antal auktioner")}},
        {Label15, {Schema::kObjekt, QStringLiteral("Antal objekt")}},
        {Label16, {Schema::kKund, QStringLiteral("Antal kunder")}},
        {Label17, {Schema::kAnbud, QStringLiteral("Antal anbud")}},
        {Label18, {Schema::kKvitto, QStringLiteral("Antal kvitton")}},
        {Label19, {Schema::kAvtal, QStringLiteral("Antal förs.avtal")}},
        {Label34, {Schema::kInkomster, QStringLiteral("Antal inkomster")}},
        {Label35, {Schema::kUtgifter, QStringLiteral("Antal utgifter")}},
    };
    // A count that cannot be made (a missing table, a lost connection) shows
    // its caption without a number; the first reason is told once, and the
    // rest of the panel is filled all the same.
    QString firstError;
    for (const auto &[label, count] : counts) {
        const DbResult<qint64> rows = RowCounts::CountRows(gblConnection(), count.first);
        label->setText(Translate(count.second) + QStringLiteral(": ") + (rows ? FormatAmount(*rows) : QString()));
        if (!rows && firstError.isEmpty())
            firstError = rows.errorText();
    }

    Label20->setText(DatabaseShownName());
    Label21->setText(GetDatabaseVersion());
    Label38->setText(FormatAmount(GetDatabaseSizeKB()) + QStringLiteral(" KB"));
    LabMAC->setText(GetMacAddress(QStringLiteral("-")));
    Label25->setText(ProgramFolder());

    if (!firstError.isEmpty())
        MsgBox(firstError, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

void frmStart::Label13_Click()
{
    OpenOrSay(LocalUrl(DataSourceFile()), this);
}

void frmStart::Label20_Click()
{
    OpenOrSay(LocalUrl(GetDatabaseFolder()), this);
}

void frmStart::Label25_Click()
{
    OpenOrSay(LocalUrl(ProgramFolder()), this);
}

void frmStart::Label30_Click()
{
    OpenOrSay(QUrl(NewsAndUpgradesAddress()), this);
}

void frmStart::Label32_Click()
{
    OpenOrSay(QUrl(UpgradeDownloadAddress()), this);
}

void frmStart::Label36_Click()
{
    frmWindowVersion::ShowModal(this);
}

void frmStart::Label9_Click()
{
    frmAboutBox::Open();
}

void frmStart::mnuOm_Click()
{
    frmAboutBox::Open();
}

} // namespace klubbix
