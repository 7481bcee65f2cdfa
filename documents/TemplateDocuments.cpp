/*
 * Fills the house's xlsx templates for the buyer document, the cash receipt, the small receipt and
 * the customer-number sheet. Each Build function opens a fresh XlsxTemplate from a path, writes
 * cells by address or by column and row, and ends in Finish, which turns the workbook into bytes
 * and names the Document; any failure returns nullopt with the reason in *error. Each Write
 * function chains reading the data, building and OutputDocument, and on any failure shows that
 * reason with the template path through ShowFailure. Only the buyer document and the cash receipt
 * give OutputDocument a callback that commits their document rows.
 */
#include "documents/TemplateDocuments.h"

#include "platform/documents/XlsxReader.h"
#include "platform/documents/XlsxTemplate.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"

#include <QApplication>

namespace {

// The invoice template's object rows: 13 to 26, then one inserted row after
// every further object.
constexpr int kFirstObjectRow = 13;
// Object rows past this one are added by inserting rows, so the template's lines below the objects
// move down rather than being overwritten.
constexpr int kLastTemplateObjectRow = 26;
// The cash receipt's object row.
constexpr int kCashObjectRow = 14;

// Undoes one override cursor before the box opens, so the message does not show under a busy
// cursor.
void ShowFailure(const QString &message)
{
    QApplication::restoreOverrideCursor();
    MsgBox(message, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
}

std::optional<XlsxTemplate> OpenTemplate(const QString &path, QString *error)
{
    return XlsxTemplate::ReadFile(path, error);
}

// Empty bytes count as failure, and *error then holds the reason that finish gave.
std::optional<Document> Finish(const XlsxTemplate &sheet, const QString &name, QString *error)
{
    Document document;
    document.xlsx = sheet.finish(error);
    if (document.xlsx.isEmpty())
        return std::nullopt;
    document.name = name;
    return document;
}

} // namespace

// "<folder>/<name>" with `name` read as UTF-8.
QString TemplatePath(const QString &folder, const char *name) { return folder + u'/' + QString::fromUtf8(name); }

QString TemplateFailure(const QString &reason, const QString &templatePath)
{
    // For example, reason "X" and path "/p/t.xlsx" give "X. Path= /p/t.xlsx".
    return reason + QStringLiteral(". Path= ") + templatePath;
}

// --- The buyer document --------------------------------------------------------

std::optional<Document> BuildTemplateBuyerDocument(const BuyerDocumentData &data, const QString &templatePath,
                                                   QString *error)
{
    std::optional<XlsxTemplate> sheet = OpenTemplate(templatePath, error);
    if (!sheet)
        return std::nullopt;
    // No customer gives an empty text, so E10 reads just "Kunden Nr.".
    const QString customer = data.customer ? QString::number(*data.customer) : QString();
    // No number on an invoice of all objects; lists carry their 0.
    const bool invoiceOfAll = data.allObjects && data.kind == BuyerDocumentKind::Invoice;
    // A receipt or list shows its number, for example "Nr.0" for a list. An invoice of all objects
    // leaves D10 empty.
    sheet->setText(QStringLiteral("D10"),
                   invoiceOfAll ? QString() : QStringLiteral("Nr.") + QString::number(data.receiptNumber));
    sheet->setText(QStringLiteral("E10"), QStringLiteral("Kunden Nr.") + customer);
    if (data.buyerFound) {
        const CustomerAddress &b = data.buyer;
        sheet->setText(QStringLiteral("A3"), b.attension);
        // First and last name are joined with one space, so two empty names put a lone space in
        // A4.
        sheet->setText(QStringLiteral("A4"), b.förnamn + u' ' + b.efternamn);
        sheet->setText(QStringLiteral("A5"), b.företagsnamn);
        sheet->setText(QStringLiteral("A6"), b.adress);
        sheet->setText(QStringLiteral("A7"), b.postnr + u' ' + b.ort);
        sheet->setText(QStringLiteral("A8"), b.land);
    }
    // The document's own timestamp is used, not today's date.
    sheet->setDate(QStringLiteral("F4"), data.now.date());

    // The hammer prices as the desk sums them, so that the template's own
    // sums over them are the desk's.
    const DocumentAmounts amounts = DocumentAmountsOf(data.objects, data);
    // The sum-too-large message goes out and nothing is written to the object rows.
    if (!amounts.totals.valid) {
        *error = Translate(QStringLiteral("Summan blev för stor."));
        return std::nullopt;
    }
    int row = kFirstObjectRow;
    for (qsizetype i = 0; i < data.objects.size(); ++i) {
        const BuyerObjectRow &object = data.objects[i];
        // Columns 1, 2 and 6 of each object row get number, description and hammer price;
        // amounts.rows[i] belongs to data.objects[i].
        sheet->setNumber(CellAddress(1, row), object.objektnr);
        sheet->setText(CellAddress(2, row), object.beskrivning);
        sheet->setNumber(CellAddress(6, row), double(amounts.rows[i].price));
        ++row;
        // After the 14th object (row 13 to 26) `row` becomes 27, so one row is inserted there
        // before any 15th object is written.
        if (row > kLastTemplateObjectRow && !sheet->insertRows(row, 1, error))
            return std::nullopt;
    }
    // Invoice, list or receipt with its number; with customer 7 and receipt 12 this gives "KVITTO
    // 12 kund 7" in its translated form.
    QString name = data.kind == BuyerDocumentKind::Invoice ? Translate(QStringLiteral("FAKTURA"))
                   : data.kind == BuyerDocumentKind::List  ? Translate(QStringLiteral("FÖRTECKNING"))
                                                           : Translate(QStringLiteral("KVITTO")) + u' ' +
                                                                 QString::number(data.receiptNumber);
    if (data.customer)
        name += u' ' + Translate(QStringLiteral("kund")) + u' ' + customer;
    return Finish(*sheet, name, error);
}

bool WriteBuyerDocumentFromTemplate(const QString &customerNumber, const QString &objectNumber,
                                    qint64 receiptNumber, bool allObjects, bool invoice,
                                    const QString &templateFolder, const OutputRequest &output, int copies)
{
    const QString path = TemplatePath(templateFolder, kInvoiceTemplate);
    QString error;
    BuyerDocumentData data;
    std::optional<Document> document;
    // The buyer document is built only when SelectBuyerDocument succeeds; otherwise its own reason
    // stays in `error`.
    if (SelectBuyerDocument(customerNumber, objectNumber, receiptNumber, allObjects, invoice, &data, &error,
                            /*requireKnownBuyer=*/false))
        document = BuildTemplateBuyerDocument(data, path, &error);
    if (!document ||
        !OutputDocument(*document, output, copies,
                        [&data](int outgoing, QString *e) {
                            // Commits the rows of the data that was read, with the `outgoing`
                            // value that OutputDocument passes in.
                            return CommitDocumentRows(DocumentRowsOf(data), outgoing, e);
                        },
                        &error)) {
        // One path for every failure: selecting, building, outputting or committing.
        ShowFailure(TemplateFailure(error, path));
        return false;
    }
    return true;
}

// --- The cash receipt ------------------------------------------------------------

std::optional<Document> BuildCashReceipt(const CashReceiptData &data, const QString &templatePath, QString *error)
{
    std::optional<XlsxTemplate> sheet = OpenTemplate(templatePath, error);
    if (!sheet)
        return std::nullopt;
    const bool vatFree = data.fees.vatFree;
    // The date is written as text in yyyy-MM-dd form, not as a date cell.
    sheet->setText(QStringLiteral("H1"), Translate(QStringLiteral("Datum")) + u' ' +
                                             data.now.toString(QStringLiteral("yyyy-MM-dd")));
    sheet->setText(QStringLiteral("H2"),
                   Translate(QStringLiteral("Kvitto nr:")) + u' ' + QString::number(data.receiptNumber));
    // A VAT-free object states its VAT as "Varav moms", part of the price; otherwise VAT is added
    // on top.
    sheet->setText(QStringLiteral("C13"), vatFree ? Translate(QStringLiteral("Klubbat belopp"))
                                                  : Translate(QStringLiteral("Klubbat belopp exkl. moms")));
    sheet->setText(QStringLiteral("E13"), Translate(QStringLiteral("Köpare avgift")) + u' ' + data.buyerFeeText +
                                              u' ' + Translate(QStringLiteral("% inkl.moms")));
    sheet->setText(QStringLiteral("F13"), Translate(QStringLiteral("Slagavgift")) + u' ' + data.hammerFeeText +
                                              u' ' + Translate(QStringLiteral("inkl.moms")));
    sheet->setText(QStringLiteral("G13"),
                   vatFree ? Translate(QStringLiteral("Varav moms")) + u' ' + data.vatPercentText + QStringLiteral(" %")
                           : Translate(QStringLiteral("Moms")) + u' ' + data.vatPercentText + QStringLiteral(" % ") +
                                 Translate(QStringLiteral("tillkommer")));

    // What was charged for the object when the sale was booked, else what
    // the desk charges for it; the object's row states it in whole kronor.
    const DocumentAmounts amounts = DocumentAmountsOf(data.objects, data, data.charged);
    if (!amounts.totals.valid) {
        *error = Translate(QStringLiteral("Summan blev för stor."));
        return std::nullopt;
    }
    // The VAT in column G is only summed when it is added on top; a VAT-free row sums C to F.
    const QString sum = vatFree ? QStringLiteral("SUM(C%1:F%1)") : QStringLiteral("SUM(C%1:G%1)");
    int row = kCashObjectRow;
    double firstTotal = 0;
    for (qsizetype i = 0; i < data.objects.size(); ++i) {
        const BuyerObjectRow &object = data.objects[i];
        const RowAmounts &line = amounts.rows[i];
        sheet->setNumber(CellAddress(1, row), object.objektnr);
        sheet->setText(CellAddress(2, row), object.beskrivning);
        sheet->setNumber(CellAddress(3, row), double(line.price));
        // Column 4 stays empty when droit de suite does not apply, which adds nothing to the SUM.
        if (line.royaltyApplies)
            sheet->setNumber(CellAddress(4, row), double(line.royalty));
        sheet->setNumber(CellAddress(5, row), double(line.buyerFee));
        sheet->setNumber(CellAddress(6, row), double(line.hammerFee));
        sheet->setNumber(CellAddress(7, row), double(line.vat));
        // Each formula carries its computed total as a cached value, so a viewer that does not
        // recalculate still shows the amount.
        sheet->setFormula(CellAddress(8, row), sum.arg(row), double(line.total));
        if (row == kCashObjectRow)
            firstTotal = double(line.total);
        ++row;
    }
    // Row 14's total stands there whether an object was found or not.
    sheet->setFormula(CellAddress(8, kCashObjectRow), sum.arg(kCashObjectRow), firstTotal);

    const HouseLines &house = data.house;
    // Receipt text 0 goes to row 28, and texts 1 to 8 go to rows 30 to 37 of column 1;
    // receiptTexts must hold at least nine entries.
    sheet->setText(QStringLiteral("A28"), house.receiptTexts[0].trimmed());
    for (int i = 1; i < 9; ++i)
        sheet->setText(CellAddress(1, 29 + i), house.receiptTexts[i].trimmed());
    sheet->setText(QStringLiteral("A2"), house.address.trimmed());
    sheet->setText(QStringLiteral("A3"), house.postalCode.trimmed());
    sheet->setText(QStringLiteral("A4"), house.town.trimmed());
    sheet->setText(QStringLiteral("A5"), Translate(QStringLiteral("Fax:")) + u' ' + house.fax.trimmed());
    sheet->setText(QStringLiteral("A6"), Translate(QStringLiteral("Tfn:")) + QStringLiteral("  ") +
                                             house.phone.trimmed());
    // The name carries the receipt number, for example "KVITTO 12" in its translated form.
    return Finish(*sheet, Translate(QStringLiteral("KVITTO")) + u' ' + QString::number(data.receiptNumber), error);
}

bool WriteCashReceipt(const QString &templatePath, const QString &objectNumber, qint64 receiptNumber,
                      const OutputRequest &output, int copies)
{
    QString error;
    CashReceiptData data;
    std::optional<Document> document;
    if (SelectCashReceipt(objectNumber, receiptNumber, &data, &error)) {
        // Royalty settings are asked for between selecting and building, so the amounts in the
        // receipt reflect the answers.
        AskRoyaltySettings(data.objects, data);
        document = BuildCashReceipt(data, templatePath, &error);
    }
    if (!document ||
        !OutputDocument(*document, output, copies,
                        [&data](int outgoing, QString *e) {
                            return CommitDocumentRows(DocumentRowsOf(data), outgoing, e);
                        },
                        &error)) {
        // The cash receipt's own template path is shown, since it is given whole rather than built
        // from a folder.
        ShowFailure(TemplateFailure(error, templatePath));
        return false;
    }
    return true;
}

// --- The small receipt and the customer-number sheet ------------------------------

std::optional<Document> BuildSmallReceipt(const QString &templateFolder, const SmallReceiptAmounts &amounts,
                                          const HouseLines &house, QString *error)
{
    std::optional<XlsxTemplate> sheet = OpenTemplate(TemplatePath(templateFolder, kSmallReceiptTemplate), error);
    if (!sheet)
        return std::nullopt;
    // Captions, rows and values are matched by index and must stay six entries each; row 9 is not
    // written.
    const char *const captions[] = {"Inropat gods", "Provision", "Moms", "Slagavgift", "Droit de suite", "Betalat"};
    const int rows[] = {4, 5, 6, 7, 8, 10};
    const QString values[] = {amounts.price,     amounts.buyerFee, amounts.vat,
                              amounts.hammerFee, amounts.royalty,  amounts.total};
    for (int i = 0; i < 6; ++i)
        sheet->setText(CellAddress(2, rows[i]), Translate(QString::fromUtf8(captions[i])));
    for (int i = 0; i < 6; ++i)
        sheet->setText(CellAddress(3, rows[i]), values[i]);
    // Today's date, since the amounts carry none.
    sheet->setDate(QStringLiteral("B12"), QDate::currentDate());
    sheet->setText(QStringLiteral("B15"), house.address.trimmed());
    sheet->setText(QStringLiteral("B16"), house.postalCode.trimmed() + u' ' + house.town.trimmed());
    sheet->setText(QStringLiteral("B17"), house.phone.trimmed());
    return Finish(*sheet, Translate(QStringLiteral("Kvitto")), error);
}

bool WriteSmallReceipt(const QString &templateFolder, const SmallReceiptAmounts &amounts, const OutputRequest &output)
{
    QString error;
    // House lines are read fresh for each receipt; there is one copy and no rows to commit.
    const std::optional<Document> document = BuildSmallReceipt(templateFolder, amounts, ReadHouseLines(), &error);
    if (!document || !OutputDocument(*document, output, 1, {}, &error)) {
        ShowFailure(TemplateFailure(error, TemplatePath(templateFolder, kSmallReceiptTemplate)));
        return false;
    }
    return true;
}

std::optional<Document> BuildCustomerNumberSheet(const QString &templateFolder, const QString &customerNumber,
                                                 QString *error)
{
    // Only A1 is filled; the template decides font, size and layout.
    std::optional<XlsxTemplate> sheet = OpenTemplate(TemplatePath(templateFolder, kCustomerNumberTemplate), error);
    if (!sheet)
        return std::nullopt;
    sheet->setText(QStringLiteral("A1"), customerNumber);
    // The name is built like the generated number sheet's name, with the number trimmed in the
    // name only.
    return Finish(*sheet, Translate(QStringLiteral("Kundnr")) + u' ' + customerNumber.trimmed(), error);
}

bool WriteCustomerNumberSheet(const QString &templateFolder, const QString &customerNumber,
                              const OutputRequest &output)
{
    QString error;
    const std::optional<Document> document = BuildCustomerNumberSheet(templateFolder, customerNumber, &error);
    if (!document || !OutputDocument(*document, output, 1, {}, &error)) {
        ShowFailure(TemplateFailure(error, TemplatePath(templateFolder, kCustomerNumberTemplate)));
        return false;
    }
    return true;
}
