#pragma once
// What the auction lists and the labels share on their way to the printer.

#include "platform/ui/PagePrinter.h"

#include <QString>

class QWidget;

namespace klubbix {

// The house's printer font (`PrintFontName`, trimmed); the printer's own
// font when none is stored.
QString HouseFontFamily();

// Tells the user why a print did not go through; true when it did.
bool ReportPrintResult(PagePrinter::Result result, QWidget *parent);

} // namespace klubbix
