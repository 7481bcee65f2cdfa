/*
 * Reads one sheet of a workbook and stores each row as a customer, all inside a single write
 * transaction taken before the first row is read. Rows are read downward from
 * kCustomerSheetFirstRow until column A is empty, with apostrophes stripped from every cell. Any
 * row whose number is not a whole number, or that the store refuses, ends the run without a commit
 * and names the row in *error. After the commit, the table is analysed for the count added, the
 * log is folded, and where the sheet ended is reported.
 */
#include "klubbix/payments/CustomerImport.h"

#include "platform/documents/WorkbookReader.h"
#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/CustomerRecordStore.h"

#include <QRegularExpression>

namespace klubbix {

bool ImportCustomersFromExcel(const QString &path, QString *error, SheetImportEnd *end)
{
    const auto sheet = ReadWorkbookSheet(path, error);
    if (!sheet)
        return false;
    const QSqlDatabase db = gblConnection();
    // The write lock from the start: the numbers read are still free
    // when the rows are written.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = dbErrorText(transaction.lastError());
        return false;
    }
    // Accepts 1 to 15 digits with surrounding spaces, which always fits in qint64: " 42 " gives
    // 42, while "4.2" or "-7" stops the import.
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d{1,15})\\s*$"));
    qint64 added = 0;
    int emptyRow = kCustomerSheetFirstRow;
    // Column A being empty is the only way out of the loop; that row is kept for the end report.
    for (int row = kCustomerSheetFirstRow;; ++row) {
        // Column 1 is sheet column A.
        const auto cell = [&](int column) { return SheetCellText(*sheet, column, row).remove(u'\''); };
        const QString a = cell(1);
        if (a.isEmpty()) {
            emptyRow = row;
            break;
        }
        const QString rowText = Translate(QStringLiteral("Rad")) + u' ' + QString::number(row) + QStringLiteral(": ");
        const auto match = whole.match(a);
        if (!match.hasMatch()) {
            *error = rowText + Translate(QStringLiteral("kundnumret är inget heltal:")) + u' ' + a;
            return false;
        }
        CustomerRecord customer;
        customer.number = match.captured(1).toLongLong();
        customer.attension = cell(2);
        customer.foretagsnamn = cell(3);
        customer.fornamn = cell(4);
        customer.efternamn = cell(5);
        customer.adress = cell(6);
        customer.postnr = cell(7);
        customer.ort = cell(8);
        customer.personnr = cell(9);
        customer.telefonnr = cell(10);
        customer.mobilnr = cell(11);
        customer.telearb = cell(12);
        customer.faxnr = cell(13);
        customer.epost = cell(14);
        customer.kundtyp = cell(15);
        customer.ovrigt = cell(16);
        customer.provision = cell(17);
        customer.slagavgift = cell(18);
        if (const DbResult<qint64> stored = CustomerRecordStore::ImportCustomer(db, customer); !stored) {
            *error = rowText + stored.errorText();
            return false;
        }
        // Only rows that were stored are counted; the count is passed to the table analysis and
        // the end report.
        ++added;
    }
    if (!transaction.commit()) {
        *error = dbErrorText(transaction.lastError());
        return false;
    }
    // A server plans the customer searches for the rows the table holds now;
    // the file holds them itself.
    AnalyzeTableAfterAdding(QString::fromUtf8(Schema::kKund), added);
    FoldLogWhenIdle();
    if (end)
        *end = EndOfSheetImport(*sheet, emptyRow, kCustomerSheetColumns, added);
    return true;
}

} // namespace klubbix
