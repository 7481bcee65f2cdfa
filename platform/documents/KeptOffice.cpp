#include "platform/documents/KeptOffice.h"

#include "platform/core/ProcessGroup.h"
#include "platform/documents/OutputWait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The office's exit code when it wants to be started again (after it wrote
// a new profile at its first start).
constexpr int kRestartExitCode = 81;

// The converter: reads one JSON request per line on stdin ({"in": xlsx,
// "out": pdf, "wait": seconds to wait for the pipe}) and answers one JSON
// line ({"ok": bool, "refused": bool, "error": text}; "refused": the office
// answered that it could not load or store the document). It connects at
// its start (waiting up to argv[2] seconds), converts one empty workbook to
// warm the office up, and stays connected; a connection that broke is made
// again once per request. The document is loaded hidden, stored as PDF and
// closed.
constexpr char kConverterScript[] = R"PY(
import json, sys, time
import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.lang import DisposedException
from com.sun.star.uno import RuntimeException

def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p

pipe = sys.argv[1]
url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
desktop = None

def connect(deadline):
    while True:
        try:
            context = resolver.resolve(url)
            return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except NoConnectException:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.05)

def convert(source, target):
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0,
                                            (prop("Hidden", True), prop("ReadOnly", True)))
    if document is None:
        raise IOError("the office could not load the file")
    try:
        document.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", "calc_pdf_Export"),))
    finally:
        document.close(True)

def warm_up():
    # The office's first workbook read and first PDF load their libraries
    # (about a second): done here, before the first receipt asks.
    import os, tempfile
    folder = tempfile.mkdtemp()
    try:
        workbook = os.path.join(folder, "warm.xlsx")
        document = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        try:
            document.storeToURL(uno.systemPathToFileUrl(workbook), (prop("FilterName", "Calc Office Open XML"),))
        finally:
            document.close(True)
        convert(workbook, os.path.join(folder, "warm.pdf"))
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)

try:
    desktop = connect(time.monotonic() + float(sys.argv[2]))
    warm_up()
except Exception:
    desktop = None

def describe(e):
    return (type(e).__name__ + ": " + str(getattr(e, "Message", "") or e)).strip()

for line in sys.stdin:
    answer = {"ok": False, "refused": False, "error": ""}
    try:
        request = json.loads(line)
        deadline = time.monotonic() + float(request["wait"])
        for attempt in (1, 2):
            try:
                if desktop is None:
                    desktop = connect(deadline)
                convert(request["in"], request["out"])
                break
            except (DisposedException, RuntimeException):
                desktop = None
                if attempt == 2:
                    raise
        answer["ok"] = True
    except (NoConnectException, RuntimeException) as e:
        # No office answered (none came up, or its connection broke).
        answer["error"] = describe(e)
    except Exception as e:
        # The office answered: it could not load or store this document.
        answer["refused"] = True
        answer["error"] = describe(e)
    sys.stdout.write(json.dumps(answer) + "\n")
    sys.stdout.flush()
)PY";

std::optional<OfficePrograms> gPrograms;
std::optional<OfficeLimits> gLimits;
bool gEarlyStartAllowed = false;

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/klubbix");
}

// The office binary itself (soffice.bin), so that stopping it stops the
// office and not only its start-up wrapper, and so that its own exit code
// (81: start me again) reaches us; soffice when there is none.
QString OfficeBinary(const QString &soffice)
{
    if (soffice.isEmpty())
        return {};
    const QFileInfo wrapper(QFileInfo(soffice).canonicalFilePath());
    const QString bin = wrapper.absolutePath() + QStringLiteral("/soffice.bin");
    return QFileInfo::exists(bin) ? bin : soffice;
}

OfficePrograms InstalledPrograms()
{
    OfficePrograms programs;
    programs.oneOff = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    programs.office = OfficeBinary(programs.oneOff);
    programs.python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                          ? QStringLiteral("/usr/bin/python3")
                          : QStandardPaths::findExecutable(QStringLiteral("python3"));
    return programs;
}

