// The web page generator pageron: writes an auction's result page as HTML.

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramHeap.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/SingleInstance.h"
#include "shared/ui/TestTrace.h"
#include "webpublish/pageron/frmSplash.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ConfigureProgramHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pageron"));
    InstallTestTraceIfAsked(app);

    // Held for the program's life: a copy started later sees it.
    SingleInstance instance(ProgramFolder() + u'/' + ProgramFileName());

    SetProgramEndHandler([](int code) { QCoreApplication::exit(code); });
    auto *splash = new pageron::frmSplash(instance.anotherCopyRunning());
    if (splash->Form_Load() == pageron::frmSplash::LoadResult::EndProgram) {
        delete splash;
        return 1;
    }
    return app.exec();
}
