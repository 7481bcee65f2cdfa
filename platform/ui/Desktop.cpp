#include "platform/ui/Desktop.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/PlatformText.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::function<bool(const QUrl &)> &fileOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// The desktop's opener of files. It ends at once when no program takes the
// file ("no method available", exit code 3 and the like); with a program it
// may end only when that program does, so it is watched, never waited for.
bool openLocalFile(const QUrl &url, const std::function<void()> &notOpened)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toLocalFile()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, notOpened](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && notOpened)
                             notOpened();
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace

bool OpenWithDesktop(const QUrl &url, const std::function<void()> &notOpened)
{
    if (url.isEmpty())
        return false;
    if (!url.isLocalFile())
        return QDesktopServices::openUrl(url);
    if (fileOpener())
        return fileOpener()(url);
    return openLocalFile(url, notOpened);
}

void SetDesktopFileOpener(std::function<bool(const QUrl &url)> opener)
{
    fileOpener() = std::move(opener);
}

QString FileNotOpenedText(const QString &path)
{
    return Worded(PlatformText::FileNotOpenedByDesktop) +
           u'\n' + QDir::toNativeSeparators(path);
}

bool OpenFileOrSay(const QString &path, QWidget *parent)
{
    QPointer<QWidget> over(parent);
    auto say = [over, path] { MsgBox(FileNotOpenedText(path), QMessageBox::Warning, QString(), QMessageBox::Ok, over); };
    if (OpenWithDesktop(QUrl::fromLocalFile(path), say))
        return true;
    say();
    return false;
}
