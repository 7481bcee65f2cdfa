#include "shared/ui/TestTrace.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class TestTrace : public QObject
{
public:
    explicit TestTrace(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && !widget->objectName().isEmpty()) {
                std::fprintf(stderr, "WINDOW %s\n", widget->objectName().toUtf8().constData());
                // The texts a question's Yes and No would show, in the
                // language the start-up gave Qt.
                if (widget->objectName() == QLatin1String("frmStart"))
                    std::fprintf(stderr, "QUESTION BUTTONS %s\n",
                                 ButtonTexts(QMessageBox::Yes | QMessageBox::No).join(u'|').toUtf8().constData());
                std::fflush(stderr);
            }
        }
        return false;
    }
};

} // namespace

void InstallTestTraceIfAsked(QApplication &app)
{
    if (qEnvironmentVariableIntValue("KLUBBIX_TEST_TRACE") != 1)
        return;
    app.installEventFilter(new TestTrace(&app));
    SetMessageHook([](const ShownMessage &shown) {
        std::fprintf(stderr, "MSGBOX %d: %s\n", int(shown.icon), shown.text.toUtf8().constData());
        std::fprintf(stderr, "BUTTONS %s\n", shown.buttonTexts.join(u'|').toUtf8().constData());
        std::fflush(stderr);
        for (auto answer : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::No})
            if (shown.buttons & answer)
                return answer;
        return QMessageBox::NoButton;
    });
}
