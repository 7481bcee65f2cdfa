// Printing from the customer window: the customer card (printed or shown),
// the address label and the customer-number sheet. The card and the label
// show the customer as stored under the number in the box, not the unsaved
// contents of the window.

#include "customer/frmRedigeraKund.h"

#include "documents/CustomerCard.h"
#include "documents/TemplateDocuments.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PagePrinter.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "platform/ui/WaitCursor.h"

#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>

namespace customer {

QStringList AddressLabelLines(const CustomerRecord &row)
{
    QStringList lines;
    lines << row.attension + QString(10, u' ') + QString::number(row.number);
    lines << row.fornamn + u' ' + row.efternamn;
    lines << row.foretagsnamn;
    // A stored line break starts a new printed line.
    lines << row.adress.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    lines << row.postnr + u' ' + row.ort;
    lines << row.land;
    return lines;
}

void frmRedigeraKund::Command1_Click()
{
    const PrinterChoice choice = ChoosePrinter(this);
    if (choice.cancelled)
        return; // nothing printed, nothing said
    WaitCursor wait;
    OutputRequest request;
    request.mode = OutputMode::Print;
    request.printer = choice;
    WriteCustomerCard(tboxSaljnr->text(), request);
}

void frmRedigeraKund::Picture4_Click()
{
    WaitCursor wait;
    OutputRequest request;
    request.mode = OutputMode::Show;
    WriteCustomerCard(tboxSaljnr->text(), request);
}

void frmRedigeraKund::Command10_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ShowPrinterDialog(printer, this))
        return; // cancelled: nothing printed, nothing said

    // The stored row under the number, bound: a text that is no customer
    // number cannot reach the statement.
    const std::optional<qint64> number = ParseCustomerNumber(tboxSaljnr->text());
    if (!number) {
        MsgBox(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        return;
    }
    std::optional<CustomerRecord> row;
    {
        WaitCursor wait;
        DbResult<std::optional<CustomerRecord>> read =
            CustomerRecordStore::ReadCustomerRecord(gblConnection(), *number);
        if (!read) {
            MsgBox(read.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
            return;
        }
        row = std::move(*read);
    }
    if (!row)
        return; // no such customer: no label, no message

    PagePrinter page;
    PagePrinter::Font font = page.font();
    font.pointSize = 10;
    page.setFont(font);
    for (const QString &line : AddressLabelLines(*row))
        page.printLine(line);
    switch (page.print(printer)) {
    case PagePrinter::Result::Printed:
        break;
    case PagePrinter::Result::NotStarted:
        MsgBox(Translate(QStringLiteral("Utskriften kunde inte startas.")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        break;
    case PagePrinter::Result::Failed:
        MsgBox(Translate(QStringLiteral("Utskriften misslyckades.")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        break;
    }
}

void frmRedigeraKund::Picture8_Click()
{
    const PrinterChoice choice = ChoosePrinter(this);
    if (choice.cancelled)
        return;
    WaitCursor wait;
    OutputRequest request;
    request.mode = OutputMode::Print;
    request.printer = choice;
    WriteCustomerNumberSheet(ProgramFolder(), tboxSaljnr->text(), request);
}

} // namespace customer