// The office and the converter end with this program however it ends,
// killed included: the kernel kills them when the thread that started them
// (the program's main thread) is gone. Nothing of theirs needs saving: every
// document is loaded read-only and its PDF goes to a folder of ours. What
// runs in the started process before its program does.
std::function<void()> EndWithThisProgram()
{
    const pid_t program = getpid();
    return [program] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program ended before the line above took effect.
        if (::getppid() != program)
            ::_exit(1);
    };
}

// The profile of this program's office, held while the office may run. Two
// programs of one user (the desk's Klubbix and Customer) never share one:
// an office started on a profile that another office serves hands its work
// to that office and ends, and when the other program ended it would take
// its office, and our next document, with it. Each program locks the first
// free profile of a numbered row; a lock whose program is gone (killed) is
// free again, and its profile, already made, starts as fast as before.
class OfficeProfileSlot
{
public:
    QString folder()
    {
        if (!folder_.isEmpty())
            return folder_;
        QDir().mkpath(CacheFolder());
        constexpr int kSlots = 100;
        for (int slot = 1; slot <= kSlots; ++slot) {
            // The first keeps the name of the profile every program shared before.
            const QString name = slot == 1 ? QStringLiteral("office") : QStringLiteral("office-%1").arg(slot);
            auto lock = std::make_unique<QLockFile>(CacheFolder() + u'/' + name + QStringLiteral(".lock"));
            lock->setStaleLockTime(0);
            if (lock->tryLock(0)) {
                lock_ = std::move(lock);
                folder_ = OfficeProfile(name);
                return folder_;
            }
            // A folder that takes no lock file at all: the profile unlocked, as before.
            if (lock->error() != QLockFile::LockFailedError)
                break;
        }
        folder_ = OfficeProfile(QStringLiteral("office"));
        return folder_;
    }

    // The office is gone: another program may take the profile.
    void release()
    {
        lock_.reset();
        folder_.clear();
    }

private:
    std::unique_ptr<QLockFile> lock_;
    QString folder_;
};

class KeptOffice
{
public:
    static KeptOffice &instance()
    {
        static KeptOffice *office = [] {
            auto *o = new KeptOffice;
            qAddPostRoutine([] { KeptOffice::instance().stop(); });
            return o;
        }();
        return *office;
    }

    KeptOfficeCounts counts;

    void start()
    {
        const OfficePrograms programs = CurrentOfficePrograms();
        if (programs.office.isEmpty() || failedToStart_)
            return;
        if (!officeRunning())
            launchOffice(programs.office);
        if (!converterRunning())
            launchConverter(programs.python);
    }

