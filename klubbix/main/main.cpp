// The main program Klubbix: the splash window starts everything else.

#include "Manifest.h"
#include "MessageBox.h"
#include "ProgramEnd.h"
#include "ProgramFolder.h"
#include "SingleInstance.h"
#include "frmSplash.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

// KLUBBIX_TEST_TRACE=1 lets the program tests watch a real start: every
// message box is written to stderr and answered with its safest button, and
// every window is named on stderr when it shows.
class TestTrace : public QObject
{
public:
    static void InstallIfAsked(QApplication &app)
    {
        if (qEnvironmentVariableIntValue("KLUBBIX_TEST_TRACE") != 1)
            return;
        app.installEventFilter(new TestTrace(&app));
        SetMessageHook([](const ShownMessage &shown) {
            std::fprintf(stderr, "MSGBOX %d: %s\n", int(shown.icon), shown.text.toUtf8().constData());
            std::fflush(stderr);
            for (auto answer : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No})
                if (shown.buttons & answer)
                    return answer;
            return QMessageBox::NoButton;
        });
    }

protected:
    explicit TestTrace(QObject *parent) : QObject(parent) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && !widget->objectName().isEmpty()) {
                std::fprintf(stderr, "WINDOW %s\n", widget->objectName().toUtf8().constData());
                std::fflush(stderr);
            }
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klubbix"));
    TestTrace::InstallIfAsked(app);

    // Held for the program's life: a copy started later sees it.
    SingleInstance instance(ProgramFolder() + u'/' + ProgramFileName());

    SetProgramEndHandler([](int code) { QCoreApplication::exit(code); });
    auto *splash = new frmSplash(instance.anotherCopyRunning());
    if (splash->Form_Load() == frmSplash::LoadResult::EndProgram) {
        delete splash;
        return 1;
    }
    return app.exec();
}
