/*
 * Implements the two-step document output. OfficeOutput::prepare writes the workbook: atomically
 * to the save path, to a time-stamped file in the show folder, or to a temporary folder where it
 * is converted to PDF. deliver() then opens the file, copies it, or sends it to lp. ConvertToPdf
 * tries the kept office first and falls back to one soffice run in a locked profile only when the
 * kept office gave no usable answer for another reason. Test hooks (a printer chooser, a
 * default-printer lookup and a replacement output) are file-level globals that take over whenever
 * they are set.
 */
#include "platform/documents/DocumentOutput.h"

#include "platform/documents/KeptOffice.h"
#include "platform/documents/OutputWait.h"
#include "platform/core/ProcessGroup.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PagePrinter.h"
#include "platform/core/PlatformText.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>


namespace {

// Set by SetPrinterChooser; when non-empty, ChoosePrinter returns its answer without showing any
// dialog.
std::function<PrinterChoice()> gChooser;
// Not owned; nullptr makes CurrentDocumentOutput return its static OfficeOutput.
DocumentOutput *gOutput = nullptr;

// Limits in milliseconds for one soffice conversion and one lp run; the conversion limit is also
// how long ConvertOnce waits for its profile lock.
constexpr int kConvertTimeoutMs = 120000;
constexpr int kPrintTimeoutMs = 60000;

QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/klubbix");
}

// QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed or short
// write leaves any earlier file as it was; the message names the native path and Qt's reason.
bool WriteAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = Worded(PlatformText::FileNotSaved) + u' ' + QDir::toNativeSeparators(path) +
                     QStringLiteral(" (") + file.errorString() + u')';
        return false;
    }
    return true;
}

// A name that is safe as a file name: no folder separators or control characters.
QString FileSafe(QString name)
{
    // Characters below 32 and ':' become '_' as well; the name is cut to 80 units before trimming,
    // so the result may be shorter and may be empty.
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c == u':')
            c = u'_';
    return name.left(80).trimmed();
}

// Runs `program` to its end; its output, or why it failed, in *output. For
// a document going out (`goingOut`) it is waited for as WaitForOutput waits:
// the windows repaint and the user may stop waiting (*stopped then set).
// One that does not end in time, or is no longer waited for, is ended with
// what it started: the office's start script (soffice) leaves the office
// itself running otherwise.
bool Run(const QString &program, const QStringList &arguments, int timeoutMs, QString *output, bool goingOut = false,
         bool *stopped = nullptr)
{
    // Merged channels put the program's error messages into the same text that is returned on
    // failure.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    LeadOwnProcessGroup(process);
    process.start(program, arguments);
    // *output is written without a check for null, so every caller passes it.
    if (!process.waitForStarted()) {
        *output = process.errorString();
        return false;
    }
    // Only a document going out uses WaitForOutput, which can end as Stopped; otherwise a plain
    // blocking wait gives Done or OutOfTime.
    const OutputWaitEnd end =
        goingOut ? WaitForOutput([&] { return process.state() == QProcess::NotRunning; }, timeoutMs, {&process})
        : process.waitForFinished(timeoutMs) ? OutputWaitEnd::Done
                                             : OutputWaitEnd::OutOfTime;
    if (end != OutputWaitEnd::Done) {
        EndProcessGroup(process);
        if (stopped)
            *stopped = end == OutputWaitEnd::Stopped;
        *output = end == OutputWaitEnd::Stopped
                      ? Worded(PlatformText::OutputWaitStopped)
                      : Worded(PlatformText::ProgramNoAnswer).arg(QFileInfo(program).fileName()).arg(timeoutMs / 1000);
        return false;
    }
    *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A missing file and an empty one both count as not made, since QFileInfo reports size 0 for both.
bool PdfMade(const QString &pdf) { return QFileInfo(pdf).size() > 0; }

// One soffice run for one file into `format` ("pdf", "xlsx"), in a profile
// of its own that one conversion uses at a time. A PDF is a document going
// out (see Run).
bool ConvertOnce(const QString &soffice, const QString &xlsx, const QString &pdf, QString *output,
                 const QString &format = QStringLiteral("pdf"), bool *stopped = nullptr)
{
    // Every one-off run uses the same profile, 'office-once'; tryLock waits up to
    // kConvertTimeoutMs for another run to release it, and the answer is 'busy' after that.
    const QString profile = OfficeProfile(QStringLiteral("office-once"));
    QLockFile lock(profile + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kConvertTimeoutMs)) {
        *output = QStringLiteral("busy");
        return false;
    }
    // The conversion goes into a fresh temporary folder, removed when `out` leaves scope, so only
    // the file moved or copied to `pdf` remains.
    QTemporaryDir out;
    // Only a PDF run waits as a document going out; an xlsx conversion blocks until it ends or
    // times out.
    Run(soffice,
        {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
         OfficeProfileArgument(profile), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), out.path(),
         xlsx},
        kConvertTimeoutMs, output, format == QLatin1String("pdf"), stopped);
    // soffice says 0 even when the file could not be loaded: the file made tells.
    const QString made = out.filePath(QFileInfo(xlsx).completeBaseName() + u'.' + format);
    if (!PdfMade(made))
        return false;
    // The target is removed first because rename does not replace an existing file; copy is tried
    // when rename fails.
    QFile::remove(pdf);
    return QFile::rename(made, pdf) || QFile::copy(made, pdf);
}

} // namespace

