/*
 * Gives the printed lists and labels the house's printer font, and turns a print result into a
 * message box for the user.
 */
#include "klubbix/payments/PrintedPages.h"

#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"

namespace klubbix {

QString HouseFontFamily()
{
    const QString stored = TrimPlainBlanks(gblSettings.PrintFontName).toString();
    // A stored name of blanks only trims to empty, so it falls back to the default family.
    return stored.isEmpty() ? PagePrinter::kDefaultFamily : stored;
}

bool ReportPrintResult(PagePrinter::Result result, QWidget *parent)
{
    switch (result) {
    case PagePrinter::Result::Printed:
        return true;
    case PagePrinter::Result::NotStarted:
        MsgBox(Translate(QStringLiteral("Utskriften kunde inte startas.")), QMessageBox::Critical, QString(),
               QMessageBox::Ok, parent);
        return false;
    // Failed falls through to the message after the switch, as would any value outside the three
    // cases.
    case PagePrinter::Result::Failed:
        break;
    }
    MsgBox(Translate(QStringLiteral("Utskriften misslyckades.")), QMessageBox::Critical, QString(), QMessageBox::Ok,
           parent);
    return false;
}

} // namespace klubbix
