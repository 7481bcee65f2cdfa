// The main program Klubbix: the splash window starts everything else.

#include "klubbix/main/frmSplash.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramHeap.h"
#include "platform/documents/KeptOffice.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/SingleInstance.h"
#include "shared/ui/TestTrace.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ConfigureProgramHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klubbix"));
    InstallTestTraceIfAsked(app);

    // Held for the program's life: a copy started later sees it.
    SingleInstance instance(ProgramFolder() + u'/' + ProgramFileName());

    // Opening an auction starts the office for the receipts in the background.
    AllowEarlyOfficeStart();

    SetProgramEndHandler([](int code) { QCoreApplication::exit(code); });
    auto *splash = new klubbix::frmSplash(instance.anotherCopyRunning());
    if (splash->Form_Load() == klubbix::frmSplash::LoadResult::EndProgram) {
        delete splash;
        return 1;
    }
    return app.exec();
}