// --- Printer dialog -----------------------------------------------------------

PrinterChoice ChoosePrinter(QWidget *parent)
{
    // A scripted chooser replaces the dialog entirely, cancellation and copies included.
    if (gChooser)
        return gChooser();
    QPrinter printer;
    PrinterChoice choice;
    if (!ShowPrinterDialog(printer, parent)) {
        choice.cancelled = true;
        return choice;
    }
    // Printing into a PDF file fills only pdfFile, and a real printer fills only the queue name;
    // deliver() tells the two apart by pdfFile.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printer = printer.printerName();
    choice.copies = printer.copyCount();
    return choice;
}

void SetPrinterChooser(std::function<PrinterChoice()> chooser) { gChooser = std::move(chooser); }

namespace {
std::function<std::optional<QString>()> gDefaultPrinter;
}

std::optional<QString> DefaultPrinter()
{
    if (gDefaultPrinter)
        return gDefaultPrinter();
    // No installed printer gives nullopt; otherwise the default name is returned, which may be
    // empty.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return std::nullopt;
    return QPrinterInfo::defaultPrinterName();
}

void SetDefaultPrinterLookup(std::function<std::optional<QString>()> lookup) { gDefaultPrinter = std::move(lookup); }

// --- The current output -----------------------------------------------------------

DocumentOutput &CurrentDocumentOutput()
{
    // The real output is built on first use and lives until the program ends.
    static OfficeOutput real;
    return gOutput ? *gOutput : real;
}

void SetDocumentOutput(DocumentOutput *output) { gOutput = output; }

// --- Conversion -----------------------------------------------------------------------

bool ConvertToPdf(const QString &xlsxFile, const QString &pdfFile, QString *error)
{
    // Without soffice nothing is tried, not even the kept office.
    const QString soffice = CurrentOfficePrograms().oneOff;
    if (soffice.isEmpty()) {
        if (error)
            *error = Worded(PlatformText::OfficeMissingToPrint);
        return false;
    }
    // An old PDF is removed so that PdfMade cannot mistake a previous file for the new one.
    QFile::remove(pdfFile);
    // soffice says "done" even when the file could not be loaded: the PDF made tells.
    QString why;
    const KeptOfficeAnswer answer = ConvertThroughKeptOffice(xlsxFile, pdfFile, &why);
    // Converted alone is not enough: the file must exist and be non-empty. A Converted answer with
    // no PDF falls through to the one-off run.
    if (answer == KeptOfficeAnswer::Converted && PdfMade(pdfFile))
        return true;
    // A document the office could not read is not tried again by another;
    // nor is one the user stopped waiting for, or one an office that hangs
    // kept waiting for its whole limit: the one-off conversion would only
    // add a wait of its own (that office is replaced for the next document).
    if (answer == KeptOfficeAnswer::Refused) {
        if (error)
            *error = Worded(PlatformText::OfficeMadeNoPdf) + u' ' + why;
        return false;
    }
    if (answer == KeptOfficeAnswer::Stopped) {
        if (error)
            *error = Worded(PlatformText::OutputWaitStopped);
        return false;
    }
    if (answer == KeptOfficeAnswer::NoAnswerInTime) {
        qWarning("The kept office did not convert %s (%s); it was ended and started anew.", qPrintable(xlsxFile),
                 qPrintable(why));
        if (error) {
            // The message states the kept office's own limit in seconds, pipe wait plus
            // conversion: for example, 30000 + 60000 ms reads as 90.
            const OfficeLimits limits = CurrentOfficeLimits();
            *error = Worded(PlatformText::OfficeNoAnswer).arg((limits.pipeMs + limits.conversionMs) / 1000);
        }
        return false;
    }
    // Only an Unanswered reply, or a Converted one without a PDF, gets here; an empty reason is
    // not worth a warning.
    if (!why.isEmpty())
        qWarning("The kept office did not convert %s (%s); converting it once by itself.", qPrintable(xlsxFile),
                 qPrintable(why));
    QString output;
    bool stopped = false;
    if (ConvertOnce(soffice, xlsxFile, pdfFile, &output, QStringLiteral("pdf"), &stopped))
        return true;
    // A stop already carries its message from Run; otherwise the office's output, when there is
    // any, follows the generic reason.
    if (error)
        *error = stopped ? output
                         : Worded(PlatformText::OfficeMadeNoPdf) + (output.isEmpty() ? QString() : u' ' + output);
    return false;
}

