/*
 * The start-up splash. Form_Load opens the database, reads the settings and either ends the
 * program or shows the window with the version. Its result tells main whether to enter the event
 * loop. The single-shot timer then replaces the splash with step 1.
 */
#include "webpublish/pageron/frmSplash.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/CompanionStart.h"
#include "webpublish/pageron/Program.h"
#include "webpublish/pageron/frm1.h"

#include <QLabel>
#include <QTimer>

namespace pageron {

frmSplash::frmSplash(bool anotherCopyRunning, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , anotherCopyRunning_(anotherCopyRunning)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildTitlePicture(this, lblVersion);
    CentreOnScreen(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Single-shot, so step 1 is opened once, one second after Form_Load starts the timer.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

frmSplash::LoadResult frmSplash::Form_Load()
{
    // Klubbix sets the database up; translation is on from here, in the
    // language of the settings beside the database.
    if (!OpenDatabaseAsSetUp())
        return LoadResult::EndProgram;

    // Read only: this program never writes the settings record.
    LoadSettings(kSettingsRecordLengthShort);

    Timer1->start();
    show();

    if (anotherCopyRunning_) {
        // The timer is already running, and the message box below runs its own event loop. Without
        // this stop, step 1 could open while the refusal is still shown.
        Timer1->stop();
        MsgBox(QStringLiteral("Du kör redan en instans av detta program. Det är inte tillåtet att köra fler då "
                              "krockar i databasen inte tas omhand."),
               QMessageBox::Critical, QStringLiteral("Varning"));
        return LoadResult::EndProgram;
    }

    lblVersion->setText(VersionText());
    return LoadResult::Started;
}

void frmSplash::Timer1_Timer()
{
    auto *step1 = new frm1();
    // With WA_DeleteOnClose, close() only schedules deletion, so this handler finishes normally. A
    // step 1 whose Form_Load fails is never shown and is released with deleteLater.
    close();
    if (step1->Form_Load())
        step1->show();
    else
        step1->deleteLater();
}

} // namespace pageron
