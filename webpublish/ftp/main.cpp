// The FTP publisher KlubbixFTP: uploads a copy of the shared database to the
// web host. Started by Klubbix without arguments; no second-copy check.

#include "platform/core/ProgramHeap.h"
#include "shared/core/QtTranslations.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TestTrace.h"
#include "webpublish/ftp/frmFTP.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    ConfigureProgramHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KlubbixFTP"));
    // The program ends through its end commands, which store the settings.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTestTraceIfAsked(app);
    // The publisher speaks Swedish only (it reads no lang.sav): so do Qt's
    // own buttons and dialogs.
    LoadQtTranslations(QStringLiteral("Svenska"));

    std::optional<int> ended;
    SetProgramEndHandler([&ended](int code) {
        ended = code;
        QCoreApplication::exit(code);
    });
    klubbixftp::frmFTP window;
    window.Form_Load();
    if (ended)
        return *ended;
    return app.exec();
}