    KeptOfficeAnswer convert(const QString &xlsx, const QString &pdf, QString *why)
    {
        if (busy_) {
            *why = QStringLiteral("the office is busy with another document");
            return KeptOfficeAnswer::Unanswered;
        }
        start();
        if (!officeRunning() && failedToStart_) {
            *why = QStringLiteral("the office could not be started");
            return KeptOfficeAnswer::Unanswered;
        }
        if (!converterRunning()) {
            *why = QStringLiteral("the converter could not be started");
            return KeptOfficeAnswer::Unanswered;
        }
        busy_ = true;
        // The office that comes up is waited for, one that ended is not (see
        // the wait below); one that lives is waited for as long as the answer is.
        const OfficeLimits limits = CurrentOfficeLimits();
        const int limitMs = limits.pipeMs + limits.conversionMs;
        QJsonObject request;
        request.insert(QStringLiteral("in"), QFileInfo(xlsx).absoluteFilePath());
        request.insert(QStringLiteral("out"), QFileInfo(pdf).absoluteFilePath());
        // The converter gives up on the pipe no sooner than this program
        // gives up on the answer: while the office lives it is coming up.
        request.insert(QStringLiteral("wait"), limitMs / 1000.0);
        converter_->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');

        QByteArray line;
        QProcess *converter = converter_;
        const OutputWaitEnd end = WaitForOutput(
            [&] {
                if (converter->canReadLine()) {
                    line = converter->readLine();
                    return true;
                }
                // An office that ended for good will never open its pipe.
                return converter->state() == QProcess::NotRunning || officeGone_;
            },
            limitMs, {converter, office_});
        busy_ = false;
        if (end != OutputWaitEnd::Done) {
            // The office lives and keeps the converter waiting: it would keep
            // the next document waiting just as long. It goes, and a fresh
            // one comes up for the next document meanwhile.
            replace();
            if (end == OutputWaitEnd::Stopped) {
                *why = QStringLiteral("stopped waiting");
                return KeptOfficeAnswer::Stopped;
            }
            *why = QStringLiteral("no answer from the office in %1 s").arg(limitMs / 1000);
            return KeptOfficeAnswer::NoAnswerInTime;
        }
        if (line.isEmpty()) {
            *why = officeGone_ ? QStringLiteral("the office ended with code %1").arg(lastExitCode_)
                               : QStringLiteral("the converter ended");
            // Gone: the next document starts a new converter.
            stopConverter();
            return KeptOfficeAnswer::Unanswered;
        }
        const QJsonObject answer = QJsonDocument::fromJson(line).object();
        if (!answer.value(QStringLiteral("ok")).toBool()) {
            *why = answer.value(QStringLiteral("error")).toString();
            return answer.value(QStringLiteral("refused")).toBool() ? KeptOfficeAnswer::Refused
                                                                   : KeptOfficeAnswer::Unanswered;
        }
        ++counts.conversions;
        return KeptOfficeAnswer::Converted;
    }

    void stop()
    {
        stopConverter();
        endOffice(5000);
        profile_.release();
    }

    void forgetFailures() { failedToStart_ = false; }

private:
    // Ends the office whole: where it is a start script (no soffice.bin
    // beside it), the office that script started too. With a grace it is
    // asked to end first.
    void endOffice(int graceMs)
    {
        if (!office_)
            return;
        QObject::disconnect(office_, nullptr, nullptr, nullptr);
        EndProcessGroup(*office_, graceMs);
        delete office_;
        office_ = nullptr;
    }

    // The office and its converter, hung, are ended at once (nothing of
    // theirs needs saving: every document is loaded read-only) and fresh
    // ones started on the same profile, in the background.
    void replace()
    {
        if (converter_)
            converter_->kill();
        stopConverter();
        endOffice(0);
        start();
    }

    bool officeRunning() const { return office_ && office_->state() != QProcess::NotRunning; }
    bool converterRunning() const { return converter_ && converter_->state() != QProcess::NotRunning; }

