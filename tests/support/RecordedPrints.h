#pragma once
// Printing as a desk of the tests does it: every document goes to a
// recording instead of paper, and the printer dialog answers at once with
// the printer named.

#include "platform/documents/DocumentOutput.h"

#include <QString>

// From now on documents are recorded in `output` (emptied first) as printed
// on `printer`; undone with SetDocumentOutput(nullptr) and
// SetPrinterChooser({}).
inline void RecordPrintsTo(RecordingOutput &output, const QString &printer)
{
    output = RecordingOutput();
    SetDocumentOutput(&output);
    SetPrinterChooser([printer] {
        PrinterChoice choice;
        choice.printer = printer;
        return choice;
    });
}
