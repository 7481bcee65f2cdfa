/*
 * Builds a one-cell workbook that holds the customer number in A1, in bold 72-point Arial, in a
 * column 60 wide, and sends it out through the current document output. BuildCustomerNumberSheet
 * makes the bytes and the name. WriteCustomerNumberSheet prepares the document and then delivers
 * it, and shows one message box if either step fails.
 */
#include "documents/CustomerNumberSheet.h"

#include "platform/documents/SheetStyles.h"
#include "platform/documents/XlsxBook.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"

#include <QApplication>

std::optional<Document> BuildCustomerNumberSheet(const QString &customerNumber, QString *error)
{
    XlsxBook book;
    SheetStyles styles(book);
    CellStyle large;
    large.font = QStringLiteral("Arial");
    large.size = 72;
    large.bold = true;
    lxw_format *format = styles.get(large);
    // Without a sheet the width is skipped, but the text and the finish still run, so finish
    // decides the outcome.
    if (book.sheet())
        book.check(worksheet_set_column(book.sheet(), 0, 0, 60, nullptr));
    // The number as typed: a sheet for a number not yet saved is still useful.
    book.text(0, 0, customerNumber, format);

    Document document;
    document.xlsx = book.finish(error);
    if (document.xlsx.isEmpty())
        return std::nullopt;
    // The name trims the number while A1 keeps it untrimmed: " 7 " gives A1 " 7 " and the name
    // "Kundnr 7" after translation.
    document.name = Translate(QStringLiteral("Kundnr")) + u' ' + customerNumber.trimmed();
    return document;
}

bool WriteCustomerNumberSheet(const QString &customerNumber, const OutputRequest &output)
{
    QString error;
    std::optional<Document> document = BuildCustomerNumberSheet(customerNumber, &error);
    std::optional<PreparedDocument> prepared;
    DocumentOutput &out = CurrentDocumentOutput();
    if (document)
        prepared = out.prepare(*document, output, &error);
    // Building, preparing and delivering all write into the same `error`, so the box shows the
    // reason from whichever step failed.
    if (!prepared || !out.deliver(*prepared, &error)) {
        QApplication::restoreOverrideCursor();
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return false;
    }
    return true;
}