    QString pipeName(const QString &profile)
    {
        // One pipe per user and profile: only its owner can connect to it.
        return QStringLiteral("klubbix_%1_%2")
            .arg(getuid())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(profile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)));
    }

    // Starts the office; one more start is allowed when it asks for it (81).
    void launchOffice(const QString &program)
    {
        restartsLeft_ = 1;
        spawnOffice(program);
    }

    void spawnOffice(const QString &program)
    {
        if (office_) {
            QObject::disconnect(office_, nullptr, nullptr, nullptr);
            office_->deleteLater();
        }
        officeGone_ = false;
        const QString profile = profile_.folder();
        pipe_ = pipeName(profile);
        office_ = new QProcess;
        LeadOwnProcessGroup(*office_, EndWithThisProgram());
        office_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        office_->setStandardOutputFile(QProcess::nullDevice());
        QProcess *process = office_;
        QObject::connect(process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && process == office_) {
                failedToStart_ = true;
                officeGone_ = true;
            }
        });
        QObject::connect(process, &QProcess::finished, process,
                         [this, process, program](int code, QProcess::ExitStatus status) {
                             if (process != office_)
                                 return;
                             lastExitCode_ = code;
                             if (status == QProcess::NormalExit && code == kRestartExitCode && restartsLeft_ > 0) {
                                 --restartsLeft_;
                                 spawnOffice(program);
                                 return;
                             }
                             // Code 0: another office of this user took over the
                             // profile and serves its pipe; its answer is awaited.
                             officeGone_ = !(status == QProcess::NormalExit && code == 0);
                         });
        ++counts.officeStarts;
        office_->start(program,
                       {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                        QStringLiteral("--nologo"), QStringLiteral("--nodefault"), OfficeProfileArgument(profile),
                        QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe_)});
    }

    void launchConverter(const QString &python)
    {
        stopConverter();
        if (python.isEmpty())
            return;
        converter_ = new QProcess;
        converter_->setChildProcessModifier(EndWithThisProgram());
        converter_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ++counts.converterStarts;
        converter_->start(python, {QStringLiteral("-c"), QString::fromUtf8(kConverterScript), pipe_,
                                   QString::number(CurrentOfficeLimits().pipeMs / 1000.0)});
        if (!converter_->waitForStarted())
            stopConverter();
    }

    void stopConverter()
    {
        if (!converter_)
            return;
        converter_->closeWriteChannel();
        if (!converter_->waitForFinished(2000)) {
            converter_->kill();
            converter_->waitForFinished(2000);
        }
        delete converter_;
        converter_ = nullptr;
    }

    OfficeProfileSlot profile_;
    QProcess *office_ = nullptr;
    QProcess *converter_ = nullptr;
    QString pipe_;
    int restartsLeft_ = 0;
    int lastExitCode_ = 0;
    bool officeGone_ = false;
    bool failedToStart_ = false;
    bool busy_ = false;
};

} // namespace

void SetOfficePrograms(const std::optional<OfficePrograms> &programs)
{
    KeptOffice::instance().stop();
    KeptOffice::instance().forgetFailures();
    gPrograms = programs;
}

OfficePrograms CurrentOfficePrograms()
{
    if (!gPrograms)
        return InstalledPrograms();
    const OfficePrograms installed = InstalledPrograms();
    OfficePrograms programs = *gPrograms;
    if (programs.office.isEmpty())
        programs.office = installed.office;
    if (programs.oneOff.isEmpty())
        programs.oneOff = installed.oneOff;
    if (programs.python.isEmpty())
        programs.python = installed.python;
    return programs;
}

void AllowEarlyOfficeStart() { gEarlyStartAllowed = true; }

void StartOfficeEarly()
{
    if (gEarlyStartAllowed)
        StartKeptOffice();
}

void StartKeptOffice() { KeptOffice::instance().start(); }

void StopKeptOffice() { KeptOffice::instance().stop(); }

KeptOfficeAnswer ConvertThroughKeptOffice(const QString &xlsx, const QString &pdf, QString *why)
{
    QString reason;
    const KeptOfficeAnswer answer = KeptOffice::instance().convert(xlsx, pdf, &reason);
    if (why)
        *why = reason;
    return answer;
}

KeptOfficeCounts KeptOfficeStatistics() { return KeptOffice::instance().counts; }

OfficeLimits CurrentOfficeLimits() { return gLimits.value_or(OfficeLimits{}); }

void SetOfficeLimits(const std::optional<OfficeLimits> &limits) { gLimits = limits; }

QString OfficeProfile(const QString &name)
{
    const QString folder = CacheFolder() + u'/' + name;
    const QString settings = folder + QStringLiteral("/user/registrymodifications.xcu");
    if (!QFile::exists(settings)) {
        QDir().mkpath(folder + QStringLiteral("/user"));
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
                "oor:op=\"fuse\"><value>0</value></prop></item>\n"
                "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"ODFRecalcMode\" "
                "oor:op=\"fuse\"><value>0</value></prop></item>\n"
                "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
                "oor:op=\"fuse\"><value>sv-SE</value></prop></item>\n"
                "</oor:items>\n");
        }
    }
    return folder;
}

QString OfficeProfileArgument(const QString &folder)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}
