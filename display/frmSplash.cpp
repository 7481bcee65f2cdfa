#include "display/frmSplash.h"

#include "display/DisplayPictures.h"
#include "display/frmStart.h"
#include "shared/ui/CompanionStart.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/SplashWindow.h"
#include "platform/ui/Twips.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/core/modLang.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace display {

frmSplash::frmSplash(bool anotherCopyRunning, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , anotherCopyRunning_(anotherCopyRunning)
{
    ShapeSplashWindow(this, SplashPicture);

    auto *title = new QLabel(QStringLiteral("Display"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->move(Px(360), Px(2400));
    title->adjustSize();

    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->move(Px(360), Px(2820));
    lblVersion->adjustSize();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

std::optional<int> frmSplash::Form_Load()
{
    // One attempt, no registration: Display only uses what Klubbix set up.
    // Why it failed follows (a server that did not answer is no missing
    // installation). The settings are opened for writing too (the control
    // window saves them): a shared folder that cannot be written is named as
    // such, as the main program names it, neither as a missing installation
    // nor as a settings file that cannot be read. A database file in such a
    // folder cannot even be opened, and its opening names the folder.
    // It says so in the user's language, as every program does.
    UseTheDatabaseUsersLanguage(QString::fromLatin1(kDataSourceName), TranslationRule::CompanionProgram);
    DatabaseOpenFailure failure;
    QString why;
    if (!OpenFilledDatabase(kDataSourceName, &failure)) {
        if (!failure.folderNotWritable) {
            ShowWhyNoDatabase(Translate(QStringLiteral("Hittar inte Klubbix-databas. Installera Klubbix och prova "
                                                       "igen. Programmet kommer nu att avslutas.")),
                              failure, nullptr, Translate(QStringLiteral("Databas koppling saknas")));
            return 1;
        }
        why = failure.reason;
    }

    // From here a failure shows its reason and ends the start: the splash has
    // no close button, so the program ends with it.
    if (!why.isEmpty() || !CheckSettingsFolderWritable(&why)) {
        MsgBox(why, QMessageBox::Critical);
        return 1;
    }
    if (!LoadSettings(kSettingsRecordLengthShort)) {
        MsgBox(SettingsErrorString());
        return 1;
    }

    show();
    repaint();

    if (anotherCopyRunning_) {
        MsgBox(QStringLiteral("Du kör redan en instans av detta program. Det är inte tillåtet att köra fler "
                              "då krockar i databasen inte tas omhand."),
               QMessageBox::Critical, QStringLiteral("Varning"));
        return 0;
    }

    lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    lblVersion->adjustSize();

    // No language chosen yet (0) counts as Swedish, the source texts.
    gblLanguageIndex = gblSettings.LanguageIndex == 0 ? qint16(1) : gblSettings.LanguageIndex;
    gblTranslationRule = TranslationRule::CompanionProgram;
    gblTranslationOn = true;
    // Display cannot run without its language file.
    QFile languageFile(ProgramFolder() + QStringLiteral("/lang.sav"));
    if (!languageFile.open(QIODevice::ReadOnly)) {
        MsgBox(languageFile.fileName() + QStringLiteral(": ") + languageFile.errorString());
        return 1;
    }
    languageFile.close();
    LoadTranslations();
    QCoreApplication::processEvents();

    Timer1->start();
    return std::nullopt;
}

void frmSplash::Timer1_Timer()
{
    Timer1->stop();
    EnsureManifestFile();
    auto *control = new frmStart();
    if (control->Form_Load())
        control->show();
    else
        control->deleteLater();
    close();
}

} // namespace display