bool ConvertToXlsx(const QString &workbook, const QString &xlsxFile, QString *error)
{
    const QString soffice = CurrentOfficePrograms().oneOff;
    if (soffice.isEmpty()) {
        if (error)
            *error = Worded(PlatformText::OfficeMissing);
        return false;
    }
    QFile::remove(xlsxFile);
    QString output;
    // No stopped flag is passed, since an xlsx conversion blocks and cannot be stopped.
    if (ConvertOnce(soffice, workbook, xlsxFile, &output, QStringLiteral("xlsx")))
        return true;
    if (error)
        *error = Worded(PlatformText::OfficeCannotReadWorkbook) +
                 (output.isEmpty() ? QString() : u' ' + output);
    return false;
}

// --- The real output --------------------------------------------------------------

QString OfficeOutput::ShowFolder() { return CacheFolder() + QStringLiteral("/documents"); }

std::optional<PreparedDocument> OfficeOutput::prepare(const Document &document, const OutputRequest &request,
                                                      QString *error)
{
    PreparedDocument prepared;
    prepared.mode = request.mode;
    prepared.name = document.name;
    prepared.printer = request.printer;
    switch (request.mode) {
    case OutputMode::Save:
        // Save writes the final file here already, so deliver() has nothing left to do for it.
        if (!WriteAtomically(request.savePath, document.xlsx, error))
            return std::nullopt;
        prepared.file = request.savePath;
        return prepared;
    case OutputMode::Show: {
        const QString folder = ShowFolder();
        QDir().mkpath(folder);
        // Shown files may still be open; only week-old ones are cleared.
        const QDateTime weekAgo = QDateTime::currentDateTime().addDays(-7);
        // Only .xlsx files last modified more than seven days ago are removed; a failed removal is
        // ignored.
        for (const QFileInfo &old : QDir(folder).entryInfoList({QStringLiteral("*.xlsx")}, QDir::Files))
            if (old.lastModified() < weekAgo)
                QFile::remove(old.absoluteFilePath());
        // The time stamp to the millisecond keeps two shows of the same name within one second
        // apart.
        prepared.file = folder + u'/' + FileSafe(document.name) + u' ' +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmsszzz")) +
                        QStringLiteral(".xlsx");
        if (!WriteAtomically(prepared.file, document.xlsx, error))
            return std::nullopt;
        return prepared;
    }
    case OutputMode::Print: {
        // The conversion takes a moment: the hourglass shows, the windows
        // repaint (no closed dialog left painted) and keys and clicks wait.
        std::optional<WaitCursor> wait;
        // Without a QApplication (a console or test run) no wait cursor is set.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            wait.emplace();
        // Shared so that PreparedDocument::keep holds the folder, and the PDF in it, until the
        // last copy has gone out; any earlier return deletes the folder.
        auto dir = std::make_shared<QTemporaryDir>();
        if (!dir->isValid()) {
            if (error)
                *error = dir->errorString();
            return std::nullopt;
        }
        const QString xlsx = dir->filePath(QStringLiteral("document.xlsx"));
        if (!WriteAtomically(xlsx, document.xlsx, error))
            return std::nullopt;
        prepared.file = dir->filePath(QStringLiteral("document.pdf"));
        // ConvertToPdf fills *error itself when it fails.
        if (!ConvertToPdf(xlsx, prepared.file, error))
            return std::nullopt;
        prepared.keep = dir;
        return prepared;
    }
    }
    return std::nullopt;
}

