// The auction-room program Display: the splash window starts everything else.

#include "display/LiveScreen.h"
#include "display/frmSplash.h"
#include "platform/core/ProgramHeap.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/SingleInstance.h"
#include "shared/ui/TestTrace.h"

#include "platform/core/ProgramFolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ConfigureProgramHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("display"));
    InstallTestTraceIfAsked(app);
    display::InstallFontSubstitutes();

    // Held for the program's life: a copy started later sees it.
    SingleInstance instance(ProgramFolder() + u'/' + ProgramFileName());

    SetProgramEndHandler([](int code) { QCoreApplication::exit(code); });
    auto *splash = new display::frmSplash(instance.anotherCopyRunning());
    if (const std::optional<int> end = splash->Form_Load()) {
        delete splash;
        return *end;
    }
    return app.exec();
}
