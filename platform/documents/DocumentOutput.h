#pragma once
// Where a finished document goes: printed, shown in the desktop's spreadsheet
// program, or saved to a file. One small interface, a real implementation
// (LibreOffice and the print system) and a recording fake for tests.
//
// Going out takes two steps, so that a writer can commit its database rows
// in between: prepare() does everything that can fail before the document
// leaves (print: the conversion to PDF; show: the file in the user's document
// folder; save: the file at its path, replaced atomically), and deliver()
// sends it (print: one copy to the printer, or the PDF to the file chosen in
// the dialog; show: opens the file with the desktop's default application;
// save: nothing more). Copies call deliver() once each: one conversion serves
// them all. Failures come back as a reason the caller shows.
//
//   DocumentOutput &out = CurrentDocumentOutput();
//   auto prepared = out.prepare(document, request, &error);   // may fail: nothing written yet
//   ... write the document's rows ...
//   for (int i = 0; i < copies; ++i) out.deliver(*prepared, &error);

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// A finished workbook and a short name that says what it is ("KVITTO 12
// kund 7"); the name becomes part of the file name of a shown document.
struct Document
{
    QByteArray xlsx;
    QString name;
};

// The answer of the printer dialog.
struct PrinterChoice
{
    bool cancelled = false;
    QString printer;  // the print queue; empty: the system's default
    QString pdfFile;  // set when the dialog chose printing into a PDF file
    int copies = 1;   // what the dialog asked for; callers loop themselves
};

// Shows the printer dialog (ShowPrinterDialog of PagePrinter.h) and returns
// the choice. Tests replace the whole choice with SetPrinterChooser.
PrinterChoice ChoosePrinter(QWidget *parent = nullptr);
// Installs a scripted dialog; an empty function restores the real one.
void SetPrinterChooser(std::function<PrinterChoice()> chooser);

// The system's default printer (its queue name; empty when the print system
// names none), or nullopt when no printer is installed at all. Tests replace
// the lookup with SetDefaultPrinterLookup.
std::optional<QString> DefaultPrinter();
void SetDefaultPrinterLookup(std::function<std::optional<QString>()> lookup);

enum class OutputMode { Print, Show, Save };

struct OutputRequest
{
    OutputMode mode = OutputMode::Print;
    PrinterChoice printer; // Print
    QString savePath;      // Save
};

// What prepare() made ready; deliver() sends it.
struct PreparedDocument
{
    OutputMode mode = OutputMode::Print;
    QString name;
    QString file;          // the PDF (print), the shown file (show), the saved file (save)
    PrinterChoice printer;
    std::shared_ptr<void> keep; // holds temporary files for as long as the copies go out
};

class DocumentOutput
{
public:
    virtual ~DocumentOutput() = default;
    virtual std::optional<PreparedDocument> prepare(const Document &document, const OutputRequest &request,
                                                    QString *error) = 0;
    virtual bool deliver(const PreparedDocument &prepared, QString *error) = 0;
};

// The output every writer uses: the real one unless a test installed another.
DocumentOutput &CurrentDocumentOutput();
// Installs an output (tests); nullptr restores the real one. Not owned.
void SetDocumentOutput(DocumentOutput *output);

// The real output: LibreOffice headless for the PDF, `lp` for the printer,
// OpenWithDesktop (platform/ui/Desktop.h) to show, QSaveFile to save.
class OfficeOutput : public DocumentOutput
{
public:
    std::optional<PreparedDocument> prepare(const Document &document, const OutputRequest &request,
                                            QString *error) override;
    bool deliver(const PreparedDocument &prepared, QString *error) override;

    // The folder of shown documents (per user). Files there are never
    // deleted while they may be open: only those older than a week go.
    static QString ShowFolder();
};

// Converts an .xlsx file into a PDF with LibreOffice headless, in a private
// profile in the user's cache folder (recalculating on load, Swedish
// locale), through the office kept running for the program and its
// converter (KeptOffice.h), waiting for the office to come up; when it
// cannot be reached, one soffice run converts the file instead. It is
// waited for as OutputWait.h says (the windows repaint, a long wait can be
// stopped); an office that hangs fails the document at its limit, without
// a second wait for a one-off run, and is replaced for the next one. True
// when the PDF exists and is not empty.
bool ConvertToPdf(const QString &xlsxFile, const QString &pdfFile, QString *error);

// Converts any workbook LibreOffice reads (.xls) into an .xlsx with the
// stored results of its formulas, one soffice run in a private profile.
bool ConvertToXlsx(const QString &workbook, const QString &xlsxFile, QString *error);

// A test's output: records every call and answers as told.
class RecordingOutput : public DocumentOutput
{
public:
    struct Call
    {
        enum Kind { Prepare, Deliver } kind;
        OutputMode mode;
        QString name;
        QByteArray xlsx;       // Prepare
        PrinterChoice printer;
        QString savePath;      // Prepare of a save
    };
    QList<Call> calls;
    // Set to make the next calls fail with this reason.
    QString failPrepare;
    QString failDeliver;
    // Called at each deliver(), before it answers (a test can look at the
    // database from there).
    std::function<void()> onDeliver;

    std::optional<PreparedDocument> prepare(const Document &document, const OutputRequest &request,
                                            QString *error) override;
    bool deliver(const PreparedDocument &prepared, QString *error) override;

    // The documents delivered, in order (one per printed copy).
    QList<QByteArray> delivered() const;
    int count(Call::Kind kind) const;

private:
    QList<QByteArray> preparedBytes_;
};