bool OfficeOutput::deliver(const PreparedDocument &prepared, QString *error)
{
    switch (prepared.mode) {
    case OutputMode::Save:
        return true;
    case OutputMode::Show:
        // A false result is reported through *error; the lambda gives OpenWithDesktop a warning
        // box with the same text.
        if (OpenWithDesktop(QUrl::fromLocalFile(prepared.file),
                            [file = prepared.file] { MsgBox(FileNotOpenedText(file), QMessageBox::Warning); }))
            return true;
        if (error)
            *error = FileNotOpenedText(prepared.file);
        return false;
    case OutputMode::Print: {
        // Printing into a file copies the prepared PDF to the chosen path, so lp is not needed.
        if (!prepared.printer.pdfFile.isEmpty()) {
            QFile pdf(prepared.file);
            if (!pdf.open(QIODevice::ReadOnly)) {
                if (error)
                    *error = pdf.errorString();
                return false;
            }
            return WriteAtomically(prepared.printer.pdfFile, pdf.readAll(), error);
        }
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty()) {
            if (error)
                *error = Worded(PlatformText::PrintProgramMissing);
            return false;
        }
        QStringList arguments;
        if (!prepared.printer.printer.isEmpty())
            arguments << QStringLiteral("-d") << prepared.printer.printer;
        // One copy per call ('-n 1'), since callers repeat deliver() for copies; '--' keeps a file
        // name beginning with '-' from being read as an option.
        arguments << QStringLiteral("-n") << QStringLiteral("1") << QStringLiteral("--") << prepared.file;
        QString output;
        bool stopped = false;
        // The print job counts as going out: the user may stop waiting, and lp's process group is
        // ended then.
        if (Run(lp, arguments, kPrintTimeoutMs, &output, true, &stopped))
            return true;
        if (error)
            *error = stopped ? output : Worded(PlatformText::PrinterRefused) + u' ' + output;
        return false;
    }
    }
    return false;
}

// --- The recording fake -------------------------------------------------------------

std::optional<PreparedDocument> RecordingOutput::prepare(const Document &document, const OutputRequest &request,
                                                         QString *error)
{
    // Every call is recorded before the failure check, so failed prepares appear in `calls` too.
    calls.append({Call::Prepare, request.mode, document.name, document.xlsx, request.printer, request.savePath});
    if (!failPrepare.isEmpty()) {
        if (error)
            *error = failPrepare;
        return std::nullopt;
    }
    PreparedDocument prepared;
    prepared.mode = request.mode;
    prepared.name = document.name;
    prepared.printer = request.printer;
    // The fake writes nothing: file is just the save path, which is empty outside Save.
    prepared.file = request.savePath;
    preparedBytes_.append(document.xlsx);
    // keep holds the index into preparedBytes_, so deliver() can record exactly the bytes that
    // were prepared.
    prepared.keep = std::make_shared<qsizetype>(preparedBytes_.size() - 1);
    return prepared;
}

bool RecordingOutput::deliver(const PreparedDocument &prepared, QString *error)
{
    // The PreparedDocument must come from this fake's prepare(), since only then does keep hold a
    // qsizetype.
    const qsizetype index = *std::static_pointer_cast<qsizetype>(prepared.keep);
    // value() gives an empty array for an index out of range.
    calls.append({Call::Deliver, prepared.mode, prepared.name, preparedBytes_.value(index), prepared.printer, {}});
    // onDeliver runs before the failure check, so it runs for failing deliveries too.
    if (onDeliver)
        onDeliver();
    if (!failDeliver.isEmpty()) {
        if (error)
            *error = failDeliver;
        return false;
    }
    return true;
}

// One entry per deliver() call, failed ones included, because recording comes before the failure
// check.
QList<QByteArray> RecordingOutput::delivered() const
{
    QList<QByteArray> out;
    for (const Call &call : calls)
        if (call.kind == Call::Deliver)
            out << call.xlsx;
    return out;
}

int RecordingOutput::count(Call::Kind kind) const
{
    return int(std::count_if(calls.begin(), calls.end(), [kind](const Call &c) { return c.kind == kind; }));
}
