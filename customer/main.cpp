// The Customer program: the customer window for one customer number and
// auction, started by the main program.

#include "customer/frmRedigeraKund.h"
#include "platform/core/ProgramHeap.h"
#include "shared/ui/Manifest.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TestTrace.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    ConfigureProgramHeap();
    // Taken before Qt reads its own options, so that an auction word such as
    // "-style" reaches the window unchanged.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Customer"));
    InstallTestTraceIfAsked(app);
    SetProgramEndHandler([](int code) { QCoreApplication::exit(code); });

    customer::frmRedigeraKund window;
    switch (window.Form_Load(arguments)) {
    case customer::frmRedigeraKund::LoadResult::EndProgram: return 0;
    // Whoever started it learns that it could not run.
    case customer::frmRedigeraKund::LoadResult::NoDatabase: return 1;
    case customer::frmRedigeraKund::LoadResult::Show: break;
    }
    // Only a start that goes on writes beside the program: a refused one
    // leaves the program folder, which may hold the database, as it was.
    EnsureManifestFile();
    window.show();
    return app.exec();
}
