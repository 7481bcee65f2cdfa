#include "platform/documents/OutputWait.h"

#include "platform/core/PlatformText.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// The small window of a long wait: a moving bar and the button that stops
// waiting. The button takes no focus and is no default, so that a key typed
// for the window behind (Enter, the space bar) does not press it.
QProgressDialog *MakeWaitWindow()
{
    auto *window = new QProgressDialog(QApplication::activeWindow());
    window->setObjectName(QString::fromLatin1(kOutputWaitWindowName));
    window->setWindowTitle(QCoreApplication::applicationName());
    window->setWindowModality(Qt::ApplicationModal);
    window->setLabelText(Worded(PlatformText::OutputUnderWay));
    auto *stop = new QPushButton(Worded(PlatformText::StopWaiting), window);
    stop->setObjectName(QString::fromLatin1(kStopWaitingButtonName));
    stop->setAutoDefault(false);
    stop->setDefault(false);
    stop->setFocusPolicy(Qt::NoFocus);
    window->setCancelButton(stop);
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setRange(0, 0);
    return window;
}

} // namespace

OutputWaitEnd WaitForOutput(const std::function<bool()> &done, int timeoutMs, const QList<QProcess *> &processes)
{
    if (done())
        return OutputWaitEnd::Done;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    bool finished = false;
    bool windowDue = false;
    OutputWaitEnd end = OutputWaitEnd::OutOfTime;
    const auto finish = [&](OutputWaitEnd how) {
        if (finished)
            return;
        finished = true;
        end = how;
        loop.quit();
    };
    const auto look = [&] {
        if (finished)
            return;
        if (done())
            finish(OutputWaitEnd::Done);
        else if (deadline.hasExpired())
            finish(OutputWaitEnd::OutOfTime);
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, look);
    for (QProcess *process : processes) {
        if (!process)
            continue;
        QObject::connect(process, &QProcess::readyReadStandardOutput, &loop, look);
        QObject::connect(process, &QProcess::finished, &loop, look);
    }
    tick.start(25);

    // A program without windows only waits.
    QTimer windowTimer;
    windowTimer.setSingleShot(true);
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QObject::connect(&windowTimer, &QTimer::timeout, &loop, [&] {
            if (finished)
                return;
            windowDue = true;
            loop.quit();
        });
        windowTimer.start(kOutputWaitWindowAfterMs);
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished || !windowDue)
        return end;

    // The window takes the keys and clicks from now on, the others wait
    // behind it; the pointer is the plain one over it.
    QPointer<QProgressDialog> window = MakeWaitWindow();
    QObject::connect(window, &QProgressDialog::canceled, &loop, [&] { finish(OutputWaitEnd::Stopped); });
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    window->show();
    loop.exec();
    QApplication::restoreOverrideCursor();
    delete window.data();
    return end;
}
