#include "klubbix/main/frmSplash.h"

#include "klubbix/main/frmStart.h"
#include "klubbix/main/Pictures.h"
#include "klubbix/settings/frmShowLangShooser.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modCheckVersions.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/CompanionStart.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/SplashWindow.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace klubbix {

frmSplash::frmSplash(bool anotherCopyRunning, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , anotherCopyRunning_(anotherCopyRunning)
{
    ShapeSplashWindow(this, SplashPixmap);

    lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    lblVersion->setFont(font);
    QPalette palette = lblVersion->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    lblVersion->setPalette(palette);
    lblVersion->move(Px(3330), Px(2790));
    lblVersion->adjustSize();

    // The period starts now; the tick is handled by the event loop only once
    // the load has finished, since the load paints without running events.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1->start();
}

frmSplash::~frmSplash() = default;

frmShowLangShooser *frmSplash::languageChooser() const
{
    return chooser_;
}

void frmSplash::LanguageChooserClosed()
{
    close();
    EndProgram(0);
}

frmSplash::LoadResult frmSplash::Form_Load()
{
    // Settings, the object log and the backups are saved in the shared
    // folder: a workstation that cannot write there would lose them all
    // without a word, so it says so before anything runs. A database file
    // in that folder cannot even be opened: its opening names the folder.
    // Why it cannot go on is said in the user's language, as every program
    // says it; past these checks the start-up takes its language from the
    // settings it loads (or the chooser), as before.
    const bool translationWas = gblTranslationOn;
    const qint16 languageWas = gblLanguageIndex;
    UseTheDatabaseUsersLanguage(QString::fromLatin1(kDataSourceName), TranslationRule::MainProgram);
    DatabaseOpenFailure failure;
    QString why;
    if (!ConnectAtStartUp(kDataSourceName, ProgramFolder(), &failure)) {
        Timer1->stop();
        if (!failure.folderNotWritable) {
            ShowWhyNoDatabase(Translate(QStringLiteral("Det gick inte ansluta till databasen efter ODBC-kopplig "
                                                       "skapats. Programmet kommer därför att avslutas.")),
                              failure);
            return LoadResult::EndProgram;
        }
        why = failure.reason;
    }
    if (!why.isEmpty() || !CheckSettingsFolderWritable(&why)) {
        Timer1->stop();
        MsgBox(why + QStringLiteral("\n\n") +
                   Translate(QStringLiteral("Inställningar, objektlogg och säkerhetskopior sparas där. "
                                            "Programmet kommer därför att avslutas.")),
               QMessageBox::Critical);
        return LoadResult::EndProgram;
    }
    gblTranslationOn = translationWas;
    gblLanguageIndex = languageWas;

    if (!LoadSettings()) {
        // The remaining steps are skipped; the timer still opens the main
        // window, untranslated.
        MsgBox(SettingsErrorString());
        return LoadResult::Started;
    }

    show();
    repaint();
    lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    lblVersion->adjustSize();
    repaint();

    gblTranslationOn = true;
    if (gblSettings.LanguageIndex != 0) {
        gblLanguageIndex = gblSettings.LanguageIndex;
        LoadTranslations();
        return LoadResult::Started;
    }

    // No language chosen yet: the start waits for the chooser.
    Timer1->stop();
    chooser_ = new frmShowLangShooser(this);
    chooser_->show();
    hide();
    return LoadResult::Started;
}

void frmSplash::Timer1_Timer()
{
    // The tick acts once: opening the main window lets events run.
    Timer1->stop();
    if (anotherCopyRunning_) {
        MsgBox(Translate(QStringLiteral("Klubbix körs redan!")), QMessageBox::Information);
        close();
        EndProgram(0);
        return;
    }
    auto *main = new frmStart();
    if (!main->Form_Load()) {
        delete main;
        close();
        return;
    }
    main->show();
    close();
}

} // namespace klubbix
